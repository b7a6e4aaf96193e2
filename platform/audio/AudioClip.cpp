/*
 * Makes clips from raw samples or JSON descriptors and finds them by name. A lookup first makes
 * sure the index matches the resources folder in use, then tries the clips already made from
 * tables, then the table descriptors, and last the clips built by code. A clip found in a table is
 * only measured at that point; its samples are filled in by Render when data() is first called.
 * All lookups share one static set of tables.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "platform/audio/ClipSynth.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

namespace platform {

namespace {
// Declared ahead because Create needs it, while the tables it writes to are defined further down.
void RememberMade(const AudioClipPtr& clip);
}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> interleaved)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), data_(std::move(interleaved)) {
  // Counts whole frames: 10 values in 2 channels make 5. A channel count of zero gives an empty
  // clip instead of a division by zero.
  samples_ = channels_ > 0 ? static_cast<int>(data_.size() / static_cast<size_t>(channels_)) : 0;
}

AudioClipPtr AudioClip::Create(std::string name, int channels, int frequency,
                               std::vector<float> interleaved) {
  if (channels != 1 && channels != 2) {
    LogLine(LogLevel::Error, "audio clip \"", name, "\": ", channels,
            " channels (only 1 or 2 are supported)");
    return nullptr;
  }
  if (frequency < 1000 || frequency > 192000) {
    LogLine(LogLevel::Error, "audio clip \"", name, "\": sample rate ", frequency, " Hz is not supported");
    return nullptr;
  }
  if (interleaved.size() % static_cast<size_t>(channels) != 0) {
    LogLine(LogLevel::Error, "audio clip \"", name, "\": ", interleaved.size(), " samples do not fill ",
            channels, " channels evenly");
    return nullptr;
  }
  // NaN and infinite samples become silence, so one bad value cannot spread through Peak, Rms or a
  // mix.
  for (float& v : interleaved)
    if (!std::isfinite(v)) v = 0.f;
  auto clip = std::make_shared<AudioClip>(name, channels, frequency, std::move(interleaved));
  // Registers the clip by name for later lookups. Clips from Synthesize are not registered, so
  // only their holder can reach them.
  RememberMade(clip);
  return clip;
}

AudioClipPtr AudioClip::Synthesize(const nlohmann::json& descriptor, const std::string& name) {
  synth::Output out;
  if (!synth::Render(descriptor, name, kDefaultFrequency, out)) {
    LogLine(LogLevel::Error, "audio clip \"", name, "\" could not be synthesised");
    return nullptr;
  }
  return std::make_shared<AudioClip>(name, out.channels, kDefaultFrequency, std::move(out.samples));
}

AudioClip::AudioClip(std::string name, int channels, int frequency, int samples,
                     std::shared_ptr<const nlohmann::json> descriptor)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      samples_(samples),
      descriptor_(std::move(descriptor)) {}

AudioClipPtr AudioClip::Describe(const nlohmann::json& descriptor, const std::string& name) {
  synth::Output shape;
  // The Measure pass yields only the shape. The upper bound matters because frames is narrowed to
  // the int samples_ below.
  if (!synth::Render(descriptor, name, kDefaultFrequency, shape, synth::Pass::Measure) || shape.frames <= 0 ||
      shape.frames > std::numeric_limits<int>::max()) {
    LogLine(LogLevel::Error, "audio clip \"", name, "\" could not be synthesised");
    return nullptr;
  }
  // The clip takes its own copy of the descriptor, so it can still render after the index it came
  // from has been cleared.
  return std::make_shared<AudioClip>(name, shape.channels, kDefaultFrequency, static_cast<int>(shape.frames),
                                     std::make_shared<const nlohmann::json>(descriptor));
}

void AudioClip::Render() const {
  synth::Output out;
  // Length and channels were already given out from the measured shape, so the rendered size has
  // to match them exactly: 100 stereo frames need 200 values.
  const size_t want = static_cast<size_t>(samples_) * static_cast<size_t>(channels_);
  if (!synth::Render(*descriptor_, name_, frequency_, out, synth::Pass::Render) ||
      out.channels != channels_ || out.samples.size() != want) {
    // Cannot happen for a descriptor that measured well; the clip keeps its promised length.
    LogLine(LogLevel::Error, "audio clip \"", name_,
            "\" rendered differently from its description; silenced");
    out.samples.assign(want, 0.f);
  }
  data_ = std::move(out.samples);
}

float AudioClip::Peak() const {
  float p = 0;
  for (float v : data()) p = std::max(p, std::abs(v));
  return p;
}

// Root of the mean square over all channels together, so samples 0.5 and -0.5 give 0.5. The sum is
// kept in double because a long clip adds up very many small squares.
float AudioClip::Rms() const {
  const std::vector<float>& d = data();
  if (d.empty()) return 0;
  double s = 0;
  for (float v : d) s += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(s / static_cast<double>(d.size())));
}

namespace {

struct ClipTables {
  std::string root;  // resources folder the index was read from
  bool indexed = false;
  struct Entry {
    std::string file;
    nlohmann::json descriptor;
  };
  std::map<std::string, Entry> index;
  // Holds strong references, so a clip from a table stays loaded until the index is rebuilt or the
  // cache is cleared.
  std::map<std::string, AudioClipPtr> rendered;
  // Clips made by code (Create), so a clip field naming one survives cloning an object.
  std::map<std::string, std::weak_ptr<AudioClip>> made;
};

ClipTables& Tables() {
  static ClipTables t;
  return t;
}

// A later clip of the same name replaces the earlier one here. The weak pointer leaves the
// lifetime to whoever holds the clip.
void RememberMade(const AudioClipPtr& clip) {
  Tables().made[clip->name()] = clip;
}

// Uses the running engine's folder when it has one, else the folder set at build time, so clips
// also load without an engine.
std::string ResourcesRoot() {
  Engine* e = Engine::Current();
  if (e && !e->resourcesDir().empty()) return e->resourcesDir();
  return NL_RESOURCES_DIR;
}

// Clips from the old tables go together with the index, since the same name may have another
// descriptor now. Clips made by code stay, as they do not depend on the folder.
void BuildIndex(ClipTables& t) {
  namespace fs = std::filesystem;
  t.index.clear();
  t.rendered.clear();
  // Set before reading, so a folder without usable tables is scanned and reported once, not on
  // each lookup.
  t.indexed = true;
  // The platform's own clips and the game's sound tables.
  std::vector<fs::path> files;
  std::error_code ec;
  for (const char* folder : {"clips", "game"}) {
    fs::path dir = fs::path(t.root) / "audio" / folder;
    if (!fs::is_directory(dir, ec)) continue;
    std::vector<fs::path> found;
    for (const auto& de : fs::directory_iterator(dir, ec))
      if (de.is_regular_file(ec) && de.path().extension() == ".json") found.push_back(de.path());
    // Directory order is unspecified; sorting makes the winner of a duplicate name the same on
    // every machine. As "clips" is read before "game", the platform's clip wins over a game clip
    // of that name.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  if (files.empty()) LogLine(LogLevel::Warning, "audio: no clip tables under ", t.root, "/audio");
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    nlohmann::json table;
    std::string why;
    std::string rel = "audio/" + f.parent_path().filename().string() + "/" + f.filename().string();
    if (!ParseJsonText(ss.str(), table, why)) {
      LogLine(LogLevel::Error, "audio clip table ", rel, ": ", why, "; skipped");
      continue;
    }
    if (!table.is_object()) {
      LogLine(LogLevel::Error, "audio clip table ", rel, ": not a JSON object of clips by name; skipped");
      continue;
    }
    for (auto it = table.begin(); it != table.end(); ++it) {
      // try_emplace leaves an existing entry alone, and pos then points at it, which supplies the
      // first file's name for the message.
      auto [pos, inserted] = t.index.try_emplace(it.key(), ClipTables::Entry{rel, it.value()});
      if (!inserted)
        LogLine(LogLevel::Error, "audio clip \"", it.key(), "\" is described in both ", pos->second.file,
                " and ", rel, "; the first is used");
    }
  }
}

ClipTables& Current() {
  ClipTables& t = Tables();
  std::string root = ResourcesRoot();
  // A change of resources folder, such as another engine starting, invalidates the index just as
  // ClearCache does.
  if (!t.indexed || t.root != root) {
    t.root = root;
    BuildIndex(t);
  }
  return t;
}

// A table entry hides a code-made clip of the same name, because the made clips are consulted only
// when the index has no such name. That holds even if the entry fails to describe and yields null.
AudioClipPtr Get(const std::string& name, bool logMissing) {
  ClipTables& t = Current();
  if (auto it = t.rendered.find(name); it != t.rendered.end()) return it->second;
  auto it = t.index.find(name);
  if (it == t.index.end()) {
    if (auto made = t.made.find(name); made != t.made.end()) {
      if (AudioClipPtr clip = made->second.lock()) return clip;
      // The last owner has let go of the clip, so the stale entry is removed and the name counts
      // as missing.
      t.made.erase(made);
    }
    if (logMissing)
      LogLine(LogLevel::Error, "audio clip \"", name,
              "\" is not described in audio/clips/*.json or audio/game/*.json");
    return nullptr;
  }
  AudioClipPtr clip = AudioClip::Describe(it->second.descriptor, name);
  // A clip that failed to render is remembered too, so its errors are logged once.
  t.rendered[name] = clip;
  return clip;
}

}  // namespace

AudioClipPtr AudioClips::Load(const std::string& name) {
  return Get(name, true);
}
AudioClipPtr AudioClips::Find(const std::string& name) {
  return Get(name, false);
}

bool AudioClips::Exists(const std::string& name) {
  // Looks at the tables only: true for a described clip that cannot be synthesised, false for one
  // made by Create even though Find returns it.
  return Current().index.count(name) != 0;
}

std::vector<std::string> AudioClips::Names() {
  std::vector<std::string> out;
  for (const auto& [name, entry] : Current().index) out.push_back(name);
  return out;
}

// Clips still held elsewhere live on, but code-made ones can no longer be found by name
// afterwards.
void AudioClips::ClearCache() {
  ClipTables& t = Tables();
  t.indexed = false;
  t.index.clear();
  t.rendered.clear();
  t.made.clear();
}

namespace fields {

// Null and "" both clear the field. On an error v keeps the value it had.
template <>
void Read<AudioClipPtr>(const json& j, AudioClipPtr& v, FieldContext& c, const std::string& f) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) {
    c.Error(f, "expected the name of an audio clip");
    return;
  }
  const std::string name = j.get<std::string>();
  if (name.empty()) {
    v = nullptr;
    return;
  }
  AudioClipPtr clip = AudioClips::Find(name);
  if (!clip) {
    // Find returns null for both faults; Exists tells a broken descriptor from an unknown name.
    c.Error(f, AudioClips::Exists(name) ? "audio clip \"" + name + "\" could not be synthesised"
                                        : "no audio clip named \"" + name + "\"");
    return;
  }
  v = std::move(clip);
}

// Only the name is stored, so reading a code-made clip back works only while that clip is alive
// and registered.
template <>
json Write<AudioClipPtr>(const AudioClipPtr& v, FieldContext&) {
  return v ? json(v->name()) : json(nullptr);
}

}  // namespace fields

}  // namespace platform
