// The sound front-end: what reaches the audio engine with the music and effect switches in
// every position.
#include "app/MySound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppScreenFixture.h"
#include "eng/AudioEngine.h"

namespace {

using Kind = eng::AudioEngine::Call::Kind;

// Part of a recorded engine call that a test states in advance; ids are left out because they
// differ from run to run of a track.
struct Heard {
  Kind kind;
  std::string file;  // the name's tail; empty for calls on ids or everything
  bool loop;
};

// The size test must come first: both sizes are unsigned, so for a shorter `s` the subtraction
// would wrap to a huge offset. An empty tail matches any string, so an expected call with no file
// puts no condition on the path.
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class MySoundTest : public AppScreenFixture {
 protected:
  static MySound* sound() { return MySound::getInstance(); }
  static eng::AudioEngine* audio() { return eng::AudioEngine::getInstance(); }

  // Compares the engine's whole history in order, so an extra call fails as surely as a missing
  // one. The size assertion leaves this helper before the loop could index past the end of
  // `expected`.
  static void expectHeard(const std::vector<Heard>& expected) {
    const auto calls = audio()->history();
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < calls.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(calls[i].kind, expected[i].kind);
      EXPECT_TRUE(endsWith(calls[i].path, expected[i].file)) << calls[i].path;
      EXPECT_EQ(calls[i].loop, expected[i].loop);
      if (calls[i].kind == Kind::PLAY) {
        EXPECT_FLOAT_EQ(calls[i].volume, 1.0f);
      }
    }
  }
};

TEST_F(MySoundTest, StartsWithBothSwitchesOnAndNoTrack) {
  EXPECT_TRUE(sound()->enableBGM);
  EXPECT_TRUE(sound()->enableEffect);
  EXPECT_EQ(sound()->bgmId, eng::AudioEngine::INVALID_AUDIO_ID);
}

TEST_F(MySoundTest, EachSwitchSilencesOnlyItsOwnKind) {
  struct Case {
    bool music, effects;
    std::vector<Heard> heard;
  };
  const Heard music{Kind::PLAY, "audio/backmain.mp3", true};
  const Heard effect{Kind::PLAY, "audio/slate_down.mp3", false};
  const Heard stop{Kind::STOP, "audio/backmain.mp3", true};  // the track it stops loops
  const Case cases[] = {
      {true, true, {music, effect, stop}},
      {false, true, {effect}},
      {true, false, {music, stop}},
      {false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "music " << c.music << " effects " << c.effects);
    // A new MySound starts with both switches on, but the engine is a singleton of its own and
    // keeps its tracks and history between cases. Clearing the history last also drops whatever
    // stopAll recorded.
    MySound::destroyInstance();
    audio()->stopAll();
    audio()->clearHistory();
    sound()->setEnableBGM(c.music);
    sound()->setEnableEffect(c.effects);
    sound()->playBGM("audio/backmain.mp3");
    sound()->playEffect("audio/slate_down.mp3");
    // With music off no track was started, so this call must leave no STOP: the case {false, true}
    // hears the effect alone.
    sound()->stopBGM();
    expectHeard(c.heard);
  }
}

TEST_F(MySoundTest, StopBGMStopsTheTrackPlayBGMStarted) {
  sound()->playBGM("audio/backmain.mp3");
  const int id = sound()->bgmId;
  ASSERT_NE(id, eng::AudioEngine::INVALID_AUDIO_ID);
  // Started on the engine directly, so MySound holds no id for it. Were stopBGM to stop
  // everything, the track count below would be 0 and not 1.
  audio()->play("audio/backbattle.mp3", true);
  sound()->stopBGM();
  EXPECT_EQ(audio()->getState(id), eng::AudioEngine::State::NONE);
  EXPECT_EQ(audio()->getTrackCount(), 1u);
}

TEST_F(MySoundTest, SwitchingMusicOffLeavesThePlayingTrackAlone) {
  sound()->playBGM("audio/backmain.mp3");
  const int id = sound()->bgmId;
  // The switch gates stopBGM as well as playBGM. Once it is off the track can't be stopped through
  // stopBGM, so a caller who wants silence has to stop the music before switching it off.
  sound()->setEnableBGM(false);
  sound()->stopBGM();
  EXPECT_EQ(audio()->getState(id), eng::AudioEngine::State::PLAYING);
  EXPECT_EQ(sound()->bgmId, id);
}

TEST_F(MySoundTest, PauseAndResumeReachEverythingThatPlays) {
  sound()->playBGM("audio/backmain.mp3");
  const int effect = audio()->play("audio/treasure.mp3", true);
  // Drops the two PLAY records, so that the final check sees just the pause and the resume.
  audio()->clearHistory();
  sound()->PauseBGM();
  EXPECT_EQ(audio()->getState(sound()->bgmId), eng::AudioEngine::State::PAUSED);
  EXPECT_EQ(audio()->getState(effect), eng::AudioEngine::State::PAUSED);
  sound()->ResumeBGM();
  EXPECT_EQ(audio()->getState(sound()->bgmId), eng::AudioEngine::State::PLAYING);
  expectHeard({{Kind::PAUSE_ALL, "", false}, {Kind::RESUME_ALL, "", false}});
}

TEST_F(MySoundTest, PreloadAsksTheAudioEngine) {
  sound()->setEnableBGM(false);
  sound()->setEnableEffect(false);
  // Unlike playing, preloading must reach the engine with both switches off.
  sound()->prelaodRes("audio/last3.mp3");
  expectHeard({{Kind::PRELOAD, "audio/last3.mp3", false}});
  EXPECT_TRUE(audio()->history()[0].found);
}

}  // namespace
