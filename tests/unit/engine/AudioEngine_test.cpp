#include "eng/AudioEngine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "eng/Files.h"
#include "eng/Log.h"

namespace eng {
namespace {

using Kind = AudioEngine::Call::Kind;

// A folder with two sound files, on the search path as the game's "audio/" names expect.
class AudioEngineTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("korvel-audio-" + std::to_string(getpid()));
    std::filesystem::create_directories(root_ / "audio");
    for (const char* name : {"audio/backmain.mp3", "audio/1.mp3"})
      std::ofstream(root_ / name) << "RIFF";
    Files::instance().setSearchPaths({root_.string()});
    LogCapture::clear();
  }
  void TearDown() override {
    AudioEngine::destroyInstance();
    std::filesystem::remove_all(root_);
  }
  std::string full(const char* name) const { return (root_ / name).string(); }

  AudioEngine* audio = AudioEngine::getInstance();
  std::filesystem::path root_;
};

TEST_F(AudioEngineTest, RecordsEveryCallWithTheResolvedFile) {
  EXPECT_TRUE(audio->preload("audio/1.mp3"));
  const int music = audio->play("audio/backmain.mp3", true, 1.0f);
  const int click = audio->play("audio/1.mp3", false, 0.5f);
  audio->pauseAll();
  audio->resumeAll();
  audio->stop(music);

  const auto h = audio->history();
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
  EXPECT_EQ(h[5].path, full("audio/backmain.mp3"));

  audio->clearHistory();
  EXPECT_TRUE(audio->history().empty());
}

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
    EXPECT_EQ(c.path, "audio/none.mp3");
    EXPECT_FALSE(c.found);
    EXPECT_EQ(c.id, AudioEngine::INVALID_AUDIO_ID);
  }
  const auto lines = LogCapture::lines();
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

  audio->setVolume(music, 3.0f);
  EXPECT_FLOAT_EQ(audio->getVolume(music), 1.0f);
  audio->setVolume(music, 0.25f);
  EXPECT_FLOAT_EQ(audio->getVolume(music), 0.25f);

  audio->stop(music);
  EXPECT_EQ(audio->getState(music), AudioEngine::State::NONE);
  EXPECT_EQ(audio->getTrackCount(), 0u);

  audio->play("audio/backmain.mp3", true);
  audio->play("audio/1.mp3", true);
  audio->stopAll();
  EXPECT_EQ(audio->getTrackCount(), 0u);
}

}  // namespace
}  // namespace eng
