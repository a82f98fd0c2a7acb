// Where the audio engine's calls become sound: the window backend's mixer. Without one
// (headless, tests) the engine only records. Files arrive resolved to full paths; ids are the
// engine's. Only looping tracks are addressed again after their play: a one-shot plays to its
// end unless everything is stopped.
#pragma once

#include <string>

namespace eng {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void preload(const std::string& path) = 0;
  // `volume` is 0 … 1.
  virtual void play(int id, const std::string& path, bool loop, float volume) = 0;
  virtual void stop(int id) = 0;
  virtual void pause(int id) = 0;
  virtual void resume(int id) = 0;
  virtual void setVolume(int id, float volume) = 0;
  virtual void stopAll() = 0;
  virtual void pauseAll() = 0;
  virtual void resumeAll() = 0;
};

}  // namespace eng
