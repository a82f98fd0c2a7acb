/*
 * Drives the engine singleton with real file names and checks what it recorded, what state its
 * tracks report and what an attached output was told. The fixture writes two tiny files under a
 * temporary folder and puts that folder on the search path, so names such as "audio/1.mp3" resolve
 * to full paths. Tests then read the call history, the track states, the captured log or the lines
 * noted by a fake output. TearDown destroys the singleton, so ids, tracks and history do not leak
 * into the next test.
 */
#include "eng/AudioEngine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioOutput.h"
#include "eng/Files.h"
#include "eng/Log.h"

namespace eng {
namespace {

using Kind = AudioEngine::Call::Kind;

// A folder with two sound files, on the search path as the game's "audio/" names expect.
class AudioEngineTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    root_ = std::filesystem::temp_directory_path() / ("korvel-audio-" + std::to_string(getpid()));
    std::filesystem::create_directories(root_ / "audio");
    // The tests look at whether a name resolves to an existing file, so a few bytes of content are
    // enough.
    for (const char* name : {"audio/backmain.mp3", "audio/1.mp3"})
      std::ofstream(root_ / name) << "RIFF";
    Files::instance().setSearchPaths({root_.string()});
    // Lines left by an earlier test would upset the exact count of "not found" lines below.
    LogCapture::clear();
  }
  void TearDown() override {
    AudioEngine::destroyInstance();
    std::filesystem::remove_all(root_);
  }
  // Builds the path the engine should report for a name it could resolve.
  std::string full(const char* name) const { return (root_ / name).string(); }

  // This initializer runs when the fixture is constructed, before SetUp sets the search paths, so
  // the engine has to resolve names at the time of a call and not when it is created.
  AudioEngine* audio = AudioEngine::getInstance();
  std::filesystem::path root_;
};

// The history holds one entry a call, in call order: one preload, two plays, pauseAll, resumeAll
// and one stop make the six entries checked here.
TEST_F(AudioEngineTest, RecordsEveryCallWithTheResolvedFile) {
  EXPECT_TRUE(audio->preload("audio/1.mp3"));
  const int music = audio->play("audio/backmain.mp3", true, 1.0f);
  const int click = audio->play("audio/1.mp3", false, 0.5f);
  audio->pauseAll();
  audio->resumeAll();
  audio->stop(music);

  const auto h = audio->history();
  // An assert and not an expect, because the indexing below would run past the end of a shorter
  // history.
  ASSERT_EQ(h.size(), 6u);
  EXPECT_EQ(h[0].kind, Kind::PRELOAD);
  EXPECT_EQ(h[0].path, full("audio/1.mp3"));
  EXPECT_TRUE(h[0].found);
  EXPECT_EQ(h[1].kind, Kind::PLAY);
  EXPECT_EQ(h[1].path, full("audio/backmain.mp3"));
  EXPECT_TRUE(h[1].loop);
  EXPECT_FLOAT_EQ(h[1].volume, 1.0f);
  EXPECT_EQ(h[1].id, music);
  EXPECT_EQ(h[2].kind, Kind::PLAY);
  EXPECT_FALSE(h[2].loop);
  EXPECT_FLOAT_EQ(h[2].volume, 0.5f);
  EXPECT_EQ(h[2].id, click);
  EXPECT_EQ(h[3].kind, Kind::PAUSE_ALL);
  EXPECT_EQ(h[4].kind, Kind::RESUME_ALL);
  EXPECT_EQ(h[5].kind, Kind::STOP);
  EXPECT_EQ(h[5].id, music);
  // The stop call was given just an id, so the engine must have looked up the path from the track
  // before dropping it.
  EXPECT_EQ(h[5].path, full("audio/backmain.mp3"));

  audio->clearHistory();
  EXPECT_TRUE(audio->history().empty());
}

// The set drops duplicates, so 50 plays leaving 50 entries proves that no id was handed out twice.
// The plays alternate between the two files and do not loop, which shows that a one-shot gets its
// own id as well.
TEST_F(AudioEngineTest, IdsAreDistinctAndNeverTheInvalidOneOrZero) {
  std::set<int> ids;
  for (int i = 0; i < 50; ++i)
    ids.insert(audio->play(i % 2 ? "audio/1.mp3" : "audio/backmain.mp3"));
  EXPECT_EQ(ids.size(), 50u);
  EXPECT_EQ(ids.count(0), 0u);
  EXPECT_EQ(ids.count(AudioEngine::INVALID_AUDIO_ID), 0u);
}

TEST_F(AudioEngineTest, MissingFilesAreRecordedAndLoggedAndGetTheInvalidId) {
  EXPECT_FALSE(audio->preload("audio/none.mp3"));
  EXPECT_EQ(audio->play("audio/none.mp3", true), AudioEngine::INVALID_AUDIO_ID);
  EXPECT_EQ(audio->getTrackCount(), 0u);
  const auto h = audio->history();
  ASSERT_EQ(h.size(), 2u);
  for (const auto& c : h) {
    // Nothing was resolved, so the entry keeps the name as the caller gave it, without the root
    // folder.
    EXPECT_EQ(c.path, "audio/none.mp3");
    EXPECT_FALSE(c.found);
    EXPECT_EQ(c.id, AudioEngine::INVALID_AUDIO_ID);
  }
  const auto lines = LogCapture::lines();
  // The failed preload and the failed play log one line each, which gives 2. A line counts when it
  // holds both the file name and "not found".
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            return l.find("audio/none.mp3") != std::string::npos &&
                                   l.find("not found") != std::string::npos;
                          }),
            2);
  // Stopping what never played (the music id before any music) is harmless.
  audio->stop(AudioEngine::INVALID_AUDIO_ID);
  EXPECT_FALSE(audio->history().back().found);
}

// Only a looping play leaves a track behind that can be paused, resumed or given a volume; the
// one-shot has an id but its state is NONE as soon as play returns.
TEST_F(AudioEngineTest, LoopingTracksPauseResumeAndStop) {
  const int music = audio->play("audio/backmain.mp3", true);
  const int click = audio->play("audio/1.mp3");
  EXPECT_EQ(audio->getState(music), AudioEngine::State::PLAYING);
  EXPECT_EQ(audio->getState(click), AudioEngine::State::NONE);  // a one-shot is over at once

  audio->pauseAll();
  EXPECT_EQ(audio->getState(music), AudioEngine::State::PAUSED);
  audio->resumeAll();
  EXPECT_EQ(audio->getState(music), AudioEngine::State::PLAYING);
  audio->pause(music);
  EXPECT_EQ(audio->getState(music), AudioEngine::State::PAUSED);
  audio->resume(music);
  EXPECT_EQ(audio->getState(music), AudioEngine::State::PLAYING);

  // Volume is capped at 1: 3.0 reads back as 1.0, while 0.25 is within range and stays as it is.
  audio->setVolume(music, 3.0f);
  EXPECT_FLOAT_EQ(audio->getVolume(music), 1.0f);
  audio->setVolume(music, 0.25f);
  EXPECT_FLOAT_EQ(audio->getVolume(music), 0.25f);

  audio->stop(music);
  EXPECT_EQ(audio->getState(music), AudioEngine::State::NONE);
  EXPECT_EQ(audio->getTrackCount(), 0u);

  // Two looping tracks, so that stopAll has to end more than one.
  audio->play("audio/backmain.mp3", true);
  audio->play("audio/1.mp3", true);
  audio->stopAll();
  EXPECT_EQ(audio->getTrackCount(), 0u);
}

// Writes down what reaches it, one line a call, as a mixer would hear it.
class ListeningOutput : public AudioOutput {
 public:
  ListeningOutput(std::vector<std::string>* heard, bool* closed) : heard_(heard), closed_(closed) {}
  ~ListeningOutput() override { *closed_ = true; }
  void preload(const std::string& path) override { note("preload " + name(path)); }
  void play(int id, const std::string& path, bool loop, float volume) override {
    // std::to_string writes six decimals, so cutting to four characters turns 0.500000 into
    // "0.50". This holds for volumes from 0 up to, but not including, 10.
    note("play " + std::to_string(id) + " " + name(path) + (loop ? " loop " : " once ") +
         std::to_string(volume).substr(0, 4));
  }
  void stop(int id) override { note("stop " + std::to_string(id)); }
  void pause(int id) override { note("pause " + std::to_string(id)); }
  void resume(int id) override { note("resume " + std::to_string(id)); }
  void setVolume(int id, float volume) override {
    note("volume " + std::to_string(id) + " " + std::to_string(volume).substr(0, 4));
  }
  void stopAll() override { note("stopAll"); }
  void pauseAll() override { note("pauseAll"); }
  void resumeAll() override { note("resumeAll"); }

 private:
  static std::string name(const std::string& path) {
    // Dropping the folder keeps the temporary root, which differs from run to run, out of the
    // expected lines.
    return std::filesystem::path(path).filename().string();
  }
  void note(const std::string& line) { heard_->push_back(line); }
  std::vector<std::string>* heard_;
  bool* closed_;
};

// What plays reaches the output with its resolved file; what plays nothing (a missing file,
// a one-shot that is over, an unknown id) does not, though every call is still recorded.
TEST_F(AudioEngineTest, AnAttachedOutputHearsWhatPlays) {
  std::vector<std::string> heard;
  bool closed = false;
  audio->setOutput(std::make_unique<ListeningOutput>(&heard, &closed));
  ASSERT_TRUE(audio->hasOutput());

  audio->preload("audio/1.mp3");
  audio->preload("audio/none.mp3");
  // The volume is capped before the output is called, so 2.0 is heard as "1.00".
  const int music = audio->play("audio/backmain.mp3", true, 2.0f);
  const int click = audio->play("audio/1.mp3", false, 0.5f);
  audio->play("audio/none.mp3");
  audio->pause(music);
  audio->resume(music);
  audio->setVolume(music, 0.25f);
  // The click was a one-shot and has no track any more, so this pause and the stop after it are
  // recorded but not passed on.
  audio->pause(click);
  audio->stop(click);
  audio->stop(AudioEngine::INVALID_AUDIO_ID);
  audio->pauseAll();
  audio->resumeAll();
  audio->stop(music);
  // The first stop removed the track, so the output hears "stop" for the music once.
  audio->stop(music);
  // Unlike a stop by id, stopAll is passed on even though no track is left.
  audio->stopAll();

  const std::string m = std::to_string(music), c = std::to_string(click);
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "preload 1.mp3", "play " + m + " backmain.mp3 loop 1.00",
                       "play " + c + " 1.mp3 once 0.50", "pause " + m, "resume " + m,
                       "volume " + m + " 0.25", "pauseAll", "resumeAll", "stop " + m, "stopAll"}));
  // Ten of the 16 calls are heard. The other six are the preload and play of the missing file, the
  // pause and stop of the click, the stop of the invalid id and the second stop of the music.
  // Attaching the output adds no entry.
  EXPECT_EQ(audio->history().size(), 16u);
  EXPECT_FALSE(closed);
}

// The engine owns its output through a unique_ptr, so the flag set in the destructor of the fake
// shows exactly when the engine lets go of it: on replacement, on null and when the engine itself
// is destroyed.
TEST_F(AudioEngineTest, ReplacingOrDroppingTheOutputClosesTheOldOne) {
  std::vector<std::string> heard;
  bool firstClosed = false, secondClosed = false;
  audio->setOutput(std::make_unique<ListeningOutput>(&heard, &firstClosed));
  audio->setOutput(std::make_unique<ListeningOutput>(&heard, &secondClosed));
  EXPECT_TRUE(firstClosed);
  EXPECT_FALSE(secondClosed);
  audio->setOutput(nullptr);
  EXPECT_TRUE(secondClosed);
  EXPECT_FALSE(audio->hasOutput());
  // Without an output the calls are only recorded.
  audio->play("audio/backmain.mp3", true);
  // Both fakes wrote to this list, so it being empty also shows that swapping outputs sends no
  // stop or other call to the one leaving.
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(audio->history().size(), 1u);

  bool lastClosed = false;
  audio->setOutput(std::make_unique<ListeningOutput>(&heard, &lastClosed));
  AudioEngine::destroyInstance();
  EXPECT_TRUE(lastClosed);
  // The old pointer died with the instance; fetching it again gives the fixture a live engine,
  // which TearDown then destroys.
  audio = AudioEngine::getInstance();
}

}  // namespace
}  // namespace eng
