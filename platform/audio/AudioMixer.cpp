/*
 * Builds mixers from JSON, fades their group volumes between snapshots and finds mixers and groups
 * by name. Each mixer owns a tree of groups and a set of snapshots, and a snapshot holds one
 * volume per group in the same order as the group list. Starting a transition records where each
 * group stands, and the per-frame update moves the volumes on from there. The registry at the end
 * keeps the loaded mixers and reads the mixer file again when the resources folder changes or
 * after a reset.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace platform {

namespace {

// 0 dB gives 1 and -20 dB gives 0.1. At kMinDb and below the gain is exactly 0, so the bottom of
// the range is true silence.
float DbToGain(float db) {
  return db <= AudioMixer::kMinDb ? 0.f : std::pow(10.f, db / 20.f);
}

// A volume from the file: a number in dB, clamped into the supported range.
bool ReadDb(const nlohmann::json& v, float& out, const std::string& where) {
  // On a non-number out is left untouched, so the default the caller put there stands.
  if (!v.is_number()) {
    LogLine(LogLevel::Error, where, ": expected a volume in dB");
    return false;
  }
  double d = v.get<double>();
  if (!std::isfinite(d) || d < AudioMixer::kMinDb || d > AudioMixer::kMaxDb) {
    LogLine(LogLevel::Error, where, ": volume ", v.dump(), " dB is outside ", AudioMixer::kMinDb, "..",
            AudioMixer::kMaxDb, ", clamped");
    // Non-finite values have no nearest bound to clamp to and become 0 dB, unchanged loudness.
    d = std::isfinite(d) ? std::clamp<double>(d, AudioMixer::kMinDb, AudioMixer::kMaxDb) : 0.0;
  }
  out = static_cast<float>(d);
  return true;
}

}  // namespace

// Multiplying gains up the parent chain adds their decibels: -6 dB under a parent at -6 dB plays
// at -12 dB, a gain of about 0.25. A silent ancestor silences everything below it.
float AudioMixerGroup::EffectiveGain() const {
  float g = 1.f;
  for (const AudioMixerGroup* p = this; p; p = p->parent_) g *= DbToGain(p->volumeDb_);
  return g;
}

void AudioMixerSnapshot::TransitionTo(float seconds) {
  if (mixer_) mixer_->BeginTransition(*this, seconds);
}

// An unknown group reads as 0 dB, the same as a group stored at 0, and nothing is logged.
float AudioMixerSnapshot::VolumeDb(const std::string& group) const {
  if (!mixer_) return 0;
  int i = mixer_->GroupIndex(group);
  return i < 0 ? 0.f : volumes_[static_cast<size_t>(i)];
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(const std::string& name, const nlohmann::json& j,
                                                 const std::string& file) {
  const std::string where = file + ": mixer \"" + name + "\"";
  if (!j.is_object()) {
    LogLine(LogLevel::Error, where, ": expected an object with groups and snapshots");
    return nullptr;
  }
  // Unknown fields are reported but do not stop the mixer from loading.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "groups" && it.key() != "snapshots" && it.key() != "startSnapshot")
      LogLine(LogLevel::Error, where, ": unknown field \"", it.key(), "\", ignored");
  auto m = std::make_shared<AudioMixer>();
  m->name_ = name;
  auto groups = j.find("groups");
  if (groups == j.end() || !groups->is_array() || groups->empty()) {
    LogLine(LogLevel::Error, where, ": needs a non-empty list of groups (the first is the master)");
    return nullptr;
  }
  for (size_t i = 0; i < groups->size(); ++i) {
    const auto& gj = (*groups)[i];
    std::string gw = where + " groups[" + std::to_string(i) + "]";
    if (!gj.is_object() || !gj.contains("name") || !gj["name"].is_string() ||
        gj["name"].get<std::string>().empty()) {
      LogLine(LogLevel::Error, gw, ": a group needs a \"name\"; skipped");
      continue;
    }
    auto g = std::make_unique<AudioMixerGroup>();
    g->name_ = gj["name"].get<std::string>();
    // Groups and snapshots point back at the mixer without owning it, so they may be used only
    // while the mixer is alive.
    g->mixer_ = m.get();
    if (m->GroupIndex(g->name_) >= 0) {
      LogLine(LogLevel::Error, gw, ": group \"", g->name_, "\" is listed twice; skipped");
      continue;
    }
    if (gj.contains("volumeDb")) ReadDb(gj["volumeDb"], g->defaultVolumeDb_, gw + ".volumeDb");
    if (!m->groups_.empty()) {
      // Every group but the master sits under a parent listed before it.
      std::string parent = gj.value("parent", m->groups_.front()->name_);
      // The new group is not in the list yet, so a parent can only be an earlier one and never the
      // group itself. That rules out cycles, which would make EffectiveGain loop forever.
      int pi = m->GroupIndex(parent);
      if (pi < 0) {
        LogLine(LogLevel::Error, gw, ": parent \"", parent, "\" is not listed before it; the master is used");
        pi = 0;
      }
      g->parent_ = m->groups_[static_cast<size_t>(pi)].get();
    } else if (gj.contains("parent")) {
      LogLine(LogLevel::Error, gw, ": the first group is the master and has no parent; \"parent\" ignored");
    }
    // Without a snapshot to apply, the group rests at this default.
    g->volumeDb_ = g->fromDb_ = g->defaultVolumeDb_;
    m->groups_.push_back(std::move(g));
  }
  if (m->groups_.empty()) {
    LogLine(LogLevel::Error, where, ": no usable group");
    return nullptr;
  }
  if (auto snaps = j.find("snapshots"); snaps != j.end()) {
    if (!snaps->is_object()) {
      LogLine(LogLevel::Error, where, ": \"snapshots\" must be an object of snapshots by name");
    } else {
      for (auto it = snaps->begin(); it != snaps->end(); ++it) {
        auto s = std::make_unique<AudioMixerSnapshot>();
        s->name_ = it.key();
        s->mixer_ = m.get();
        // Filled for every group first, so a snapshot need name only the groups it changes. The
        // groups must all be read by now, since volumes_ and groups_ share their indices.
        for (const auto& g : m->groups_) s->volumes_.push_back(g->defaultVolumeDb_);
        std::string sw = where + " snapshot \"" + it.key() + "\"";
        if (!it->is_object()) {
          // The snapshot is still added, holding the default volumes, so its name can be found.
          LogLine(LogLevel::Error, sw, ": expected an object of group volumes in dB");
        } else {
          for (auto v = it->begin(); v != it->end(); ++v) {
            int gi = m->GroupIndex(v.key());
            if (gi < 0) {
              LogLine(LogLevel::Error, sw, ": no group named \"", v.key(), "\"");
              continue;
            }
            ReadDb(*v, s->volumes_[static_cast<size_t>(gi)], sw + "." + v.key());
          }
        }
        m->snapshots_.push_back(std::move(s));
      }
    }
  }
  if (auto start = j.find("startSnapshot"); start != j.end()) {
    std::string sn = start->is_string() ? start->get<std::string>() : "";
    auto it =
        std::find_if(m->snapshots_.begin(), m->snapshots_.end(), [&](auto& s) { return s->name_ == sn; });
    // A bad start name does not fall back to the first snapshot; the groups stay at their default
    // volumes.
    if (it == m->snapshots_.end()) {
      LogLine(LogLevel::Error, where, ": startSnapshot ", start->dump(), " is not one of its snapshots");
    } else {
      m->BeginTransition(**it, 0);
    }
  } else if (!m->snapshots_.empty()) {
    // JSON objects iterate in key order, not file order, so with "Night" written before "Day" the
    // mixer starts in "Day".
    m->BeginTransition(*m->snapshots_.front(), 0);
  }
  return m;
}

int AudioMixer::GroupIndex(const std::string& name) const {
  for (size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i]->name_ == name) return static_cast<int>(i);
  return -1;
}

// Logs a missing name itself, unlike FindGroup, which leaves that to its caller.
AudioMixerSnapshot* AudioMixer::FindSnapshot(const std::string& name) {
  for (auto& s : snapshots_)
    if (s->name_ == name) return s.get();
  LogLine(LogLevel::Error, "audio mixer \"", name_, "\" has no snapshot \"", name, "\"");
  return nullptr;
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& name) {
  int i = GroupIndex(name);
  return i < 0 ? nullptr : groups_[static_cast<size_t>(i)].get();
}

void AudioMixer::BeginTransition(AudioMixerSnapshot& s, float seconds) {
  target_ = &s;
  // Fades start from the present volume, not the previous snapshot's, so a transition that
  // interrupts another does not jump.
  for (auto& g : groups_) g->fromDb_ = g->volumeDb_;
  // Written as a negated comparison so that NaN, too, takes the immediate path. From here on
  // transitionTime_ is above zero whenever a fade is running, which the division in Update relies
  // on.
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    for (size_t i = 0; i < groups_.size(); ++i) groups_[i]->volumeDb_ = s.volumes_[i];
    transitionTime_ = transitionLeft_ = 0;
    return;
  }
  transitionTime_ = transitionLeft_ = seconds;
}

void AudioMixer::Update(float dt) {
  if (transitionLeft_ <= 0 || !target_) return;
  // A negative dt counts as zero, so a fade never runs backwards.
  transitionLeft_ -= std::max(dt, 0.f);
  // Frame deltas summed in floats fall a hair short of the time they add up to.
  if (transitionLeft_ <= 1e-5f) transitionLeft_ = 0;
  // The fade is linear in decibels. Going from 0 to -20 dB in 2 s, after 0.5 s there are 1.5 s
  // left, u is 0.25 and the volume is -5 dB. The last step assigns the target itself, so no
  // rounding error remains.
  float u = 1.f - transitionLeft_ / transitionTime_;
  for (size_t i = 0; i < groups_.size(); ++i) {
    AudioMixerGroup& g = *groups_[i];
    float to = target_->volumes_[i];
    g.volumeDb_ = transitionLeft_ <= 0 ? to : g.fromDb_ + (to - g.fromDb_) * u;
  }
}

namespace {

struct MixerRegistry {
  std::string root;
  bool loaded = false;
  nlohmann::json file;  // a copy: the resource cache may be cleared under us
  std::map<std::string, AudioMixerPtr> mixers;
  // Goes up whenever the loaded mixers are dropped, so code that keeps a group pointer can compare
  // numbers and look it up again.
  unsigned generation = 1;
};

MixerRegistry& Registry() {
  static MixerRegistry r;
  return r;
}

MixerRegistry& CurrentRegistry() {
  MixerRegistry& r = Registry();
  Engine* e = Engine::Current();
  std::string root = e ? e->resourcesDir() : std::string(NL_RESOURCES_DIR);
  // The first load leaves the generation alone; only a changed folder drops mixers here.
  if (r.loaded && r.root != root) {
    r.mixers.clear();
    r.loaded = false;
    ++r.generation;
  }
  if (!r.loaded) {
    r.root = root;
    r.loaded = true;
    const nlohmann::json* file = Resources::LoadJson("audio/mixer");
    // A file that cannot be loaded counts as an empty object, so each mixer asked for is then
    // reported as missing.
    r.file = file ? *file : nlohmann::json::object();
    if (!r.file.is_object()) {
      LogLine(LogLevel::Error, "audio/mixer.json: expected an object of mixers by name");
      r.file = nlohmann::json::object();
    }
  }
  return r;
}

}  // namespace

AudioMixerPtr AudioMixers::Load(const std::string& name) {
  MixerRegistry& r = CurrentRegistry();
  if (auto it = r.mixers.find(name); it != r.mixers.end()) return it->second;
  AudioMixerPtr m;
  if (r.file.contains(name)) {
    m = AudioMixer::FromJson(name, r.file[name], "audio/mixer.json");
  } else {
    LogLine(LogLevel::Error, "audio mixer \"", name, "\" is not in audio/mixer.json");
  }
  // A missing or broken mixer is remembered as null so it is reported once.
  r.mixers[name] = m;
  return m;
}

// "Music" means that group in the main mixer, "UI/Click" the group "Click" in mixer "UI". Only the
// first slash splits, so "A/B/C" asks mixer "A" for "B/C". The mixer owns the returned group;
// owner gives the caller a reference to keep it alive, and is left untouched on failure.
AudioMixerGroup* AudioMixers::FindGroup(const std::string& path, AudioMixerPtr* owner) {
  if (path.empty()) return nullptr;
  std::string mixerName = kMainMixer, group = path;
  if (auto slash = path.find('/'); slash != std::string::npos) {
    mixerName = path.substr(0, slash);
    group = path.substr(slash + 1);
  }
  AudioMixerPtr m = Load(mixerName);
  if (!m) return nullptr;
  AudioMixerGroup* g = m->FindGroup(group);
  if (!g) {
    LogLine(LogLevel::Error, "audio mixer \"", mixerName, "\" has no group \"", group, "\"");
    return nullptr;
  }
  if (owner) *owner = m;
  return g;
}

void AudioMixers::UpdateAll(float dt) {
  // Goes straight to the registry, so advancing the fades never loads the file. Names that failed
  // to load are stored as null and skipped.
  for (auto& [name, m] : Registry().mixers)
    if (m) m->Update(dt);
}

// The file is read again at the next Load. A mixer still held elsewhere survives but is no longer
// advanced by UpdateAll.
void AudioMixers::Reset() {
  MixerRegistry& r = Registry();
  r.mixers.clear();
  r.loaded = false;
  r.file = nlohmann::json::object();
  ++r.generation;
}

unsigned AudioMixers::generation() {
  return Registry().generation;
}

namespace fields {

// Null and "" clear the field, while on an error v keeps its old value. Load logs a broken mixer
// only once, but the field error is raised for each field that names it.
template <>
void Read<AudioMixerPtr>(const json& j, AudioMixerPtr& v, FieldContext& c, const std::string& f) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) {
    c.Error(f, "expected the name of an audio mixer");
    return;
  }
  AudioMixerPtr m = AudioMixers::Load(j.get<std::string>());
  if (!m) {
    c.Error(f, "no usable audio mixer named \"" + j.get<std::string>() + "\"");
    return;
  }
  v = std::move(m);
}

// Stores only the name, so reading it back yields the registry's mixer of that name, with whatever
// volumes it has then.
template <>
json Write<AudioMixerPtr>(const AudioMixerPtr& v, FieldContext&) {
  return v ? json(v->name()) : json(nullptr);
}

}  // namespace fields

}  // namespace platform
