// The audio engine: music and sound effects addressed by the id a play returns. Every call is
// recorded (kind, file, loop, volume, id) so tests and automation can see what the game asked
// to hear. Sound is heard only through an output: the window backend attaches its mixer;
// headless nothing plays and no sound device is opened.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

// The engine's private seam to a mixer (engine/src/audio/AudioOutput.h).
class AudioOutput;

class AudioEngine {
 public:
  // What play returns when the file cannot be found. Successful ids start at 1.
  static constexpr int INVALID_AUDIO_ID = -1;

  enum class State { NONE, PLAYING, PAUSED };

  struct Call {
    enum class Kind { PRELOAD, PLAY, STOP, STOP_ALL, PAUSE, RESUME, PAUSE_ALL, RESUME_ALL, VOLUME };
    Kind kind = Kind::PLAY;
    std::string path;  // resolved through the search paths, or as given when not found
    bool found = false;
    bool loop = false;
    float volume = 0;
    int id = INVALID_AUDIO_ID;
  };

  static AudioEngine* getInstance();
  static void destroyInstance();

  // False (and a log line) when the file cannot be found.
  bool preload(const std::string& path);
  // Starts a track at `volume` (0 … 1) and returns its id; INVALID_AUDIO_ID (and a log line)
  // when the file cannot be found. A looping track plays until stopped; a one-shot is over
  // once started (its length is unknown without playback).
  int play(const std::string& path, bool loop = false, float volume = 1.0f);
  void stop(int id);
  void stopAll();
  void pause(int id);
  void resume(int id);
  void pauseAll();
  void resumeAll();
  void setVolume(int id, float volume);
  float getVolume(int id) const;
  State getState(int id) const;
  // Tracks playing or paused.
  size_t getTrackCount() const;

  // Every call since the start or the last clearHistory, oldest first.
  std::vector<Call> history() const;
  void clearHistory();
  static const char* kindName(Call::Kind kind);

  // From now on every call also goes to `output` (null: calls are only recorded). The output
  // attached before is dropped, and with it whatever it was playing.
  void setOutput(std::unique_ptr<AudioOutput> output);
  bool hasOutput() const;

 private:
  struct Track {
    std::string path;
    bool loop = false;
    float volume = 1;
    bool paused = false;
  };
  AudioEngine();
  ~AudioEngine();
  // Records a call; the lock is held.
  void record(Call::Kind kind, const std::string& path, bool found, bool loop, float volume,
              int id);
  // Records a call on one track and returns the track, null when the id plays nothing.
  Track* recordForTrack(Call::Kind kind, int id, float volume);

  mutable std::mutex mutex_;
  std::map<int, Track> tracks_;
  std::vector<Call> history_;
  int nextId_ = 1;
  std::unique_ptr<AudioOutput> output_;
};

}  // namespace eng
