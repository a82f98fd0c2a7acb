// The window's sound: the audio engine's calls played through SDL_mixer on the default audio
// device. Every file is decoded once into memory, its format told by its bytes, not its name
// (the placeholder sounds are WAV data under .mp3 names). Music and effects share the mixer's
// channels, so a looping track and any number of effects overlap.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "audio/AudioOutput.h"

struct Mix_Chunk;

namespace eng::backend {

class SdlAudioOutput : public AudioOutput {
 public:
  // Channels mixed at once: one for the music, the rest for overlapping effects.
  static constexpr int kChannels = 16;

  // Opens the audio device (SDL_AUDIODRIVER picks the driver); null with the reason when
  // there is none.
  static std::unique_ptr<SdlAudioOutput> open(std::string* error);
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  void preload(const std::string& path) override;
  void play(int id, const std::string& path, bool loop, float volume) override;
  void stop(int id) override;
  void pause(int id) override;
  void resume(int id) override;
  void setVolume(int id, float volume) override;
  void stopAll() override;
  void pauseAll() override;
  void resumeAll() override;

 private:
  SdlAudioOutput() = default;
  // The decoded file; null (reported once) when it cannot be read as sound.
  Mix_Chunk* chunk(const std::string& path);
  // The mixer channel of a looping track, or -1.
  int channelOf(int id) const;

  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<int, int> loopChannels_;  // looping track id → its channel
};

}  // namespace eng::backend
