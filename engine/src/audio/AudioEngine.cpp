/*
 * Hands out ids for sounds, records the playback calls and passes them on to an output if one is
 * set. The state is guarded by mutex_, and the output's methods run while it is held, so an output
 * that called back into the engine on the same thread would deadlock. Only looping sounds get an
 * entry in tracks_, and the calls that take an id act on those alone. Ids, states and history work
 * the same without an output.
 */
#include "eng/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/AudioOutput.h"
#include "eng/Files.h"
#include "eng/Log.h"

namespace eng {
namespace {

AudioEngine* g_audio = nullptr;

// A long session keeps only the latest calls.
constexpr size_t kHistoryLimit = 10000;

// Infinity gives 0, not 1, because only finite values reach the clamp; NaN gives 0 as well.
float clampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

AudioEngine::AudioEngine() = default;
AudioEngine::~AudioEngine() = default;

AudioEngine* AudioEngine::getInstance() {
  // Keeps two threads that ask for the engine at the same moment from each creating one.
  static std::mutex creation;
  std::lock_guard<std::mutex> lock(creation);
  if (!g_audio) g_audio = new AudioEngine();
  return g_audio;
}

void AudioEngine::destroyInstance() {
  delete g_audio;
  g_audio = nullptr;
}

const char* AudioEngine::kindName(Call::Kind kind) {
  switch (kind) {
    case Call::Kind::PRELOAD:
      return "preload";
    case Call::Kind::PLAY:
      return "play";
    case Call::Kind::STOP:
      return "stop";
    case Call::Kind::STOP_ALL:
      return "stopAll";
    case Call::Kind::PAUSE:
      return "pause";
    case Call::Kind::RESUME:
      return "resume";
    case Call::Kind::PAUSE_ALL:
      return "pauseAll";
    case Call::Kind::RESUME_ALL:
      return "resumeAll";
    case Call::Kind::VOLUME:
      return "volume";
  }
  // For a value that matches no case. Without a default label, compilers can warn when a new kind
  // is left out above.
  return "?";
}

void AudioEngine::setOutput(std::unique_ptr<AudioOutput> output) {
  std::unique_ptr<AudioOutput> previous;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    previous = std::move(output_);
    output_ = std::move(output);
  }
  // Closed outside the lock: a mixer may wait for its device to stop.
  previous.reset();
}

bool AudioEngine::hasOutput() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return output_ != nullptr;
}

// The caller must hold mutex_. At 10000 entries the oldest 5000 go in one step, so the cost of
// shifting the rest falls on few calls.
void AudioEngine::record(Call::Kind kind, const std::string& path, bool found, bool loop,
                         float volume, int id) {
  if (history_.size() >= kHistoryLimit)
    history_.erase(history_.begin(), history_.begin() + kHistoryLimit / 2);
  history_.push_back(Call{kind, path, found, loop, volume, id});
}

bool AudioEngine::preload(const std::string& path) {
  // Resolved before the lock is taken, so a file lookup does not hold up other threads.
  const std::string full = Files::instance().fullPathForFilename(path);
  std::lock_guard<std::mutex> lock(mutex_);
  record(Call::Kind::PRELOAD, full.empty() ? path : full, !full.empty(), false, 0,
         INVALID_AUDIO_ID);
  if (full.empty()) {
    log("audio: cannot preload %s: not found", path.c_str());
    return false;
  }
  if (output_) output_->preload(full);
  return true;
}

int AudioEngine::play(const std::string& path, bool loop, float volume) {
  const std::string full = Files::instance().fullPathForFilename(path);
  volume = clampVolume(volume);
  std::lock_guard<std::mutex> lock(mutex_);
  if (full.empty()) {
    record(Call::Kind::PLAY, path, false, loop, volume, INVALID_AUDIO_ID);
    log("audio: cannot play %s: not found", path.c_str());
    return INVALID_AUDIO_ID;
  }
  const int id = nextId_;
  // Wraps from the largest int to 1, since signed overflow is undefined.
  nextId_ = nextId_ == std::numeric_limits<int>::max() ? 1 : nextId_ + 1;
  // A one-shot gets an id but no track, so a later stop or pause with that id finds nothing and
  // getState answers NONE even while it sounds.
  if (loop) tracks_[id] = Track{full, loop, volume, false};
  record(Call::Kind::PLAY, full, true, loop, volume, id);
  if (output_) output_->play(id, full, loop, volume);
  return id;
}

// Records the call even for an unknown id, with an empty path and found false; the null result
// then tells the caller to go no further. The caller must hold mutex_, and the pointer is good
// only until the entry is erased.
AudioEngine::Track* AudioEngine::recordForTrack(Call::Kind kind, int id, float volume) {
  auto it = tracks_.find(id);
  Track* t = it == tracks_.end() ? nullptr : &it->second;
  record(kind, t ? t->path : std::string(), t != nullptr, t && t->loop, volume, id);
  return t;
}

void AudioEngine::stop(int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Recorded before the erase, because the path and loop flag come from the track's entry.
  if (!recordForTrack(Call::Kind::STOP, id, 0)) return;
  tracks_.erase(id);
  if (output_) output_->stop(id);
}

void AudioEngine::pause(int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  Track* t = recordForTrack(Call::Kind::PAUSE, id, 0);
  if (!t) return;
  t->paused = true;
  if (output_) output_->pause(id);
}

void AudioEngine::resume(int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  Track* t = recordForTrack(Call::Kind::RESUME, id, 0);
  if (!t) return;
  t->paused = false;
  if (output_) output_->resume(id);
}

void AudioEngine::setVolume(int id, float volume) {
  volume = clampVolume(volume);
  std::lock_guard<std::mutex> lock(mutex_);
  Track* t = recordForTrack(Call::Kind::VOLUME, id, volume);
  if (!t) return;
  t->volume = volume;
  if (output_) output_->setVolume(id, volume);
}

void AudioEngine::stopAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  record(Call::Kind::STOP_ALL, {}, false, false, 0, INVALID_AUDIO_ID);
  tracks_.clear();
  // Called even when tracks_ is empty, as one-shots may still be playing.
  if (output_) output_->stopAll();
}

void AudioEngine::pauseAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  record(Call::Kind::PAUSE_ALL, {}, false, false, 0, INVALID_AUDIO_ID);
  for (auto& [id, t] : tracks_) t.paused = true;
  if (output_) output_->pauseAll();
}

void AudioEngine::resumeAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  record(Call::Kind::RESUME_ALL, {}, false, false, 0, INVALID_AUDIO_ID);
  // Tracks paused one by one start again too: pause and pauseAll set the same flag.
  for (auto& [id, t] : tracks_) t.paused = false;
  if (output_) output_->resumeAll();
}

// An unknown id gives 0, just like a silent track; getState tells the two apart.
float AudioEngine::getVolume(int id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = tracks_.find(id);
  return it == tracks_.end() ? 0.0f : it->second.volume;
}

AudioEngine::State AudioEngine::getState(int id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = tracks_.find(id);
  if (it == tracks_.end()) return State::NONE;
  return it->second.paused ? State::PAUSED : State::PLAYING;
}

size_t AudioEngine::getTrackCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return tracks_.size();
}

std::vector<AudioEngine::Call> AudioEngine::history() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returned as a copy, so the caller can read it without the lock while other threads go on
  // recording.
  return history_;
}

void AudioEngine::clearHistory() {
  std::lock_guard<std::mutex> lock(mutex_);
  history_.clear();
}

}  // namespace eng
