/*
 * Turns a JSON description of parameters, layers, states, curves and transitions into a
 * controller, and keeps the results in a process-wide cache. Load finds the file and consults the
 * cache, FromJson builds the controller through a temporary Parser, and the lookups and curve
 * sampling below work on the finished data. Names are resolved to vector indexes while parsing, so
 * parameters are read before layers, and a layer's states before its default state and
 * transitions. A bad item is logged, counted and then dropped or given a fallback, and parsing
 * goes on with the rest. Callers get the controller as shared and const.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace platform {

using nlohmann::json;

// 32-bit FNV-1a over the bytes of the text. Empty text gives 0, so a state without a tag has
// tagHash 0. The result can be negative, since the unsigned hash is cast to int.
int AnimatorHash(std::string_view s) {
  if (s.empty()) return 0;
  uint32_t h = 2166136261u;
  // Reading the bytes as unsigned char keeps those above 127 from being sign-extended, which would
  // change the hash between platforms.
  for (unsigned char c : s) {
    h ^= c;
    // The unsigned product wraps modulo 2^32; the hash relies on this.
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// Linear interpolation between the two keys around clipTime, with the end values held outside the
// keyed range. The keys must be sorted by time, which ParseCurve sees to. A curve without keys
// gives zero.
Vector3 TransformCurve::Sample(float clipTime) const {
  if (keys.empty()) return {0, 0, 0};
  if (clipTime <= keys.front().time) return keys.front().value;
  if (clipTime >= keys.back().time) return keys.back().value;
  // Finds the first key later than clipTime. The two early returns above mean it is neither the
  // first key nor the end, so the key before it exists. Among keys with equal times the last one
  // becomes a, so such keys make a step.
  auto it =
      std::upper_bound(keys.begin(), keys.end(), clipTime, [](float t, const Key& k) { return t < k.time; });
  const Key& b = *it;
  const Key& a = *(it - 1);
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  // With a key of value 0 at 1 s and one of value 10 at 3 s, clipTime 1.5 gives 0 + 10 * (0.5 / 2)
  // = 2.5.
  return a.value + (b.value - a.value) * ((clipTime - a.time) / span);
}

// Returns the position in states, or -1. Transitions and the default state hold such positions, so
// states must not be reordered once these are resolved.
int AnimatorLayer::FindState(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

// Accepts the hash of either "State" or "Layer.State". If two states share a hash, the earlier one
// is returned.
int AnimatorLayer::FindStateByHash(int hash) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].shortNameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
  return -1;
}

// Returns the position in parameters_, or -1. Conditions and speed parameters store this position,
// so the order of the list has to stay fixed.
int AnimatorController::FindParameter(std::string_view n) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == n) return static_cast<int>(i);
  return -1;
}

// --- parsing ---

class AnimatorController::Parser {
 public:
  Parser(AnimatorController& c) : c_(c) {}

  // Logs and counts only; it doesn't stop the parse. Callers decide whether to drop the item or go
  // on with a fallback, and many write "return Error(...)" to do the former.
  void Error(const std::string& where, const std::string& what) {
    ++c_.errors_;
    LogLine(LogLevel::Error, "animator controller ", c_.name_, ": ", where, ": ", what);
  }

  // Writes out only when it returns true, so a value set beforehand acts as the default when the
  // key is absent or of the wrong type. An absent key is an error only if required.
  bool Str(const json& j, const char* key, std::string& out, const std::string& where, bool required) {
    auto it = j.find(key);
    if (it == j.end()) {
      if (required) Error(where, std::string("missing \"") + key + "\"");
      return false;
    }
    if (!it->is_string()) {
      Error(where, std::string("\"") + key + "\" must be text");
      return false;
    }
    out = it->get<std::string>();
    return true;
  }
  // False covers both an absent key, which is silent, and a wrong value, which is logged; out is
  // untouched in either case. Callers therefore range-check only after a true result.
  bool Num(const json& j, const char* key, float& out, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
      Error(where, std::string("\"") + key + "\" must be a number");
      return false;
    }
    out = it->get<float>();
    return true;
  }
  bool Bool(const json& j, const char* key, bool& out, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_boolean()) {
      Error(where, std::string("\"") + key + "\" must be true or false");
      return false;
    }
    out = it->get<bool>();
    return true;
  }
  // Returns a pointer into j, so j must outlive its use. Null means absent or not a list; only the
  // second is logged.
  const json* List(const json& j, const char* key, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return nullptr;
    if (!it->is_array()) {
      Error(where, std::string("\"") + key + "\" must be a list");
      return nullptr;
    }
    return &*it;
  }

  void Parse(const json& j) {
    if (!j.is_object()) {
      Error("file", "expected an object with \"parameters\" and \"layers\"");
      return;
    }
    // Parameters come first because speedParameter and conditions look them up by name; read
    // later, those lookups would fail.
    if (const json* ps = List(j, "parameters", "parameters")) {
      for (size_t i = 0; i < ps->size(); ++i)
        ParseParameter((*ps)[i], "parameters[" + std::to_string(i) + "]");
    }
    const json* ls = List(j, "layers", "layers");
    if (!ls) {
      // List has already reported a "layers" of the wrong type, so only an absent one is reported
      // here.
      if (!j.contains("layers")) Error("file", "no \"layers\"");
      return;
    }
    for (size_t i = 0; i < ls->size(); ++i) ParseLayer((*ls)[i], "layers[" + std::to_string(i) + "]");
  }

  void ParseParameter(const json& p, const std::string& where) {
    if (!p.is_object()) return Error(where, "expected an object");
    AnimatorParameter out;
    if (!Str(p, "name", out.name, where, true)) return;
    if (out.name.empty()) return Error(where, "empty name");
    // The first parameter of a name wins; later ones are dropped.
    if (c_.FindParameter(out.name) >= 0) return Error(where, "a second parameter named \"" + out.name + "\"");
    std::string type;
    if (!Str(p, "type", type, where + " \"" + out.name + "\"", true)) return;
    auto d = p.find("default");
    std::string w = where + " \"" + out.name + "\"";
    if (type == "float") {
      out.type = AnimatorParameterType::Float;
      Num(p, "default", out.defaultFloat, w);
    } else if (type == "int") {
      out.type = AnimatorParameterType::Int;
      if (d != p.end()) {
        // Whole numbers within the int range are taken. 2.0 is refused, because the JSON library
        // holds it as a floating-point number. A refused default still leaves the parameter in
        // place with its initial value.
        if (d->is_number_integer() && d->get<long long>() >= INT32_MIN && d->get<long long>() <= INT32_MAX) {
          out.defaultInt = d->get<int>();
        } else {
          Error(w, "\"default\" must be a whole number");
        }
      }
    } else if (type == "bool") {
      out.type = AnimatorParameterType::Bool;
      Bool(p, "default", out.defaultBool, w);
    } else if (type == "trigger") {
      out.type = AnimatorParameterType::Trigger;
      if (d != p.end()) Error(w, "a trigger has no default");
    } else {
      // Unlike a bad default, an unknown type drops the parameter, so conditions naming it fail as
      // well.
      return Error(w, "unknown type \"" + type + "\" (float, int, bool or trigger)");
    }
    c_.parameters_.push_back(std::move(out));
  }

  // Finds or adds the index of a path and property pair, shared by all layers and states. If "Arm"
  // position gets 0 and "Arm" rotation 1, a later state's "Arm" position gets 0 again.
  int Binding(const std::string& path, AnimatedProperty prop) {
    for (size_t i = 0; i < c_.bindings_.size(); ++i)
      if (c_.bindings_[i].path == path && c_.bindings_[i].property == prop) return static_cast<int>(i);
    c_.bindings_.push_back({path, prop});
    return static_cast<int>(c_.bindings_.size() - 1);
  }

  void ParseLayer(const json& l, const std::string& where) {
    if (!l.is_object()) return Error(where, "expected an object");
    AnimatorLayer layer;
    if (!Str(l, "name", layer.name, where, true)) return;
    for (const auto& other : c_.layers_)
      if (other.name == layer.name) return Error(where, "a second layer named \"" + layer.name + "\"");
    std::string w = "layer \"" + layer.name + "\"";
    // An out-of-range weight is reported but the layer is kept: 1.5 becomes 1 and -0.2 becomes 0.
    if (Num(l, "weight", layer.defaultWeight, w) && (layer.defaultWeight < 0 || layer.defaultWeight > 1)) {
      Error(w, "\"weight\" must be 0 to 1");
      layer.defaultWeight = std::clamp(layer.defaultWeight, 0.f, 1.f);
    }
    std::string blending;
    if (Str(l, "blending", blending, w, false)) {
      if (blending == "override") {
        layer.blending = AnimatorLayerBlending::Override;
      } else if (blending == "additive") {
        layer.blending = AnimatorLayerBlending::Additive;
      } else {
        Error(w, "unknown \"blending\" \"" + blending + "\" (override or additive)");
      }
    }
    if (const json* ss = List(l, "states", w)) {
      for (size_t i = 0; i < ss->size(); ++i)
        ParseState(layer, (*ss)[i], w + ": states[" + std::to_string(i) + "]");
    }
    // Layers after one left out move down: if the second of three has no usable state, the third
    // gets index 1. Log messages still give the position in the file.
    if (layer.states.empty()) return Error(w, "no states; layer left out");
    std::string def;
    // Has to follow the states, since the name is looked up among those that parsed successfully.
    if (Str(l, "defaultState", def, w, false)) {
      int s = layer.FindState(def);
      if (s < 0) {
        Error(w, "default state \"" + def + "\" is not a state of the layer; the first state is used");
      } else {
        layer.defaultState = s;
      }
    }
    if (const json* ts = List(l, "transitions", w)) {
      for (size_t i = 0; i < ts->size(); ++i)
        ParseTransition(layer, (*ts)[i], w + ": transitions[" + std::to_string(i) + "]");
    }
    // Collects each binding that some state of this layer animates, once and in order of first
    // use.
    for (const auto& s : layer.states)
      for (const auto& c : s.curves)
        if (std::find(layer.bindings.begin(), layer.bindings.end(), c.binding) == layer.bindings.end())
          layer.bindings.push_back(c.binding);
    c_.layers_.push_back(std::move(layer));
  }

  void ParseState(AnimatorLayer& layer, const json& s, const std::string& where) {
    if (!s.is_object()) return Error(where, "expected an object");
    AnimatorState st;
    if (!Str(s, "name", st.name, where, true)) return;
    // "Any State" is reserved: ParseTransition reads it as a source meaning every state, so a real
    // state of that name could not be told apart.
    if (st.name.empty() || st.name == "Any State")
      return Error(where, "\"" + st.name + "\" cannot name a state");
    if (layer.FindState(st.name) >= 0) return Error(where, "a second state named \"" + st.name + "\"");
    std::string w = "layer \"" + layer.name + "\": state \"" + st.name + "\"";
    Str(s, "tag", st.tag, w, false);
    // The clip is named after the state unless "clip" overrides it; Str leaves this value alone
    // when the key is absent.
    st.clip = st.name;
    Str(s, "clip", st.clip, w, false);
    if (Num(s, "length", st.length, w) && st.length <= 0) {
      Error(w, "\"length\" must be above 0; 1 s is used");
      st.length = 1;
    }
    Num(s, "speed", st.speed, w);
    Bool(s, "loop", st.loop, w);
    std::string sp;
    if (Str(s, "speedParameter", sp, w, false)) {
      int p = c_.FindParameter(sp);
      // The index is tested before it is used, and a parameter of another type is refused. The
      // state itself is kept, without a speed parameter.
      if (p < 0 || c_.parameters_[static_cast<size_t>(p)].type != AnimatorParameterType::Float) {
        Error(w, "\"speedParameter\" \"" + sp + "\" is not a float parameter; ignored");
      } else {
        st.speedParameter = p;
      }
    }
    st.shortNameHash = AnimatorHash(st.name);
    // State "Run" in layer "Base" hashes "Base.Run" here and "Run" above, so FindStateByHash can
    // match either form.
    st.fullPathHash = AnimatorHash(layer.name + "." + st.name);
    st.tagHash = AnimatorHash(st.tag);
    if (const json* cs = List(s, "curves", w)) {
      // A curve that fails is left out on its own; the state and its other curves remain.
      for (size_t i = 0; i < cs->size(); ++i)
        ParseCurve(st, (*cs)[i], w + ": curves[" + std::to_string(i) + "]");
    }
    layer.states.push_back(std::move(st));
  }

  // Needs exactly three numbers. On failure out may be partly written, so the caller must discard
  // it.
  bool Vec3(const json& v, Vector3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i) {
      if (!v[i].is_number() || !std::isfinite(v[i].get<double>())) return false;
      out[static_cast<int>(i)] = v[i].get<float>();
    }
    return true;
  }

  void ParseCurve(AnimatorState& st, const json& c, const std::string& where) {
    if (!c.is_object()) return Error(where, "expected an object");
    std::string path, prop;
    if (!Str(c, "path", path, where, true) || !Str(c, "property", prop, where, true)) return;
    if (path.empty() || path == ".") return Error(where, "a curve animates a child; the path is empty");
    AnimatedProperty p;
    if (prop == "position") {
      p = AnimatedProperty::Position;
    } else if (prop == "rotation") {
      p = AnimatedProperty::Rotation;
    } else if (prop == "scale") {
      p = AnimatedProperty::Scale;
    } else {
      return Error(where, "unknown property \"" + prop + "\" (position, rotation or scale)");
    }
    TransformCurve curve;
    const json* ks = List(c, "keys", where);
    if (!ks || ks->empty()) return Error(where, "a curve needs \"keys\"");
    for (size_t i = 0; i < ks->size(); ++i) {
      const json& k = (*ks)[i];
      TransformCurve::Key key;
      // For a key that isn't an object both iterators are set to end; the check below tests
      // is_object first and rejects it.
      auto t = k.is_object() ? k.find("time") : k.end();
      auto v = k.is_object() ? k.find("value") : k.end();
      if (!k.is_object() || t == k.end() || !t->is_number() || !std::isfinite(t->get<double>()) ||
          v == k.end() || !Vec3(*v, key.value))
        return Error(where + ": keys[" + std::to_string(i) + "]",
                     "expected {\"time\": seconds, \"value\": [x, y, z]}");
      key.time = t->get<float>();
      curve.keys.push_back(key);
    }
    // Sample's binary search needs ascending times. The stable sort keeps keys of equal time in
    // file order, so the author of the file controls which value a step goes from and to.
    std::stable_sort(
        curve.keys.begin(), curve.keys.end(),
        [](const TransformCurve::Key& a, const TransformCurve::Key& b) { return a.time < b.time; });
    // A state may animate a given path and property only once. Checking before Binding is called
    // means a rejected curve adds no unused binding.
    for (const auto& other : st.curves)
      if (c_.bindings_[static_cast<size_t>(other.binding)].path == path &&
          c_.bindings_[static_cast<size_t>(other.binding)].property == p)
        return Error(where, "a second " + prop + " curve for \"" + path + "\"");
    curve.binding = Binding(path, p);
    st.curves.push_back(std::move(curve));
  }

  void ParseTransition(AnimatorLayer& layer, const json& t, const std::string& where) {
    if (!t.is_object()) return Error(where, "expected an object");
    AnimatorTransition tr;
    std::string from, to;
    if (!Str(t, "from", from, where, true) || !Str(t, "to", to, where, true)) return;
    std::string w = where + " (" + from + " -> " + to + ")";
    if (from == "Any State") {
      // -1 marks a transition from any state; it is tested again below to choose the list that
      // receives the index.
      tr.from = -1;
    } else if ((tr.from = layer.FindState(from)) < 0) {
      return Error(w, "no state \"" + from + "\"");
    }
    if ((tr.to = layer.FindState(to)) < 0) return Error(w, "no state \"" + to + "\"");
    Bool(t, "hasExitTime", tr.hasExitTime, w);
    if (Num(t, "exitTime", tr.exitTime, w) && tr.exitTime < 0) {
      Error(w, "\"exitTime\" must not be negative; 1 is used");
      tr.exitTime = 1;
    }
    if (Num(t, "duration", tr.duration, w) && tr.duration < 0) {
      Error(w, "\"duration\" must not be negative; 0 is used");
      tr.duration = 0;
    }
    Bool(t, "canTransitionToSelf", tr.canTransitionToSelf, w);
    if (const json* cs = List(t, "conditions", w)) {
      for (size_t i = 0; i < cs->size(); ++i) {
        AnimatorCondition cond;
        // One bad condition drops the whole transition. Keeping the rest would let it fire on
        // fewer tests than the file asks for.
        if (!ParseCondition((*cs)[i], cond, w + ": conditions[" + std::to_string(i) + "]"))
          return Error(w, "transition left out");
        tr.conditions.push_back(cond);
      }
    }
    if (tr.conditions.empty() && !tr.hasExitTime)
      return Error(w, "no conditions and no exit time; it would fire at once every time. Left out");
    // Transitions live in one list per layer, while the any-state list and each state hold indexes
    // into it. Both are filled in file order. The transition must be pushed at the index taken
    // here, or those lists would point at the wrong entry.
    int index = static_cast<int>(layer.transitions.size());
    layer.transitions.push_back(tr);
    if (tr.from < 0) {
      layer.anyStateTransitions.push_back(index);
    } else {
      layer.states[static_cast<size_t>(tr.from)].transitions.push_back(index);
    }
  }

  bool ParseCondition(const json& c, AnimatorCondition& out, const std::string& where) {
    if (!c.is_object()) {
      Error(where, "expected an object");
      return false;
    }
    std::string param, mode;
    if (!Str(c, "parameter", param, where, true) || !Str(c, "mode", mode, where, true)) return false;
    out.parameter = c_.FindParameter(param);
    if (out.parameter < 0) {
      Error(where, "no parameter \"" + param + "\"");
      return false;
    }
    static const std::map<std::string, AnimatorConditionMode> kModes = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
    auto m = kModes.find(mode);
    if (m == kModes.end()) {
      Error(where, "unknown mode \"" + mode + "\"");
      return false;
    }
    out.mode = m->second;
    AnimatorParameterType type = c_.parameters_[static_cast<size_t>(out.parameter)].type;
    bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    bool modeIsFlag = out.mode == AnimatorConditionMode::If || out.mode == AnimatorConditionMode::IfNot;
    // Bool and trigger parameters take only If and IfNot; float and int parameters take only the
    // comparing modes. "Greater" on a bool is refused, and so is "If" on an int.
    if (flag != modeIsFlag) {
      Error(where, "mode \"" + mode + "\" does not fit parameter \"" + param + "\"");
      return false;
    }
    if (!modeIsFlag) {
      // Num is silent about an absent key, so a missing threshold is reported here. If and IfNot
      // never read one.
      if (!c.contains("threshold")) {
        Error(where, "mode \"" + mode + "\" needs a \"threshold\"");
        return false;
      }
      if (!Num(c, "threshold", out.threshold, where)) return false;
    }
    return true;
  }

 private:
  // Refers to the controller being filled, which must outlive the parser.
  AnimatorController& c_;
};

// Never returns null: malformed input gives a controller with whatever parsed, possibly no layers,
// and the problems are counted in errors_.
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const json& j,
                                                                       const std::string& name) {
  auto c = std::make_shared<AnimatorController>();
  c->name_ = name;
  Parser(*c).Parse(j);
  return c;
}

namespace {

// The controller cache: parsed controllers by file, shared by every animator using them.
struct ControllerCache {
  // Guards byFile; take it for every access to the map.
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const AnimatorController>> byFile;
  static ControllerCache& Instance() {
    // Built on first use, and C++ makes that initialisation thread-safe.
    static ControllerCache cache;
    return cache;
  }
};

}  // namespace

// "hero" becomes "anim/hero", while a name with a slash, such as "chars/hero", is used as it is.
std::string AnimatorController::ResourcePath(const std::string& name) {
  return name.find('/') == std::string::npos ? "anim/" + name : name;
}

// Returns null for an empty name, an invalid name or a file that can't be loaded. Invalid names
// are not cached, so they are logged on every call.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& name) {
  if (name.empty()) return nullptr;
  const std::string path = ResourcePath(name);
  const std::string file = Resources::FilePath(path);
  if (file.empty()) {
    LogLine(LogLevel::Error, "animator controller \"", name, "\": not a valid resource name");
    return nullptr;
  }
  ControllerCache& cache = ControllerCache::Instance();
  {
    std::lock_guard lock(cache.mutex);
    // The key is the file, so "hero" and "anim/hero" share one entry, and the controller keeps the
    // name it was first loaded under. The entry may be null after an earlier failed load.
    auto it = cache.byFile.find(file);
    if (it != cache.byFile.end()) return it->second;
  }
  // The lock is not held while loading and parsing. Two threads may thus both parse the same file;
  // the later one replaces the cache entry, and each caller still holds a complete controller.
  std::shared_ptr<const AnimatorController> result;
  if (const json* j = Resources::LoadJson(path)) {
    result = FromJson(*j, name);
  } else {
    LogLine(LogLevel::Error, "animator controller \"", name, "\": cannot load ", path, ".json");
  }
  std::lock_guard lock(cache.mutex);
  cache.byFile[file] = result;  // a missing one is remembered too, so it is reported once
  return result;
}

// Drops only the cache's own references, so animators keep the controllers they hold. Remembered
// failures go too, so the next Load tries those files again.
void AnimatorController::ClearCache() {
  ControllerCache& cache = ControllerCache::Instance();
  std::lock_guard lock(cache.mutex);
  cache.byFile.clear();
}

}  // namespace platform
