// Synthesises the game's sounds as 16-bit mono WAV files, to be encoded to
// Ogg Vorbis by scripts/make-assets.sh: a swap click, a tag chime, an erase
// pop and a 32-second looping tune.
//
//   soundgen OUTDIR    writes OUTDIR/NAME.wav for each sounds/NAME.ogg of
//                      packaging/assets.txt
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace stems {
// Each sound's file name from the game's list, without folder or extension.
#define KURURIRA_ASSET(name, slot, file, sound)                                    \
  const std::string name = std::string(file).substr(std::string(file).find('/') + 1, \
                                                    std::string(file).rfind('.') - std::string(file).find('/') - 1);
#include "assets.inc"
#undef KURURIRA_ASSET
}  // namespace stems

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<double>;

double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Deterministic white noise, so the files regenerate byte for byte.
double Noise() {
  static uint32_t state = 0x1234567u;
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return (state / 4294967295.0) * 2 - 1;
}

bool WriteWav(const std::string& path, const Buffer& samples, double peak) {
  double max = 1e-9;
  for (double s : samples) max = std::max(max, std::fabs(s));
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  auto u32 = [f](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [f](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(dataBytes);
  for (double s : samples) {
    const auto v = static_cast<int16_t>(std::lround(std::clamp(s / max * peak, -1.0, 1.0) * 32767));
    std::fwrite(&v, 2, 1, f);
  }
  return std::fclose(f) == 0;
}

// Short fades at both ends keep an effect from clicking.
void Fade(Buffer& b, double inMs, double outMs) {
  const size_t in = static_cast<size_t>(inMs * kRate / 1000), out = static_cast<size_t>(outMs * kRate / 1000);
  for (size_t i = 0; i < in && i < b.size(); ++i) b[i] *= static_cast<double>(i) / in;
  for (size_t i = 0; i < out && i < b.size(); ++i) b[b.size() - 1 - i] *= static_cast<double>(i) / out;
}

// The swap: a bright tick with a soft body, 60 ms.
Buffer SwapClick() {
  Buffer b(kRate * 60 / 1000);
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    b[i] = 0.7 * std::sin(2 * kPi * 1750 * t) * std::exp(-t / 0.012) + 0.5 * std::sin(2 * kPi * 520 * t) * std::exp(-t / 0.02) +
           0.35 * Noise() * std::exp(-t / 0.003);
  }
  Fade(b, 0.5, 5);
  return b;
}

// The tag: a two-note bell, 340 ms.
Buffer TagChime() {
  Buffer b(kRate * 340 / 1000);
  const double notes[2] = {NoteHz(84), NoteHz(91)};  // C6 then G6
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double s = 0;
    for (int n = 0; n < 2; ++n) {
      const double tn = t - n * 0.06;
      if (tn < 0) continue;
      const double env = std::exp(-tn / 0.09);
      s += env * (std::sin(2 * kPi * notes[n] * tn) + 0.35 * std::sin(2 * kPi * notes[n] * 2.76 * tn) * std::exp(-tn / 0.03));
    }
    b[i] = s;
  }
  Fade(b, 1, 30);
  return b;
}

// The erase: a falling pop, 150 ms.
Buffer ErasePop() {
  Buffer b(kRate * 150 / 1000);
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = 200 + 700 * std::exp(-t / 0.03);
    phase += 2 * kPi * hz / kRate;
    b[i] = std::sin(phase) * std::exp(-t / 0.04) + 0.15 * Noise() * std::exp(-t / 0.006);
  }
  Fade(b, 0.5, 20);
  return b;
}

// ---------------------------------------------------------------------------
// The tune: 16 bars of 4/4 at 120 beats per minute, C - Am - F - G four times.
// Notes are written per bar as NAME:EIGHTHS, "-" for a rest.
// ---------------------------------------------------------------------------

constexpr double kEighth = 0.25;  // seconds
constexpr int kBars = 16;
constexpr double kLength = kBars * 8 * kEighth;  // 32 s

const char* const kMelody[kBars] = {
    "E5:2 G5:2 C6:3 -:1", "B5:2 A5:2 E5:4",    "F5:2 A5:2 C6:2 A5:2", "G5:4 D5:2 -:2",
    "E5:1 F5:1 G5:2 E5:2 C5:2", "A5:2 C6:2 B5:2 A5:2", "A5:2 G5:2 F5:2 A5:2", "G5:6 -:2",
    "C6:2 B5:1 A5:1 G5:2 E5:2", "A5:3 G5:1 E5:4", "F5:2 G5:2 A5:2 C6:2", "D6:4 B5:2 G5:2",
    "E6:2 D6:2 C6:2 G5:2", "A5:2 B5:2 C6:2 E5:2", "F5:2 A5:2 G5:2 F5:2", "D5:2 E5:2 G5:4",
};

// Chord tones (MIDI) of each bar's chord, root first.
const int kChords[4][3] = {{48, 52, 55}, {45, 48, 52}, {41, 45, 48}, {43, 47, 50}};

int ParseNote(const std::string& name) {
  static const int offsets[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int semis = offsets[name[0] - 'A'];
  size_t i = 1;
  if (i < name.size() && name[i] == '#') {
    ++semis;
    ++i;
  }
  return 12 * (std::stoi(name.substr(i)) + 1) + semis;
}

// Adds a note into the looping buffer; a tail that runs past the end wraps
// to the beginning, so the loop seam is seamless.
template <typename Voice>
void AddNote(Buffer& b, double start, double length, Voice voice) {
  const size_t n = b.size();
  const size_t first = static_cast<size_t>(start * kRate);
  const size_t count = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < count; ++i) b[(first + i) % n] += voice(static_cast<double>(i) / kRate, length);
}

double Envelope(double t, double length, double attack, double release) {
  if (t < attack) return t / attack;
  if (t > length - release) return std::max(0.0, (length - t) / release);
  return 1;
}

Buffer Tune() {
  Buffer b(static_cast<size_t>(kLength * kRate));
  // Melody: a soft lead with a touch of vibrato.
  for (int bar = 0; bar < kBars; ++bar) {
    std::istringstream in(kMelody[bar]);
    std::string token;
    double at = bar * 8 * kEighth;
    while (in >> token) {
      const size_t colon = token.find(':');
      const double len = std::stoi(token.substr(colon + 1)) * kEighth;
      if (token[0] != '-') {
        const double hz = NoteHz(ParseNote(token.substr(0, colon)));
        AddNote(b, at, len + 0.12, [hz](double t, double l) {
          const double vib = 1 + 0.004 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.3);
          const double ph = 2 * kPi * hz * vib * t;
          return 0.22 * Envelope(t, l, 0.015, 0.14) * (std::sin(ph) + 0.3 * std::sin(2 * ph) + 0.1 * std::sin(3 * ph)) *
                 (0.75 + 0.25 * std::exp(-t / 0.2));
        });
      }
      at += len;
    }
  }
  for (int bar = 0; bar < kBars; ++bar) {
    const int* chord = kChords[bar % 4];
    const double barStart = bar * 8 * kEighth;
    // Bass: root and octave in eighths, a rounded triangle.
    for (int e = 0; e < 8; ++e) {
      const double hz = NoteHz(chord[0] - 12 + (e % 2 == 1 ? 12 : 0));
      AddNote(b, barStart + e * kEighth, kEighth, [hz](double t, double l) {
        const double ph = std::fmod(hz * t, 1.0);
        const double tri = 4 * std::fabs(ph - 0.5) - 1;
        return 0.2 * Envelope(t, l, 0.005, 0.04) * tri;
      });
    }
    // Arpeggio: chord tones an octave up, sixteenth notes, quiet.
    for (int s = 0; s < 16; ++s) {
      const int idx[4] = {0, 1, 2, 1};
      const double hz = NoteHz(chord[idx[s % 4]] + 24);
      AddNote(b, barStart + s * kEighth / 2, kEighth / 2, [hz](double t, double) {
        return 0.06 * std::exp(-t / 0.05) * std::sin(2 * kPi * hz * t) * std::min(1.0, t / 0.003);
      });
    }
    // Drums: kick on 1 and 3, snare on 2 and 4, hats on the off-beats.
    for (int beat = 0; beat < 4; ++beat) {
      const double at = barStart + beat * 2 * kEighth;
      if (beat % 2 == 0) {
        AddNote(b, at, 0.2, [](double t, double) {
          const double hz = 50 + 90 * std::exp(-t / 0.03);
          return 0.45 * std::exp(-t / 0.07) * std::sin(2 * kPi * hz * t) * std::min(1.0, t / 0.002);
        });
      } else {
        AddNote(b, at, 0.18, [](double t, double) {
          return std::min(1.0, t / 0.002) * (0.16 * Noise() * std::exp(-t / 0.05) + 0.1 * std::sin(2 * kPi * 190 * t) * std::exp(-t / 0.04));
        });
      }
      AddNote(b, at + kEighth, 0.05, [](double t, double) {
        return 0.05 * Noise() * std::exp(-t / 0.012) * std::min(1.0, t / 0.001);
      });
    }
  }
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen OUTDIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  // Peaks with headroom for the loudest moment the rules allow: the music
  // and three copies each of the chime, the pop and the click, started
  // together (three tagged cells start three chimes in the same instant).
  // 0.12 + 3 x (0.13 + 0.07 + 0.05) = 0.87 of full scale, leaving room for
  // the encoder's overshoot; one chime still peaks above the music.
  constexpr double kMusic = 0.12, kChime = 0.13, kPop = 0.07, kClick = 0.05;
  const bool ok = WriteWav(dir + "/" + stems::SwapSound + ".wav", SwapClick(), kClick) &&
                  WriteWav(dir + "/" + stems::TagSound + ".wav", TagChime(), kChime) &&
                  WriteWav(dir + "/" + stems::EraseSound + ".wav", ErasePop(), kPop) &&
                  WriteWav(dir + "/" + stems::Music + ".wav", Tune(), kMusic);
  if (!ok) std::fprintf(stderr, "soundgen: cannot write to %s\n", dir.c_str());
  return ok ? 0 : 1;
}
