#include "backend/sdl2/SdlAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "eng/Log.h"

namespace eng::backend {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;  // stereo
// Sample frames per mixing pass: about 23 ms, short enough that a tap sounds at once.
constexpr int kChunkFrames = 1024;

int mixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  // Compressed formats for real sound files; the placeholder WAV data needs none of them.
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkFrames) != 0) {
    if (error) *error = std::string("no audio device: ") + Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  ENG_LOG_DEBUG("audio: playing through the %s driver", SDL_GetCurrentAudioDriver());
  return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput());
}

SdlAudioOutput::~SdlAudioOutput() {
  Mix_HaltChannel(-1);
  for (auto& [path, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioOutput::chunk(const std::string& path) {
  auto it = chunks_.find(path);
  if (it != chunks_.end()) return it->second;
  // Read through an RWops, so the decoder goes by the file's bytes and not its ending.
  Mix_Chunk* c = nullptr;
  if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) c = Mix_LoadWAV_RW(file, 1);
  if (!c) log("audio: cannot play %s: %s", path.c_str(), Mix_GetError());
  chunks_.emplace(path, c);
  return c;
}

int SdlAudioOutput::channelOf(int id) const {
  auto it = loopChannels_.find(id);
  return it == loopChannels_.end() ? -1 : it->second;
}

void SdlAudioOutput::preload(const std::string& path) { chunk(path); }

void SdlAudioOutput::play(int id, const std::string& path, bool loop, float volume) {
  Mix_Chunk* c = chunk(path);
  if (!c) return;
  // A free channel is picked here rather than by the mixer, so its volume is set before the
  // first sample plays. Paused channels count as playing and are not taken.
  int channel = -1;
  for (int i = 0; i < kChannels && channel < 0; ++i)
    if (!Mix_Playing(i)) channel = i;
  if (channel < 0) {
    ENG_LOG_DEBUG("audio: every channel is busy; %s is not heard", path.c_str());
    return;
  }
  Mix_Volume(channel, mixVolume(volume));
  if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) {
    log("audio: cannot play %s: %s", path.c_str(), Mix_GetError());
    return;
  }
  if (loop) loopChannels_[id] = channel;
}

void SdlAudioOutput::stop(int id) {
  const int channel = channelOf(id);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  loopChannels_.erase(id);
}

void SdlAudioOutput::pause(int id) {
  if (const int channel = channelOf(id); channel >= 0) Mix_Pause(channel);
}

void SdlAudioOutput::resume(int id) {
  if (const int channel = channelOf(id); channel >= 0) Mix_Resume(channel);
}

void SdlAudioOutput::setVolume(int id, float volume) {
  if (const int channel = channelOf(id); channel >= 0) Mix_Volume(channel, mixVolume(volume));
}

void SdlAudioOutput::stopAll() {
  Mix_HaltChannel(-1);
  loopChannels_.clear();
}

void SdlAudioOutput::pauseAll() { Mix_Pause(-1); }

void SdlAudioOutput::resumeAll() { Mix_Resume(-1); }

}  // namespace eng::backend
