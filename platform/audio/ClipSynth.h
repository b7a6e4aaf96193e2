#pragma once
// The clip synthesiser: turns a descriptor (JSON) into samples. The format is documented in
// resources/audio/README.md; in short:
//
//   "Beep":   { "duration": 0.2, "peakDb": -6,
//               "layers": [ { "wave": "square", "frequency": "A5", "envelope": { "release": 0.05 } } ] }
//   "Idle":   { "kind": "engine", "rpm": 1200, "cylinders": 2, "duration": 2 }
//   "Menu":   { "kind": "music", "tempo": 110, "tracks": [ { "wave": "triangle", "notes": "C4:1 E4:1 G4:2" }
//   ] }
//
// Rendering is deterministic: noise comes from a generator seeded by "seed" or, without one,
// by the clip's name.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace platform::synth {

struct Output {
  std::vector<float> samples;  // interleaved
  int channels = 1;
  int64_t frames = 0;  // per channel
};

enum class Pass {
  Full,     // read, check (logged) and render
  Measure,  // read and check (logged), give channels and frames only: cheap
  Render,   // render a descriptor measured before; only what rendering finds is logged
};

// False (logged) when the descriptor cannot give any sound; bad fields are logged and take
// their defaults.
bool Render(const nlohmann::json& descriptor, const std::string& clipName, int sampleRate, Output& out,
            Pass pass = Pass::Full);

}  // namespace platform::synth
