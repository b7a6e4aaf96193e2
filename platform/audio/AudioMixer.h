#pragma once
// Mixers: a tree of groups whose volumes (in dB) scale every source routed to them, and
// snapshots by name that hold a volume for each group. `TransitionTo(seconds)` moves the
// group volumes linearly (in dB) from where they are to the snapshot's over that many
// seconds of real (unscaled) time, so pause and slow motion, which change the time scale,
// can still fade the mix.
//
// Mixers are authored in <resources>/audio/mixer.json, one object per mixer by name:
//   { "Main": { "groups": [ { "name": "Master" }, { "name": "Music", "parent": "Master", "volumeDb": 0 } ],
//               "snapshots": { "Default": {}, "Paused": { "SFX": -80 } }, "startSnapshot": "Default" } }
// A group named in no snapshot entry keeps its authored volume in that snapshot.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Fields.h"

namespace platform {

class AudioMixer;

class AudioMixerGroup {
 public:
  const std::string& name() const { return name_; }
  AudioMixer* audioMixer() const { return mixer_; }
  AudioMixerGroup* parent() const { return parent_; }
  float volumeDb() const { return volumeDb_; }
  float defaultVolumeDb() const { return defaultVolumeDb_; }
  // Linear gain of this group and every group above it.
  float EffectiveGain() const;

 private:
  friend class AudioMixer;
  std::string name_;
  AudioMixer* mixer_ = nullptr;
  AudioMixerGroup* parent_ = nullptr;
  float defaultVolumeDb_ = 0;
  float volumeDb_ = 0;
  float fromDb_ = 0;
};

class AudioMixerSnapshot {
 public:
  const std::string& name() const { return name_; }
  AudioMixer* audioMixer() const { return mixer_; }
  // Moves the mixer's group volumes to this snapshot's over `seconds` of real time (0: now).
  void TransitionTo(float seconds);
  // Volume this snapshot gives a group (its authored volume when the snapshot names none).
  float VolumeDb(const std::string& group) const;

 private:
  friend class AudioMixer;
  std::string name_;
  AudioMixer* mixer_ = nullptr;
  std::vector<float> volumes_;  // by group index
};

class AudioMixer {
 public:
  // Silence: group volumes at or below this are muted outright.
  static constexpr float kMinDb = -80.f;
  static constexpr float kMaxDb = 20.f;

  // Builds a mixer from its JSON; null (logged) when it has no usable group.
  static std::shared_ptr<AudioMixer> FromJson(const std::string& name, const nlohmann::json& j,
                                              const std::string& file);

  const std::string& name() const { return name_; }
  // Null with a logged error when the mixer has no such snapshot.
  AudioMixerSnapshot* FindSnapshot(const std::string& name);
  // Null when the mixer has no such group.
  AudioMixerGroup* FindGroup(const std::string& name);
  AudioMixerGroup* master() { return groups_.empty() ? nullptr : groups_.front().get(); }
  const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }
  const std::vector<std::unique_ptr<AudioMixerSnapshot>>& snapshots() const { return snapshots_; }

  // The snapshot of the last TransitionTo (or the start snapshot).
  AudioMixerSnapshot* targetSnapshot() const { return target_; }
  bool inTransition() const { return transitionLeft_ > 0; }

  // Advances a running transition by `unscaledDeltaTime` seconds (the audio system calls it).
  void Update(float unscaledDeltaTime);

 private:
  friend class AudioMixerSnapshot;
  void BeginTransition(AudioMixerSnapshot& s, float seconds);
  int GroupIndex(const std::string& name) const;

  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<std::unique_ptr<AudioMixerSnapshot>> snapshots_;
  AudioMixerSnapshot* target_ = nullptr;
  float transitionTime_ = 0;
  float transitionLeft_ = 0;
};

using AudioMixerPtr = std::shared_ptr<AudioMixer>;

// Mixers by name from <resources>/audio/mixer.json, loaded once per engine run; "Main" is
// the mixer that plain group names ("Music") refer to.
class AudioMixers {
 public:
  static constexpr const char* kMainMixer = "Main";
  // Null with a logged error when the file has no such mixer.
  static AudioMixerPtr Load(const std::string& name);
  // "Group" in the main mixer, or "Mixer/Group". Null (logged) when not found; "" is null
  // without a log (the source plays straight to the listener).
  static AudioMixerGroup* FindGroup(const std::string& path, AudioMixerPtr* owner = nullptr);
  // Advances every loaded mixer's transition.
  static void UpdateAll(float unscaledDeltaTime);
  // Forgets loaded mixers: the next Load reads the file again with fresh volumes.
  static void Reset();
  // Bumped by Reset, so cached group lookups know to look again.
  static unsigned generation();
};

namespace fields {
// A mixer field is written as the mixer's name in templates: "mixer": "Bike".
template <>
void Read<AudioMixerPtr>(const json& j, AudioMixerPtr& v, FieldContext& c, const std::string& f);
template <>
json Write<AudioMixerPtr>(const AudioMixerPtr& v, FieldContext& c);
}  // namespace fields

}  // namespace platform
