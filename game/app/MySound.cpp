/*
 * Forwards playback to the engine's audio engine, with one switch gating the start and stop of
 * music and another gating effects, while preloading, pausing and resuming ignore both.
 */
#include "app/MySound.h"

namespace {

MySound* gInstance = nullptr;

eng::AudioEngine* audio() { return eng::AudioEngine::getInstance(); }

}  // namespace

MySound* MySound::getInstance() {
  if (!gInstance) gInstance = new MySound();
  return gInstance;
}

void MySound::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

void MySound::prelaodRes(const std::string& path) { audio()->preload(path); }

void MySound::playBGM(const std::string& path) {
  if (!enableBGM) return;
  // stopBGM needs this id; effects play once, so theirs is not kept.
  bgmId = audio()->play(path, true, 1.0f);
}

void MySound::stopBGM() {
  if (!enableBGM) return;
  audio()->stop(bgmId);
}

void MySound::playEffect(const std::string& path) {
  if (!enableEffect) return;
  audio()->play(path, false, 1.0f);
}

void MySound::PauseBGM() { audio()->pauseAll(); }

void MySound::ResumeBGM() { audio()->resumeAll(); }
