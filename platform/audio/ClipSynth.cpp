/*
 * Turns a JSON clip descriptor into interleaved float samples. Render reads the fields common to
 * each kind, hands the descriptor to the renderer for its kind, then scales the result to the
 * wanted loudness. The renderers work in two stages: they read and check their fields and settle
 * the length in frames, and only then fill the sample buffer, so a measuring pass can stop in
 * between. Layers and engine clips are both built as lists of Layer values that RenderLayer adds
 * into one buffer. Loops render a little extra sound, which is blended or wrapped back into the
 * start.
 */
#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/SynthParts.h"

namespace platform::synth {

namespace {

constexpr double kMaxSeconds = 600.0;
constexpr size_t kMaxLayers = 256;
constexpr double kLoopOverlapSeconds = 0.05;

// Frames rendered past the end of a loop and cross-faded into its start.
int64_t LoopOverlap(int64_t frames, int sampleRate) {
  // At 44100 Hz this is 2205 frames, but a clip of 4410 frames gets only 1102. The cap at a
  // quarter keeps the faded head well apart from the tail it is mixed with. A clip under four
  // frames gets no overlap.
  return std::min<int64_t>(std::llround(kLoopOverlapSeconds * sampleRate), frames / 4);
}

// Periodic parts of a loop repeat exactly when they complete whole cycles over the clip.
void SnapLayerToLoop(Layer& l, double seconds) {
  // Over 2 s, 440.3 Hz makes 880.6 cycles and becomes 440.5 Hz, which makes 881. Swept tones and
  // noise have no single period to fit, so they rely on the cross-fade alone.
  if (l.frequencyEnd < 0 && l.wave != Wave::Noise) l.frequency = SnapToLoop(l.frequency, seconds);
  if (l.tremolo.rate > 0) l.tremolo.rate = SnapToLoop(l.tremolo.rate, seconds);
  if (l.vibrato.rate > 0) l.vibrato.rate = SnapToLoop(l.vibrato.rate, seconds);
}

bool RenderLayers(const json& d, DescReader& r, int sampleRate, int channels, uint32_t seed,
                  std::vector<float>& out, bool dry, int64_t& length) {
  r.CheckKeys(d, {"kind", "channels", "seed", "peakDb", "rmsDb", "duration", "loop", "layers"}, "");
  const bool loop = r.Bool(d, "loop", false, "");
  auto it = d.find("layers");
  if (it == d.end() || !it->is_array() || it->empty()) {
    r.Error("layers", "expected a non-empty list of layers");
    return false;
  }
  if (it->size() > kMaxLayers) {
    r.Error("layers", "more than " + std::to_string(kMaxLayers) + " layers; the rest are ignored");
  }
  std::vector<Layer> layers;
  // Runs parallel to `layers`: both are pushed together, so skipped entries leave the indices
  // matched. True means the layer gave its own duration.
  std::vector<bool> timed;
  double derived = 0;
  for (size_t i = 0; i < it->size() && i < kMaxLayers; ++i) {
    const json& lj = (*it)[i];
    std::string path = "layers[" + std::to_string(i) + "]";
    if (!lj.is_object()) {
      r.Error(path, "expected an object");
      continue;
    }
    std::vector<const char*> keys(kVoiceKeys);
    keys.push_back("start");
    keys.push_back("duration");
    for (auto k = lj.begin(); k != lj.end(); ++k) {
      if (std::find_if(keys.begin(), keys.end(), [&](const char* n) { return k.key() == n; }) == keys.end())
        r.Error(path + "." + k.key(), "unknown field, ignored");
    }
    Layer l;
    ReadVoice(lj, l, r, path);
    l.start = r.Number(lj, "start", 0.0, 0.0, kMaxSeconds, path);
    bool hasGate = lj.contains("duration");
    if (hasGate) {
      l.gate = r.Number(lj, "duration", 0.1, 0.0, kMaxSeconds, path);
      // A layer starting at 0.1 s with a duration of 0.2 s and a release of 0.05 s needs a clip of
      // 0.35 s. The latest such end becomes the clip length when the clip names none.
      derived = std::max(derived, l.start + l.gate + l.env.release);
    }
    // Uses the position in the descriptor, so an entry skipped as invalid does not change the
    // noise of those after it. Each layer gets a different seed, and two noise layers do not
    // simply double each other.
    l.seed = seed ^ (0x9E3779B9u * static_cast<uint32_t>(i + 1));
    layers.push_back(l);
    timed.push_back(hasGate);
  }
  if (layers.empty()) return false;

  double seconds = 0;
  if (d.contains("duration")) {
    seconds = r.Number(d, "duration", 1.0, 0.001, kMaxSeconds, "");
  } else if (std::all_of(timed.begin(), timed.end(), [](bool b) { return b; }) && derived > 0) {
    seconds = derived;
  } else {
    r.Error("duration", "missing: give the clip a duration or every layer one");
    return false;
  }

  const int64_t frames = std::max<int64_t>(1, std::llround(seconds * sampleRate));
  // The length after rounding to whole frames. Loop frequencies must be fitted to this value,
  // since the requested seconds may fall between two samples.
  const double exact = static_cast<double>(frames) / sampleRate;
  // Set before the dry return, so measuring and rendering report the same length.
  length = frames;
  if (dry) return true;
  if (!loop) {
    out.assign(static_cast<size_t>(frames) * channels, 0.f);
    for (size_t i = 0; i < layers.size(); ++i) {
      // The gate is floored at zero because RenderLayer takes a negative gate to mean a sound
      // without end. In a 1 s clip, an open layer starting at 0.5 s with a 0.2 s release is held
      // for 0.3 s.
      Layer& l = layers[i];
      // An open layer is held so that its release ends with the clip.
      if (!timed[i]) l.gate = std::max(0.0, exact - l.start - l.env.release);
      RenderLayer(l, sampleRate, channels, out, frames);
    }
    return true;
  }
  // In a loop, open layers never stop and are cross-faded over the seam; timed layers are
  // events, and what rings past the end carries on at the start, as it would on repeat.
  const int64_t overlap = LoopOverlap(frames, sampleRate);
  out.assign(static_cast<size_t>(frames + overlap) * channels, 0.f);
  int64_t spill = 0;
  for (size_t i = 0; i < layers.size(); ++i) {
    if (timed[i]) {
      const Layer& l = layers[i];
      // In a 1 s loop at 44100 Hz, a layer that ends at 1.2 s spills 8820 frames.
      spill =
          std::max<int64_t>(spill, std::llround((l.start + l.gate + l.env.release) * sampleRate) - frames);
    }
  }
  // Sound may wrap at most one full loop length; anything longer is cut. This bounds the events
  // buffer at twice the clip.
  spill = std::clamp<int64_t>(spill, 0, frames);
  // Timed layers get their own buffer because CrossfadeLoop fades the head of `out` up from zero,
  // which would swallow the attack of an event at the start.
  std::vector<float> events(static_cast<size_t>(frames + spill) * channels, 0.f);
  for (size_t i = 0; i < layers.size(); ++i) {
    Layer& l = layers[i];
    if (timed[i]) {
      RenderLayer(l, sampleRate, channels, events, frames + spill);
    } else {
      SnapLayerToLoop(l, exact);
      // A negative gate makes RenderLayer fill the buffer to its end with no release, so there is
      // sound in the overlap to fade from.
      l.gate = -1.0;
      RenderLayer(l, sampleRate, channels, out, frames + overlap);
    }
  }
  // Must run before the events are added: it leaves `out` at exactly `frames` frames, the size the
  // wrap below divides by.
  CrossfadeLoop(out, channels, frames, overlap);
  // The divisor is a whole number of frames, so wrapped samples stay in their own channel.
  for (size_t k = 0; k < static_cast<size_t>(frames + spill) * channels; ++k)
    out[k % (static_cast<size_t>(frames) * channels)] += events[k];
  return true;
}

// An engine note: the firing frequency of a four-stroke engine and its harmonics, a
// half-order lope and combustion noise pulsing with each firing; always a seamless loop.
bool RenderEngine(const json& d, DescReader& r, int sampleRate, int channels, uint32_t seed,
                  std::vector<float>& out, bool dry, int64_t& length) {
  r.CheckKeys(d,
              {"kind", "channels", "seed", "peakDb", "rmsDb", "duration", "rpm", "cylinders", "harmonics",
               "subharmonic", "roughness", "lowpass", "wave"},
              "");
  const double rpm = r.Number(d, "rpm", 1500.0, 60.0, 30000.0, "");
  const double cylinders = std::round(r.Number(d, "cylinders", 2.0, 1.0, 16.0, ""));
  const double seconds = r.Number(d, "duration", 2.0, 0.05, 60.0, "");
  const double subharmonic = r.Number(d, "subharmonic", 0.3, 0.0, 16.0, "");
  const double roughness = r.Number(d, "roughness", 0.15, 0.0, 16.0, "");
  const double lowpass = r.Number(d, "lowpass", 0.0, 0.0, 20000.0, "");
  std::vector<double> harmonics = {1.0, 0.5, 0.33, 0.25, 0.16, 0.1};
  if (auto it = d.find("harmonics"); it != d.end()) {
    // One bad entry rejects the whole list, so a partly valid list never shifts gains onto other
    // harmonics.
    if (!it->is_array() || it->empty() || !std::all_of(it->begin(), it->end(), [](const json& v) {
          return v.is_number() && v.get<double>() >= 0;
        })) {
      r.Error("harmonics", "expected a non-empty list of gains (numbers >= 0); the default is used");
    } else {
      harmonics = it->get<std::vector<double>>();
    }
  }
  Layer voice;
  {
    std::string wave = r.String(d, "wave", "sine", "");
    // Only the wave is passed on, so ReadVoice checks its name and leaves the other voice fields
    // at their defaults.
    json w = {{"wave", wave}};
    ReadVoice(w, voice, r, "");
  }
  const int64_t frames = std::max<int64_t>(1, std::llround(seconds * sampleRate));
  const double exact = static_cast<double>(frames) / sampleRate;
  // Each cylinder fires once in two turns: 1500 rpm is 25 turns a second, and two cylinders give
  // 25 Hz.
  const double firing = rpm / 60.0 * cylinders / 2.0;
  // Just under half the sample rate, 19845 Hz at 44100. Harmonics at or above it are dropped, as
  // they would fold back as false tones.
  const double nyquist = sampleRate * 0.45;

  std::vector<Layer> layers;
  uint32_t phaseSeed = seed;
  // Gives a repeatable start phase in [0, 1) from the upper 24 bits of the state. Spread phases
  // keep the harmonics from all peaking together. Skipped harmonics draw none, so muting one
  // changes the phases of those after it.
  auto nextPhase = [&] {
    phaseSeed = phaseSeed * 1664525u + 1013904223u;
    return static_cast<double>(phaseSeed >> 8) / 16777216.0;
  };
  for (size_t k = 0; k < harmonics.size(); ++k) {
    double f = firing * static_cast<double>(k + 1);
    if (f >= nyquist || harmonics[k] <= 0) continue;
    Layer l = voice;
    l.frequency = f;
    l.gain = harmonics[k];
    l.phase = nextPhase();
    l.lowpass = lowpass;
    layers.push_back(l);
  }
  if (subharmonic > 0) {
    // Starts from a fresh Layer, so the descriptor's wave and lowpass do not reach it.
    Layer l;
    l.frequency = firing * 0.5;
    l.gain = subharmonic;
    l.phase = nextPhase();
    layers.push_back(l);
  }
  if (roughness > 0) {
    Layer l;
    l.wave = Wave::Noise;
    l.gain = roughness;
    l.lowpass = lowpass > 0 ? lowpass : std::min(firing * 8.0, 8000.0);
    // The noise drops to 0.15 of its level once per firing.
    l.tremolo = {firing, 0.85};
    l.seed = seed ^ 0x85EBCA6Bu;
    layers.push_back(l);
  }
  if (layers.empty()) {
    r.Error("harmonics", "every harmonic is silent or above the audible range");
    return false;
  }
  length = frames;
  if (dry) return true;
  const int64_t overlap = LoopOverlap(frames, sampleRate);
  out.assign(static_cast<size_t>(frames + overlap) * channels, 0.f);
  for (Layer& l : layers) {
    l.gate = -1;
    l.env = Envelope{0, 0, 1, 0};
    // Has to come before rendering; 25 Hz over 2 s is already 50 whole cycles and stays as it is.
    SnapLayerToLoop(l, exact);
    RenderLayer(l, sampleRate, channels, out, frames + overlap);
  }
  CrossfadeLoop(out, channels, frames, overlap);
  return true;
}

// The loudness fields, read (and their faults logged) without any samples.
void CheckLoudness(const json& d, DescReader& r) {
  const bool hasPeak = d.contains("peakDb");
  const bool hasRms = d.contains("rmsDb");
  if (hasPeak && hasRms) r.Error("rmsDb", "give either peakDb or rmsDb, not both; peakDb is used");
  if (hasRms && !hasPeak) {
    // The value is dropped; the call is made for the range and type errors it logs. Keep the
    // limits equal to those in Normalise.
    r.Number(d, "rmsDb", -18.0, -96.0, 0.0, "");
  } else {
    r.Number(d, "peakDb", -3.0, -96.0, 0.0, "");
  }
}

// Applies one gain to all channels, so the stereo balance is kept.
void Normalise(const json& d, DescReader& r, std::vector<float>& s, bool measured) {
  const bool hasPeak = d.contains("peakDb");
  const bool hasRms = d.contains("rmsDb");
  if (hasPeak && hasRms) r.Error("rmsDb", "give either peakDb or rmsDb, not both; peakDb is used");
  double peak = 0, sum = 0;
  for (float v : s) {
    peak = std::max(peak, static_cast<double>(std::abs(v)));
    sum += static_cast<double>(v) * v;
  }
  if (peak <= 0 || s.empty()) return;  // silence stays silence
  const double rms = std::sqrt(sum / static_cast<double>(s.size()));
  double scale;
  if (hasRms && !hasPeak) {
    // Decibels to amplitude: -18 dB is about 0.126.
    double target = std::pow(10.0, r.Number(d, "rmsDb", -18.0, -96.0, 0.0, "") / 20.0);
    scale = target / rms;
    if (peak * scale > 1.0) {
      // Only the samples tell this, so it is said even when the fields were checked before.
      if (measured) r.set_quiet(false);
      r.Warning("rmsDb",
                "this loudness would clip; the clip is limited to full scale and is quieter than asked");
      // With an rms of 0.1 and a peak of 0.9, -18 dB asks for a gain of 1.26 and a peak of 1.13,
      // so the gain falls back to 1.11.
      scale = 1.0 / peak;
    }
  } else {
    double target = std::pow(10.0, r.Number(d, "peakDb", -3.0, -96.0, 0.0, "") / 20.0);
    scale = target / peak;
  }
  for (float& v : s) v = static_cast<float>(v * scale);
}

}  // namespace

bool Render(const json& d, const std::string& clipName, int sampleRate, Output& out, Pass pass) {
  DescReader r(clipName);
  r.set_quiet(pass == Pass::Render);
  const bool dry = pass == Pass::Measure;
  if (!d.is_object()) {
    r.Error("", "a clip descriptor must be a JSON object");
    return false;
  }
  const std::string kind = r.String(d, "kind", "layers", "");
  double ch = r.Number(d, "channels", kind == "music" ? 2.0 : 1.0, 1.0, 2.0, "");
  int channels = ch >= 1.5 ? 2 : 1;
  if (ch != 1.0 && ch != 2.0) r.Error("channels", "expected 1 or 2");
  uint32_t seed = HashName(clipName);
  // The upper limit is the largest 32-bit value, so the cast cannot overflow.
  if (d.contains("seed")) seed = static_cast<uint32_t>(r.Number(d, "seed", 0.0, 0.0, 4294967295.0, ""));

  bool ok = false;
  int64_t frames = 0;
  if (kind == "layers") {
    ok = RenderLayers(d, r, sampleRate, channels, seed, out.samples, dry, frames);
  } else if (kind == "engine") {
    ok = RenderEngine(d, r, sampleRate, channels, seed, out.samples, dry, frames);
  } else if (kind == "music") {
    // Checked here because RenderMusic does not look for unknown fields itself.
    r.CheckKeys(
        d, {"kind", "channels", "seed", "peakDb", "rmsDb", "tempo", "beatsPerBar", "bars", "loop", "tracks"},
        "");
    ok = RenderMusic(d, r, sampleRate, channels, seed, out.samples, dry, frames);
  } else {
    r.Error("kind", "\"" + kind + "\" is not one of layers, engine, music");
    return false;
  }
  // The renderers fail only before they touch the samples, so `out` is still as the caller passed
  // it.
  if (!ok) return false;
  out.channels = channels;
  out.frames = frames;
  if (dry) {
    CheckLoudness(d, r);
    return true;
  }
  Normalise(d, r, out.samples, pass == Pass::Render);
  return true;
}

}  // namespace platform::synth
