// The window's sound heard for real: SDL's disk audio driver writes the mixed output to a file
// in real time (no sound device needed), and each check reads what was mixed after a call.
#include "backend/sdl2/SdlAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "eng/Log.h"

namespace eng::backend {
namespace {

// Bytes of one mixing pass of the output: 1024 stereo 16-bit frames.
constexpr size_t kPass = 1024 * 4;
// What was mixed before a call may still be on its way to the file: skip that much.
constexpr size_t kLag = 4 * kPass;
// Each check listens to this much (about 90 ms).
constexpr size_t kWindow = 4 * kPass;

class SdlAudioOutputTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("korvel-mixer-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    out_ = dir_ / "mixed.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out_.c_str(), 1);
    LogCapture::setEcho(false);
    LogCapture::clear();
    std::string error;
    mixer_ = SdlAudioOutput::open(&error);
    ASSERT_NE(mixer_, nullptr) << error;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&frequency, &format, &channels));
    ASSERT_EQ(format, AUDIO_S16SYS);
    ASSERT_EQ(channels, 2);
    bytesPerSecond_ = static_cast<size_t>(frequency) * 4;
  }
  void TearDown() override {
    mixer_.reset();
    std::filesystem::remove_all(dir_);
  }

  static std::string asset(const char* name) { return std::string(KORVEL_ASSETS) + "/" + name; }
  size_t written() const {
    std::error_code ec;
    const auto size = std::filesystem::file_size(out_, ec);
    return ec ? 0 : static_cast<size_t>(size);
  }
  // Loudness (RMS of the samples) of what is mixed from `skip` bytes after now on.
  double loudnessAfter(size_t skip = 0) const {
    const size_t from = (written() + kLag + skip) / 4 * 4;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (written() < from + kWindow && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<int16_t> samples(kWindow / 2);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(kWindow));
    if (in.gcount() != static_cast<std::streamsize>(kWindow)) return -1;
    double sum = 0;
    for (int16_t s : samples) sum += double(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
  }
  size_t seconds(double s) const { return static_cast<size_t>(s * bytesPerSecond_); }

  std::filesystem::path dir_, out_;
  std::unique_ptr<SdlAudioOutput> mixer_;
  size_t bytesPerSecond_ = 0;
};

constexpr double kHeard = 500;

// The placeholder sounds are WAV data under .mp3 names: the mixer goes by their bytes.
TEST_F(SdlAudioOutputTest, AOneShotPlaysToItsEndAndALoopKeepsGoingUntilStopped) {
  EXPECT_EQ(loudnessAfter(), 0);
  // audio/1.mp3 lasts 0.2 s.
  mixer_->play(1, asset("audio/1.mp3"), false, 1.0f);
  EXPECT_GT(loudnessAfter(), kHeard);
  EXPECT_EQ(loudnessAfter(seconds(0.3)), 0);

  mixer_->play(2, asset("audio/1.mp3"), true, 1.0f);
  EXPECT_GT(loudnessAfter(), kHeard);
  EXPECT_GT(loudnessAfter(seconds(0.5)), 0);
  mixer_->stop(2);
  EXPECT_EQ(loudnessAfter(), 0);
  EXPECT_TRUE(LogCapture::lines().empty());
}

TEST_F(SdlAudioOutputTest, MusicAndEffectsOverlapAndStopOneByOne) {
  mixer_->play(1, asset("audio/backmain.mp3"), true, 1.0f);
  mixer_->play(2, asset("audio/2.mp3"), true, 1.0f);
  EXPECT_GT(loudnessAfter(), kHeard);
  mixer_->stop(1);
  EXPECT_GT(loudnessAfter(), kHeard);
  mixer_->stop(2);
  EXPECT_EQ(loudnessAfter(), 0);
  mixer_->play(3, asset("audio/backmain.mp3"), true, 1.0f);
  mixer_->play(4, asset("audio/2.mp3"), true, 1.0f);
  mixer_->stopAll();
  EXPECT_EQ(loudnessAfter(), 0);
}

TEST_F(SdlAudioOutputTest, PausesVolumeAndResumesTakeEffect) {
  mixer_->play(1, asset("audio/backmain.mp3"), true, 1.0f);
  EXPECT_GT(loudnessAfter(), kHeard);
  mixer_->pause(1);
  EXPECT_EQ(loudnessAfter(), 0);
  mixer_->resume(1);
  EXPECT_GT(loudnessAfter(), kHeard);
  mixer_->pauseAll();
  EXPECT_EQ(loudnessAfter(), 0);
  // An effect started while everything is paused is heard: a paused channel is not taken.
  mixer_->play(2, asset("audio/backbattle.mp3"), true, 1.0f);
  EXPECT_GT(loudnessAfter(), kHeard);
  mixer_->stop(2);
  EXPECT_EQ(loudnessAfter(), 0);
  mixer_->resumeAll();
  EXPECT_GT(loudnessAfter(), kHeard);
  mixer_->setVolume(1, 0.0f);
  EXPECT_EQ(loudnessAfter(), 0);
}

TEST_F(SdlAudioOutputTest, AFileThatIsNotSoundIsRefusedOnceAndPlaysNothing) {
  const std::string bad = (dir_ / "broken.mp3").string();
  std::ofstream(bad) << "not a sound at all";
  mixer_->preload(bad);
  mixer_->play(1, bad, true, 1.0f);
  mixer_->play(2, (dir_ / "missing.mp3").string(), false, 1.0f);
  EXPECT_EQ(loudnessAfter(), 0);
  const auto lines = LogCapture::lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("broken.mp3"), std::string::npos);
  EXPECT_NE(lines[1].find("missing.mp3"), std::string::npos);
  // A refused id addresses nothing.
  mixer_->stop(1);
  mixer_->pause(1);
}

}  // namespace
}  // namespace eng::backend
