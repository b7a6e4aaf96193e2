#pragma once
// A sound: interleaved float samples at a fixed rate. Clips are immutable once made, so the
// mixing thread can read them through a shared pointer while the game drops its own.
// They are synthesised from descriptors (see ClipSynth.h and resources/audio/README.md)
// and found by name through AudioClips. A described clip knows its length, channels and
// rate at once and renders its samples the first time they are asked for (most clips of a
// headless run are never heard).
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Fields.h"

namespace platform {

class AudioClip;
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioClip {
 public:
  static constexpr int kDefaultFrequency = 44100;

  // A clip from raw interleaved samples; null (logged) when the shape is inconsistent.
  static AudioClipPtr Create(std::string name, int channels, int frequency, std::vector<float> interleaved);
  // Renders a descriptor. Bad fields are logged (naming the clip and the field) and take
  // their defaults; a descriptor that cannot give any sound at all yields null (logged).
  static AudioClipPtr Synthesize(const nlohmann::json& descriptor, const std::string& name);
  // As Synthesize, with the samples rendered on first use; the descriptor is checked (and
  // its faults logged) now.
  static AudioClipPtr Describe(const nlohmann::json& descriptor, const std::string& name);

  const std::string& name() const { return name_; }
  float length() const { return frequency_ > 0 ? static_cast<float>(samples_) / frequency_ : 0.f; }
  double lengthAsDouble() const { return frequency_ > 0 ? static_cast<double>(samples_) / frequency_ : 0.0; }
  int samples() const { return samples_; }  // frames per channel
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // The samples, rendered here the first time for a described clip (safe from any thread).
  const std::vector<float>& data() const {
    if (descriptor_) std::call_once(rendered_, [this] { Render(); });
    return data_;
  }
  float Sample(int frame, int channel) const {
    return data()[static_cast<size_t>(frame) * channels_ + channel];
  }
  // Renders the samples now if they are not yet (the audio system does this on the main
  // thread before a clip reaches the mixing thread).
  void Prepare() const { data(); }

  // Loudness of the whole clip over all channels (linear, full scale = 1).
  float Peak() const;
  float Rms() const;

  AudioClip(std::string name, int channels, int frequency, std::vector<float> interleaved);
  // A clip rendered later from its descriptor, of the given shape.
  AudioClip(std::string name, int channels, int frequency, int samples,
            std::shared_ptr<const nlohmann::json> descriptor);

 private:
  void Render() const;

  std::string name_;
  int channels_ = 1;
  int frequency_ = kDefaultFrequency;
  int samples_ = 0;
  std::shared_ptr<const nlohmann::json> descriptor_;  // set while the samples are still to render
  mutable std::once_flag rendered_;
  mutable std::vector<float> data_;
};

// Clips by name from the descriptor tables in <resources>/audio/clips/*.json. Each table is
// a JSON object { "ClipName": { descriptor }, ... }; a clip is rendered on first use and kept.
class AudioClips {
 public:
  // Null with a logged error when no table names the clip.
  static AudioClipPtr Load(const std::string& name);
  // As Load, without logging a missing name.
  static AudioClipPtr Find(const std::string& name);
  static bool Exists(const std::string& name);
  static std::vector<std::string> Names();
  // Forgets rendered clips and the table index (the next call reads the tables again).
  static void ClearCache();
};

namespace fields {
// A clip field is written as the clip's name in templates: "clip": "EngineLoop".
template <>
void Read<AudioClipPtr>(const json& j, AudioClipPtr& v, FieldContext& c, const std::string& f);
template <>
json Write<AudioClipPtr>(const AudioClipPtr& v, FieldContext& c);
}  // namespace fields

}  // namespace platform
