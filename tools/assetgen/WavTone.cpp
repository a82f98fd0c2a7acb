#include "assetgen/WavTone.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Semitones of the major pentatonic scale: no two notes of it clash.
constexpr int kPentatonic[] = {0, 2, 4, 7, 9};
// The music's pace: one melody note (or a held one) a beat.
constexpr double kBeatSeconds = 0.25;
constexpr int kBeatsPerChord = 4;
// The bass walks I - V - vi - IV, in semitones over the key's root.
constexpr int kBassLine[] = {0, 7, 9, 5};

struct Note {
  double start = 0, length = 0;  // seconds
  double frequency = 0;          // Hz at the start
  double glide = 1;              // frequency ratio reached at the end
  double gain = 0;
  double decay = 0;  // how fast the note dies away, in e-foldings over its length
};

// A small generator of its own, so the placeholders never change with the C library's.
class Dice {
 public:
  explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  int below(int n) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<int>(state_ % static_cast<uint32_t>(n));
  }

 private:
  uint32_t state_;
};

double semitones(double root, double steps) { return root * std::pow(2.0, steps / 12.0); }

// `step` (0 or more) counts notes of the pentatonic scale up from `root`, five an octave.
double scaleNote(double root, int step) {
  return semitones(root, 12 * (step / 5) + kPentatonic[step % 5]);
}

std::vector<Note> tune(double seconds, Dice& dice) {
  const int beats = std::max(4, static_cast<int>(std::lround(seconds / kBeatSeconds)));
  const double beat = seconds / beats;
  const double root = semitones(196.0, dice.below(7));  // G3 … C#4
  std::vector<Note> notes;
  for (int b = 0, chord = 0; b < beats; b += kBeatsPerChord, ++chord) {
    const double length = std::min(kBeatsPerChord, beats - b) * beat;
    notes.push_back({b * beat, length, semitones(root / 2, kBassLine[chord % 4]), 1, 0.14, 1.2});
  }
  // The melody steps up or down the scale, turning back at the ends of its range, and comes
  // home to the root an octave up on the last beat.
  constexpr int kMoves[] = {-2, -1, 1, 2};
  constexpr int kLowest = 3, kHighest = 12, kHome = 5;
  int step = kHome;
  size_t last = notes.size();
  for (int b = 0; b < beats; ++b) {
    const bool final = b == beats - 1;
    if (b > 0 && !final && dice.below(4) == 0) {
      notes[last].length += beat;  // hold the note on
      continue;
    }
    if (final) step = kHome;
    last = notes.size();
    notes.push_back({b * beat, beat, scaleNote(root, step), 1, 0.2, 2.5});
    const int move = kMoves[dice.below(4)];
    step += step + move < kLowest || step + move > kHighest ? -move : move;
  }
  return notes;
}

std::vector<Note> blip(double seconds, Dice& dice) {
  const double root = semitones(330.0, dice.below(6));
  const int step = dice.below(8);
  std::vector<int> steps;
  double glide = 1;
  switch (dice.below(4)) {
    case 0:
      steps = {step, step + 2};  // up
      break;
    case 1:
      steps = {step + 2, step};  // down
      break;
    case 2:
      steps = {step, step + 1, step + 2};  // a quick arpeggio
      break;
    default:
      steps = {step};  // a chirp
      glide = 1.5;
      break;
  }
  const double length = seconds / static_cast<double>(steps.size());
  std::vector<Note> notes;
  for (size_t i = 0; i < steps.size(); ++i)
    notes.push_back({i * length, length, scaleNote(root, steps[i]), glide, 0.3, 1.5});
  return notes;
}

// Adds the note to `mix`: a soft plucked timbre (a sine with two quiet overtones) that rises
// in a few milliseconds, dies away and is silent again at its very end.
void render(const Note& n, std::vector<double>* mix) {
  const size_t first = static_cast<size_t>(std::lround(n.start * WavTone::kSampleRate));
  const size_t count = static_cast<size_t>(std::lround(n.length * WavTone::kSampleRate));
  const double attack = std::min(0.008, n.length / 4), release = std::min(0.02, n.length / 4);
  double phase = 0;
  for (size_t i = 0; i < count && first + i < mix->size(); ++i) {
    const double t = static_cast<double>(i) / WavTone::kSampleRate;
    double envelope = t < attack ? t / attack : std::exp(-(t - attack) * n.decay / n.length);
    envelope *= std::min(1.0, std::max(0.0, n.length - t - 1.0 / WavTone::kSampleRate) / release);
    (*mix)[first + i] += n.gain * envelope *
                         (std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase));
    phase += 2 * kPi * n.frequency * std::pow(n.glide, t / n.length) / WavTone::kSampleRate;
  }
}

void put16(std::string* out, uint32_t v) {
  out->push_back(static_cast<char>(v & 0xff));
  out->push_back(static_cast<char>((v >> 8) & 0xff));
}

void put32(std::string* out, uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

std::string wav(const std::vector<double>& mix) {
  const uint32_t dataBytes = static_cast<uint32_t>(mix.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  put32(&out, 36 + dataBytes);
  out += "WAVEfmt ";
  put32(&out, 16);                        // fmt chunk size
  put16(&out, 1);                         // PCM
  put16(&out, 1);                         // mono
  put32(&out, WavTone::kSampleRate);      // sample rate
  put32(&out, WavTone::kSampleRate * 2);  // byte rate
  put16(&out, 2);                         // block align
  put16(&out, 16);                        // bits per sample
  out += "data";
  put32(&out, dataBytes);
  for (double v : mix) {
    const long sample = std::lround(std::clamp(v, -1.0, 1.0) * 32767);
    put16(&out, static_cast<uint16_t>(static_cast<int16_t>(sample)));
  }
  return out;
}

}  // namespace

std::string WavTone::make(double seconds, uint32_t seed) {
  std::vector<double> mix(static_cast<size_t>(std::lround(seconds * kSampleRate)), 0.0);
  Dice dice(seed);
  for (const Note& n : seconds >= kMusicSeconds ? tune(seconds, dice) : blip(seconds, dice))
    render(n, &mix);
  return wav(mix);
}

}  // namespace assetgen
