/*
 * Holds the shared tools of the synthesiser: checked reading of descriptor fields, note names, and
 * the rendering of a single voice. ReadVoice fills a Layer through a DescReader, which logs bad
 * values and substitutes usable ones, so rendering can go on. RenderLayer then adds that Layer
 * into a buffer the caller has already sized, which lets many voices be mixed by repeated calls.
 * For loops, callers first fit frequencies with SnapToLoop, render past the end, and finish with
 * CrossfadeLoop.
 */
#include "platform/audio/SynthParts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/core/Log.h"

namespace platform::synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Gives "layers[0].gain" inside a layer and plain "gain" at the top level.
std::string Join(const std::string& path, const char* key) {
  return path.empty() ? key : path + "." + key;
}

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Band-limited step correction for the square and saw edges.
double PolyBlep(double t, double dt) {
  // `t` is the phase since the edge and `dt` the phase step per sample. Only the samples within
  // one step of the edge are changed. At t = 0 the result is -1, which puts a square's rising edge
  // at 0, halfway between its two levels.
  if (dt <= 0) return 0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0;
}

struct Xorshift {
  uint32_t s;
  // A zero state would produce zeros forever, so it is replaced.
  explicit Xorshift(uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
  float Next() {  // [-1, 1)
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }
};

double OnePoleCoefficient(double hz, int sampleRate) {
  // The share of the gap to the input that the filter closes per sample: about 0.13 for 1000 Hz at
  // 44100. It stays between 0 and 1 for a positive cutoff.
  return 1.0 - std::exp(-kTwoPi * hz / sampleRate);
}

}  // namespace

void DescReader::Error(const std::string& path, const std::string& what) {
  // Counted even when quiet, so silence in the log does not hide errors from the count.
  ++errors_;
  if (quiet_) return;
  LogLine(LogLevel::Error, "audio clip \"", clip_, "\"", path.empty() ? "" : ", field ", path, ": ", what);
}

void DescReader::Warning(const std::string& path, const std::string& what) {
  if (quiet_) return;
  LogLine(LogLevel::Warning, "audio clip \"", clip_, "\"", path.empty() ? "" : ", field ", path, ": ", what);
}

double DescReader::Number(const json& obj, const char* key, double def, double lo, double hi,
                          const std::string& path) {
  if (!obj.is_object()) return def;
  auto it = obj.find(key);
  if (it == obj.end()) return def;
  if (!it->is_number()) {
    Error(Join(path, key), "expected a number");
    return def;
  }
  double v = it->get<double>();
  if (!std::isfinite(v) || v < lo || v > hi) {
    Error(Join(path, key), "value " + it->dump() + " is outside " + Num(lo) + ".." + Num(hi) + ", clamped");
    // NaN and infinity have no sensible nearest limit, so they give the default.
    return std::isfinite(v) ? std::clamp(v, lo, hi) : def;
  }
  return v;
}

bool DescReader::Bool(const json& obj, const char* key, bool def, const std::string& path) {
  if (!obj.is_object()) return def;
  auto it = obj.find(key);
  if (it == obj.end()) return def;
  if (!it->is_boolean()) {
    Error(Join(path, key), "expected true or false");
    return def;
  }
  return it->get<bool>();
}

std::string DescReader::String(const json& obj, const char* key, const std::string& def,
                               const std::string& path) {
  if (!obj.is_object()) return def;
  auto it = obj.find(key);
  if (it == obj.end()) return def;
  if (!it->is_string()) {
    Error(Join(path, key), "expected a text");
    return def;
  }
  return it->get<std::string>();
}

double DescReader::Frequency(const json& obj, const char* key, double def, const std::string& path) {
  if (!obj.is_object()) return def;
  auto it = obj.find(key);
  if (it == obj.end()) return def;
  // Note names skip the range check that numbers get below, so C-1, about 8.2 Hz, is accepted.
  if (it->is_string()) {
    double hz = 0;
    if (!NoteFrequency(it->get<std::string>(), hz)) {
      Error(Join(path, key), "\"" + it->get<std::string>() + "\" is not a note name (like A4 or C#3)");
      return def;
    }
    return hz;
  }
  return Number(obj, key, def, 1.0, 20000.0, path);
}

void DescReader::CheckKeys(const json& obj, std::initializer_list<const char*> known,
                           const std::string& path) {
  if (!obj.is_object()) return;
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool found = std::any_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; });
    if (!found) Error(Join(path, it.key().c_str()), "unknown field, ignored");
  }
}

// Writes `hz` only on success. A4 gives 9 semitones and octave 4, hence (4 + 1) * 12 + 9 = 69 and
// 440 Hz; C4 gives 60 and about 261.6 Hz.
bool NoteFrequency(std::string_view note, double& hz) {
  if (note.size() < 2) return false;
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
  if (letter < 'A' || letter > 'G') return false;
  int semis = kSemitone[letter - 'A'];
  size_t i = 1;
  if (note[i] == '#') {
    ++semis;
    ++i;
  } else if (note[i] == 'b') {
    --semis;
    ++i;
  }
  if (i >= note.size()) return false;
  bool negative = false;
  if (note[i] == '-') {
    negative = true;
    ++i;
  }
  // The octave is one digit and must end the text, so "A10" and "A4x" are refused.
  if (i + 1 != note.size() || !std::isdigit(static_cast<unsigned char>(note[i]))) return false;
  int octave = (note[i] - '0') * (negative ? -1 : 1);
  int midi = (octave + 1) * 12 + semis;
  hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  return true;
}

// Callers copy this list and add their own fields. Keep it in step with ReadVoice: a field read
// there but absent here would work and still be logged as unknown.
const std::initializer_list<const char*> kVoiceKeys = {
    "wave",  "frequency", "frequencyEnd", "sweep",   "gain",    "pan",     "duty",
    "phase", "envelope",  "tremolo",      "vibrato", "lowpass", "highpass"};

// The values already in `out` serve as defaults for most fields, so absent fields leave the Layer
// as it was.
void ReadVoice(const json& j, Layer& out, DescReader& r, const std::string& path) {
  std::string wave = r.String(j, "wave", "sine", path);
  if (wave == "sine") {
    out.wave = Wave::Sine;
  } else if (wave == "square") {
    out.wave = Wave::Square;
  } else if (wave == "saw") {
    out.wave = Wave::Saw;
  } else if (wave == "triangle") {
    out.wave = Wave::Triangle;
  } else if (wave == "noise") {
    out.wave = Wave::Noise;
  } else {
    r.Error(Join(path, "wave"),
            "\"" + wave + "\" is not one of sine, square, saw, triangle, noise; sine used");
  }
  out.frequency = r.Frequency(j, "frequency", out.frequency, path);
  // Without this field the sweep stays as it was; a bad note name gives -1, which turns it off.
  if (j.contains("frequencyEnd")) out.frequencyEnd = r.Frequency(j, "frequencyEnd", -1, path);
  std::string sweep = r.String(j, "sweep", "exp", path);
  if (sweep != "exp" && sweep != "linear") r.Error(Join(path, "sweep"), "expected \"exp\" or \"linear\"");
  out.expSweep = sweep != "linear";
  out.gain = r.Number(j, "gain", out.gain, 0.0, 16.0, path);
  out.pan = r.Number(j, "pan", out.pan, -1.0, 1.0, path);
  out.duty = r.Number(j, "duty", out.duty, 0.01, 0.99, path);
  out.phase = r.Number(j, "phase", out.phase, 0.0, 1.0, path);
  out.lowpass = r.Number(j, "lowpass", out.lowpass, 0.0, 20000.0, path);
  out.highpass = r.Number(j, "highpass", out.highpass, 0.0, 20000.0, path);
  if (auto it = j.find("envelope"); it != j.end()) {
    std::string p = Join(path, "envelope");
    if (!it->is_object()) {
      r.Error(p, "expected an object with attack, decay, sustain, release");
    } else {
      r.CheckKeys(*it, {"attack", "decay", "sustain", "release"}, p);
      out.env.attack = r.Number(*it, "attack", out.env.attack, 0.0, 60.0, p);
      out.env.decay = r.Number(*it, "decay", out.env.decay, 0.0, 60.0, p);
      out.env.sustain = r.Number(*it, "sustain", out.env.sustain, 0.0, 1.0, p);
      out.env.release = r.Number(*it, "release", out.env.release, 0.0, 60.0, p);
    }
  }
  // The pointers let one loop fill both members of `out`. A tremolo depth of 1 reaches silence,
  // while vibrato depth is in semitones.
  for (auto [key, lfo, maxDepth] :
       {std::tuple{"tremolo", &out.tremolo, 1.0}, std::tuple{"vibrato", &out.vibrato, 24.0}}) {
    auto it = j.find(key);
    if (it == j.end()) continue;
    std::string p = Join(path, key);
    if (!it->is_object()) {
      r.Error(p, "expected an object with rate and depth");
      continue;
    }
    r.CheckKeys(*it, {"rate", "depth"}, p);
    lfo->rate = r.Number(*it, "rate", 0.0, 0.0, 1000.0, p);
    lfo->depth = r.Number(*it, "depth", 0.0, 0.0, maxDepth, p);
  }
}

double SnapToLoop(double hz, double seconds) {
  if (hz <= 0 || seconds <= 0) return hz;
  // At least one cycle, since zero would stop the oscillation: 0.2 Hz over 2 s is 0.4 cycles and
  // becomes 0.5 Hz.
  double cycles = std::max(1.0, std::round(hz * seconds));
  return cycles / seconds;
}

uint32_t HashName(const std::string& s) {
  uint32_t h = 2166136261u;
  // Reading bytes as unsigned gives the same seed for non-ASCII names whether or not the
  // platform's char is signed.
  for (unsigned char c : s) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// Adds to what `buf` holds and never clears it. `buf` must have room for `frames` frames, and
// sound beyond that is cut. A negative gate means the voice runs to the end of the buffer with no
// release.
void RenderLayer(const Layer& L, int sampleRate, int channels, std::vector<float>& buf, int64_t frames) {
  const double sr = sampleRate;
  const int64_t s0 = std::llround(L.start * sr);
  if (s0 >= frames || L.gain <= 0) return;
  const bool continuous = L.gate < 0;
  const double gate = continuous ? static_cast<double>(frames - s0) / sr : L.gate;
  const double release = continuous ? 0.0 : L.env.release;
  const double total = gate + release;
  const int64_t n = std::min<int64_t>(frames - s0, std::llround(total * sr));
  if (n <= 0) return;

  // Attack and decay squeeze into a gate shorter than both, keeping their proportion.
  double a = L.env.attack, d = L.env.decay;
  // With an attack of 0.3 s, a decay of 0.1 s and a gate of 0.2 s, they shrink to 0.15 and 0.05 s.
  if (!continuous && a + d > gate) {
    double k = (a + d) > 0 ? gate / (a + d) : 0;
    a *= k;
    d *= k;
  }
  const double S = L.env.sustain;
  // The strict comparisons also keep a zero attack or decay from dividing by zero.
  auto level = [&](double t) {
    if (t < a) return t / a;
    if (t < a + d) return 1.0 - (1.0 - S) * (t - a) / d;
    return S;
  };
  // The release falls from the level reached when the gate closes, which avoids a jump there.
  const double levelAtGate = level(gate);

  double gl = L.gain, gr = L.gain;
  if (channels == 2) {
    // Panning only lowers the far side: at 0.5 the left is halved and the right stays full. Centre
    // leaves both at full gain, and mono ignores pan.
    gl *= L.pan <= 0 ? 1.0 : 1.0 - L.pan;
    gr *= L.pan >= 0 ? 1.0 : 1.0 + L.pan;
  }
  const bool sweep = L.frequencyEnd > 0 && L.frequencyEnd != L.frequency;
  const double lpA = L.lowpass > 0 ? OnePoleCoefficient(std::min(L.lowpass, sr * 0.45), sampleRate) : 0;
  const double hpA = L.highpass > 0 ? OnePoleCoefficient(std::min(L.highpass, sr * 0.45), sampleRate) : 0;
  double lp1 = 0, lp2 = 0, hp1 = 0, hp2 = 0;
  double phase = L.phase;
  Xorshift rng(L.seed);

  for (int64_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / sr;
    double env = t < gate ? level(t) : (release > 0 ? levelAtGate * (1.0 - (t - gate) / release) : 0.0);
    if (env <= 0) env = 0;

    double f = L.frequency;
    if (sweep) {
      // The sweep spans the release too. Halfway from 400 to 100 Hz, the exponential form is at
      // 200 Hz and the linear one at 250.
      double u = std::min(t / total, 1.0);
      f = L.expSweep ? L.frequency * std::pow(L.frequencyEnd / L.frequency, u)
                     : L.frequency + (L.frequencyEnd - L.frequency) * u;
    }
    if (L.vibrato.depth > 0 && L.vibrato.rate > 0)
      f *= std::pow(2.0, L.vibrato.depth / 12.0 * std::sin(kTwoPi * L.vibrato.rate * t));
    // Capped at half a cycle per sample, the highest frequency the rate can carry, since sweep and
    // vibrato may push past it.
    const double dt = std::min(f / sr, 0.5);

    double v = 0;
    switch (L.wave) {
      case Wave::Sine:
        v = std::sin(kTwoPi * phase);
        break;
      case Wave::Square: {
        v = phase < L.duty ? 1.0 : -1.0;
        v += PolyBlep(phase, dt);
        // Phase since the falling edge, wrapped into one cycle: with duty 0.25, phase 0.1 gives
        // 0.85.
        double fall = phase - L.duty;
        if (fall < 0) fall += 1.0;
        v -= PolyBlep(fall, dt);
        break;
      }
      case Wave::Saw:
        v = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        break;
      case Wave::Triangle:
        // Runs from -1 at phase 0 to 1 at 0.5 and back. It has no jumps, so no edge correction is
        // needed.
        v = 1.0 - 4.0 * std::abs(phase - 0.5);
        break;
      case Wave::Noise:
        v = rng.Next();
        break;
    }
    // Adding up steps, rather than multiplying frequency by time, keeps the wave unbroken while
    // its pitch moves.
    phase += dt;
    phase -= std::floor(phase);

    // Two one-pole stages in a row give a steeper slope than one. The highpass below subtracts
    // such a stage's output twice.
    if (lpA > 0) {
      lp1 += lpA * (v - lp1);
      lp2 += lpA * (lp1 - lp2);
      v = lp2;
    }
    if (hpA > 0) {
      hp1 += hpA * (v - hp1);
      double x1 = v - hp1;
      hp2 += hpA * (x1 - hp2);
      v = x1 - hp2;
    }
    // Swings between 1 and 1 - depth and starts at 1, so the first moment of a sound is at full
    // level.
    if (L.tremolo.depth > 0 && L.tremolo.rate > 0)
      v *= 1.0 - L.tremolo.depth * (0.5 - 0.5 * std::cos(kTwoPi * L.tremolo.rate * t));
    v *= env;

    float* out = &buf[static_cast<size_t>(s0 + i) * channels];
    if (channels == 2) {
      out[0] += static_cast<float>(v * gl);
      out[1] += static_cast<float>(v * gr);
    } else {
      out[0] += static_cast<float>(v * gl);
    }
  }
}

void CrossfadeLoop(std::vector<float>& buf, int channels, int64_t frames, int64_t overlap) {
  // The frames past the end continue the sound; blending them into the start makes the
  // last frame lead straight into the first.
  for (int64_t i = 0; i < overlap; ++i) {
    // The weight is 0 at the first frame, which becomes wholly the frame that follows the last one
    // kept. The old start takes over as the weight rises.
    float w = static_cast<float>(i) / static_cast<float>(overlap);
    for (int c = 0; c < channels; ++c) {
      size_t head = static_cast<size_t>(i) * channels + c;
      size_t tail = static_cast<size_t>(frames + i) * channels + c;
      buf[head] = buf[head] * w + buf[tail] * (1.0f - w);
    }
  }
  // Drops the tail now that it is blended in, leaving exactly one loop; with no overlap this is
  // all that happens.
  buf.resize(static_cast<size_t>(frames) * channels);
}

}  // namespace platform::synth
