#pragma once
// Pieces shared by the synthesiser's clip kinds: descriptor reading with error lines,
// layers (one oscillator with its envelope and modulation) and their rendering.
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform::synth {

using json = nlohmann::json;

// Reads descriptor fields; every problem becomes one error line naming the clip and field.
class DescReader {
 public:
  explicit DescReader(std::string clip) : clip_(std::move(clip)) {}
  void Error(const std::string& path, const std::string& what);
  void Warning(const std::string& path, const std::string& what);
  int errors() const { return errors_; }
  const std::string& clip() const { return clip_; }
  // A quiet reader counts but does not log (the second reading of a descriptor whose
  // findings were logged when it was first read).
  void set_quiet(bool q) { quiet_ = q; }

  // Missing: `def`. Wrong type: logged, `def`. Outside [lo, hi]: logged, clamped.
  double Number(const json& obj, const char* key, double def, double lo, double hi, const std::string& path);
  bool Bool(const json& obj, const char* key, bool def, const std::string& path);
  std::string String(const json& obj, const char* key, const std::string& def, const std::string& path);
  // A frequency in Hz, or a note name ("A4", "C#3", "Eb5").
  double Frequency(const json& obj, const char* key, double def, const std::string& path);
  // Logs every key of `obj` not in `known` (a typo would otherwise be ignored silently).
  void CheckKeys(const json& obj, std::initializer_list<const char*> known, const std::string& path);

 private:
  std::string clip_;
  int errors_ = 0;
  bool quiet_ = false;
};

// Frequency of a note name: "A4" = 440 Hz, sharps '#', flats 'b'. False when not a note.
bool NoteFrequency(std::string_view note, double& hz);

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Envelope {
  double attack = 0.002, decay = 0, sustain = 1, release = 0.002;
};

struct Lfo {
  double rate = 0;   // Hz
  double depth = 0;  // tremolo: 0..1 of the gain; vibrato: semitones
};

// One oscillator sounding from `start` for `gate` seconds, then its release.
struct Layer {
  Wave wave = Wave::Sine;
  double frequency = 440;
  double frequencyEnd = -1;  // < 0: no sweep
  bool expSweep = true;
  double gain = 1;
  double pan = 0;  // -1 left .. 1 right (stereo clips)
  double duty = 0.5;
  double phase = 0;  // start phase, cycles
  double start = 0;
  double gate = -1;  // < 0: to the end of the buffer, no release
  Envelope env;
  Lfo tremolo, vibrato;
  double lowpass = 0, highpass = 0;  // Hz, 0 = off
  uint32_t seed = 1;
};

// Reads the oscillator fields shared by layers and music tracks (no timing fields).
void ReadVoice(const json& j, Layer& out, DescReader& r, const std::string& path);
extern const std::initializer_list<const char*> kVoiceKeys;

// Adds the layer into `buf` (interleaved, `channels`, `frames` long) at `sampleRate`.
void RenderLayer(const Layer& layer, int sampleRate, int channels, std::vector<float>& buf, int64_t frames);

// Makes a loop seamless: cross-fades the `overlap` frames rendered past `frames` into the start.
void CrossfadeLoop(std::vector<float>& buf, int channels, int64_t frames, int64_t overlap);

// Snaps a rate to a whole number of cycles over `seconds` (so a loop repeats without a seam).
double SnapToLoop(double hz, double seconds);

uint32_t HashName(const std::string& s);

// Music: a sequence of notes per track; defined in SynthMusic.cpp.
// dry: read and check the descriptor and give only the length (`frames`), rendering nothing.
bool RenderMusic(const json& d, DescReader& r, int sampleRate, int channels, uint32_t seed,
                 std::vector<float>& out, bool dry, int64_t& frames);

}  // namespace platform::synth
