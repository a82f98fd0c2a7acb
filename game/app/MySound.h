// Music and sound effects over the engine's audio engine, with the player's two switches.
// One instance for the whole run.
#pragma once

#include <string>

#include "eng/AudioEngine.h"

class MySound {
 public:
  static MySound* getInstance();
  // Drops the instance (tests); the next getInstance starts with both switches on.
  static void destroyInstance();

  MySound(const MySound&) = delete;
  MySound& operator=(const MySound&) = delete;

  // Switching off stops nothing that already plays.
  void setEnableBGM(bool enable) { enableBGM = enable; }
  void setEnableEffect(bool enable) { enableEffect = enable; }

  void prelaodRes(const std::string& path);
  // With music allowed: plays `path` looping at full volume and keeps its id.
  void playBGM(const std::string& path);
  // With music allowed: stops the music track.
  void stopBGM();
  // With effects allowed: plays `path` once at full volume.
  void playEffect(const std::string& path);
  // Everything the audio engine plays.
  void PauseBGM();
  void ResumeBGM();

  bool enableBGM = true;
  bool enableEffect = true;
  int bgmId = eng::AudioEngine::INVALID_AUDIO_ID;

 private:
  MySound() = default;
  ~MySound() = default;
};
