/*
 * Converts JSON values into field values and back, checking type and range on the way in. The Read
 * overloads assign to the caller's variable only after the value has passed its checks, so
 * rejected content leaves the previous value standing while the FieldContext counts and logs the
 * problem. Object references take two steps: ResolveRef queues a closure in the context's deferred
 * list, and whoever owns the context has to run that list once the object tree exists. WriteRef
 * stores targets it cannot express as a path in the context's externals list, and ResolveRef
 * indexes that same list, so a copy must carry it from writing to reading.
 */
#include "platform/core/Fields.h"

#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace platform {

// Builds the prefix of an error line. With a component the field is joined by a dot, as in
// "a.json: Root/Child Mover.speed"; without one it follows a space, as in "a.json: Root/Child
// speed".
std::string FieldContext::Where(const std::string& field) const {
  std::string w = file.empty() ? std::string("<memory>") : file;
  w += ": ";
  w += objectPath.empty() ? std::string("<root>") : objectPath;
  if (!component.empty()) w += " " + component;
  if (!field.empty()) w += (component.empty() ? " " : ".") + field;
  return w;
}

void FieldContext::Error(const std::string& field, const std::string& what) {
  Fault(field, what + "; keeping the default");
}

void FieldContext::Omit(const std::string& field, const std::string& what) {
  Fault(field, what + "; left out");
}

void FieldContext::Fault(const std::string& field, const std::string& what) {
  // The ranged overload in FieldReader compares this counter before and after a read to learn
  // whether the value was refused, so a refusal that did not raise it would be taken for a good
  // value.
  ++errors;
  lines.push_back(Where(field) + ": " + what);
  Log::Error(lines.back());
}

GameObject* FindByPath(GameObject* root, std::string_view path) {
  // A null root or an unmatched path gives null, so callers have to test the result.
  if (!root) return nullptr;
  if (path.empty() || path == ".") return root;
  Transform* t = root->transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}

// Climbs from go through its parents until it meets root, then joins the collected names in
// reverse, since they were gathered from the leaf up. The root's own name is left out: for a
// grandchild "B" under "A" the result is "A/B", and for root itself it is empty with a true
// return. When root is not an ancestor, or either pointer is null, it returns false and leaves out
// untouched.
bool RelativePath(const GameObject* root, const GameObject* go, std::string& out) {
  std::vector<const GameObject*> chain;
  for (const GameObject* g = go; g; g = g->parentObject()) {
    if (g == root) {
      out.clear();
      for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->name;
      }
      return true;
    }
    chain.push_back(g);
  }
  return false;
}

namespace fields {

bool ReadNumber(const json& j, double& out, bool integral, FieldContext& c, const std::string& f) {
  if (!j.is_number()) {
    c.Error(f, std::string("expected a number, found ") + j.type_name());
    return false;
  }
  double d = j.get<double>();
  // Infinity and NaN are stopped here so that the range comparisons in the callers work on
  // ordinary numbers.
  if (!std::isfinite(d)) {
    c.Error(f, "expected a finite number");
    return false;
  }
  // 3.0 passes as a whole number and 3.5 does not.
  if (integral && d != std::floor(d)) {
    c.Error(f, "expected a whole number");
    return false;
  }
  out = d;
  return true;
}

bool ReadInteger(const json& j, long long lo, long long hi, long long& out, FieldContext& c,
                 const std::string& f) {
  auto refuse = [&] {
    c.Error(f, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                   " expected, found " + j.dump());
    return false;
  };
  // This test has to come before is_number_integer, which is also true for unsigned values.
  // Reading a value above the signed maximum as long long would turn it negative and slip it past
  // the upper bound.
  if (j.is_number_unsigned()) {
    unsigned long long u = j.get<unsigned long long>();
    // A negative hi is tested first because its cast to unsigned would become a huge limit that
    // lets everything through.
    if (hi < 0 || u > static_cast<unsigned long long>(hi)) return refuse();
    if (static_cast<long long>(u) < lo) return refuse();
    out = static_cast<long long>(u);
    return true;
  }
  if (j.is_number_integer()) {
    long long s = j.get<long long>();
    if (s < lo || s > hi) return refuse();
    out = s;
    return true;
  }
  double d;
  if (!ReadNumber(j, d, true, c, f)) return false;
  // Compare as doubles before converting: a cast of an out-of-range double is undefined.
  if (d < static_cast<double>(lo) || d > static_cast<double>(hi) || d >= 9223372036854775808.0)
    return refuse();
  out = static_cast<long long>(d);
  // Large bounds lose precision as doubles, so the exact comparison is repeated on the converted
  // integer. The explicit 2^63 limit above is needed for the same reason: the largest long long
  // rounds up to 2^63 as a double, and 2^63 itself would otherwise pass.
  if (out < lo || out > hi) return refuse();
  return true;
}

bool ReadUnsigned(const json& j, unsigned long long hi, unsigned long long& out, FieldContext& c,
                  const std::string& f) {
  auto refuse = [&] {
    c.Error(f, "a whole number from 0 to " + std::to_string(hi) + " expected, found " + j.dump());
    return false;
  };
  if (j.is_number_unsigned()) {
    unsigned long long u = j.get<unsigned long long>();
    if (u > hi) return refuse();
    out = u;
    return true;
  }
  if (j.is_number_integer()) return refuse();  // negative
  double d;
  if (!ReadNumber(j, d, true, c, f)) return false;
  // The largest 64-bit hi rounds up to 2^64 as a double, so comparing with hi alone would let 2^64
  // reach the cast, where it does not fit.
  if (d < 0 || d >= 18446744073709551616.0 || d > static_cast<double>(hi)) return refuse();
  out = static_cast<unsigned long long>(d);
  if (out > hi) return refuse();
  return true;
}

bool ReadFloat(const json& j, float& out, FieldContext& c, const std::string& f) {
  double d;
  if (!ReadNumber(j, d, false, c, f)) return false;
  if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
    c.Error(f, "the number " + j.dump() + " is too large");
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

// The position in names is the enumerator's value, so the list has to follow the enum from zero
// without gaps: with {"Off", "On"}, "On" yields 1. Matching is exact, including case. The caller
// must already know that j is a string, because get throws on other types.
bool ReadEnumName(const json& j, std::span<const char* const> names, int& out, FieldContext& c,
                  const std::string& f) {
  std::string s = j.get<std::string>();
  for (size_t i = 0; i < names.size(); ++i)
    if (s == names[i]) {
      out = static_cast<int>(i);
      return true;
    }
  c.Error(f, "unknown value '" + s + "'");
  return false;
}

void Read(const json& j, bool& v, FieldContext& c, const std::string& f) {
  if (j.is_boolean()) {
    v = j.get<bool>();
  } else if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1)) {
    v = j.get<long long>() == 1;
  } else {
    c.Error(f, std::string("expected true or false, found ") + j.type_name());
  }
}

void Read(const json& j, std::string& v, FieldContext& c, const std::string& f) {
  if (j.is_string()) {
    v = j.get<std::string>();
  } else {
    c.Error(f, std::string("expected a text, found ") + j.type_name());
  }
}

namespace {
// Tests silently, unlike ReadFloat, so that list and curve readers can log one error of their own
// for the whole value.
bool FitsFloat(const json& j) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}

template <int N>
bool ReadFloats(const json& j, float (&out)[N], int minCount, FieldContext& c, const std::string& f) {
  if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > N) {
    c.Error(f, "expected a list of " + std::to_string(minCount) +
                   (minCount == N ? "" : "-" + std::to_string(N)) + " numbers");
    return false;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!FitsFloat(j[i])) {
      c.Error(f, "expected a list of numbers that fit a float, found " + j[i].dump() + " at " +
                     std::to_string(i));
      return false;
    }
    out[i] = j[i].get<float>();
  }
  return true;
}
}  // namespace

void Read(const json& j, Vector2& v, FieldContext& c, const std::string& f) {
  float a[2];
  if (ReadFloats<2>(j, a, 2, c, f)) v = {a[0], a[1]};
}
void Read(const json& j, Vector3& v, FieldContext& c, const std::string& f) {
  float a[3];
  if (ReadFloats<3>(j, a, 3, c, f)) v = {a[0], a[1], a[2]};
}
void Read(const json& j, Vector4& v, FieldContext& c, const std::string& f) {
  float a[4];
  if (ReadFloats<4>(j, a, 4, c, f)) v = {a[0], a[1], a[2], a[3]};
}
void Read(const json& j, Quaternion& v, FieldContext& c, const std::string& f) {
  float a[4] = {0, 0, 0, 0};
  if (!ReadFloats<4>(j, a, 3, c, f)) return;
  // Three numbers are taken as Euler angles, four as a quaternion.
  if (j.size() == 3) {
    v = math::Euler(a[0], a[1], a[2]);
  } else {
    // The constructor takes w first while the JSON keeps it last, matching what Write emits.
    Quaternion q(a[3], a[0], a[1], a[2]);  // [x, y, z, w]
    float len = glm::length(q);
    // Dividing by a length near zero would give infinities or NaN. Other lengths are normalised,
    // so [0, 0, 0, 2] becomes [0, 0, 0, 1].
    if (len < 1e-6f) {
      c.Error(f, "a rotation of zero length");
      return;
    }
    v = q / len;
  }
}

void Read(const json& j, Color& v, FieldContext& c, const std::string& f) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    // Length and digits are both checked before std::stoi runs, since it throws when it finds no
    // digits. "#FF8000" gives red 1, green 128/255, blue 0 and, with no fourth pair, alpha 1.
    if ((s.size() != 6 && s.size() != 8) ||
        s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
      c.Error(f, "expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\"");
      return;
    }
    auto byte = [&](size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.f; };
    v = {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.f};
    return;
  }
  float a[4] = {1, 1, 1, 1};
  if (ReadFloats<4>(j, a, 3, c, f)) v = {a[0], a[1], a[2], j.size() == 4 ? a[3] : 1.f};
}

void Read(const json& j, Prefab& v, FieldContext& c, const std::string& f) {
  std::string path;
  if (j.is_string()) {
    path = j.get<std::string>();
  } else if (j.is_object() && j.contains("$res") && j["$res"].is_string()) {
    path = j["$res"].get<std::string>();
    // A reference written out but naming nothing is a slip, not a choice: none is null.
    if (path.empty()) {
      c.Error(f, "{\"$res\": \"\"} names no template (write null for none)");
      return;
    }
  } else if (j.is_null()) {
    v.path.clear();
    return;
  } else {
    c.Error(f, "expected a template reference {\"$res\": \"Folder/Name\"}");
    return;
  }
  // An empty plain string skips this lookup and clears the reference, just as null does.
  if (!path.empty() && !Resources::Exists(path)) {
    c.Error(f, "template '" + path + "' does not exist");
    return;
  }
  v.path = path;
}

void Read(const json& j, AnimationCurve& v, FieldContext& c, const std::string& f) {
  // Both a bare list of keys and an object holding it under "keys" are accepted; the pointer lets
  // one loop serve both without copying.
  const json* keys = &j;
  if (j.is_object()) {
    if (!j.contains("keys")) {
      c.Error(f, "expected a curve {\"keys\": [...]}");
      return;
    }
    keys = &j["keys"];
  }
  if (!keys->is_array()) {
    c.Error(f, "expected a list of keys");
    return;
  }
  // Keys gather here first, so one bad key leaves the whole previous curve in place. Tangents that
  // are not given keep the defaults of Keyframe.
  std::vector<Keyframe> out;
  for (auto& k : *keys) {
    Keyframe kf;
    if (k.is_array() && k.size() >= 2 && k.size() <= 4) {
      bool ok = true;
      for (auto& e : k) ok = ok && FitsFloat(e);
      if (!ok) {
        c.Error(f, "a key must be [time, value, inTangent, outTangent]");
        return;
      }
      kf.time = k[0].get<float>();
      kf.value = k[1].get<float>();
      if (k.size() > 2) kf.inTangent = k[2].get<float>();
      if (k.size() > 3) kf.outTangent = k[3].get<float>();
    } else if (k.is_object() && k.contains("time") && k.contains("value") && FitsFloat(k["time"]) &&
               FitsFloat(k["value"]) && (!k.contains("inTangent") || FitsFloat(k["inTangent"])) &&
               (!k.contains("outTangent") || FitsFloat(k["outTangent"]))) {
      kf.time = k["time"].get<float>();
      kf.value = k["value"].get<float>();
      if (k.contains("inTangent")) kf.inTangent = k["inTangent"].get<float>();
      if (k.contains("outTangent")) kf.outTangent = k["outTangent"].get<float>();
    } else {
      c.Error(f, "a key must be [time, value, inTangent, outTangent]");
      return;
    }
    out.push_back(kf);
  }
  v.set_keys(std::move(out));
}

void Read(const json& j, json& v, FieldContext&, const std::string&) {
  v = j;
}

void ResolveRef(const json& j, FieldContext& c, const std::string& f,
                std::function<void(GameObject*, Object*)> assign) {
  if (j.is_null()) return;
  if (j.is_object() && j.contains("$ext") && j["$ext"].is_number_unsigned()) {
    size_t i = j["$ext"].get<size_t>();
    // External targets already exist, so they are assigned at once instead of being deferred.
    if (i < c.externals.size()) assign(nullptr, c.externals[i].get());
    return;
  }
  if (!j.is_object() || !j.contains("$ref") || !j["$ref"].is_string()) {
    c.Error(f, "expected a reference {\"$ref\": \"Child/Path\"}");
    return;
  }
  std::string path = j["$ref"].get<std::string>();
  // The location is fixed now, because the context's object and component may have changed by the
  // time the closure runs.
  std::string where = c.Where(f);
  FieldContext* ctx = &c;
  // The closure keeps a raw pointer to the context, and assign may point at the field being
  // filled, so both must stay at the same address until the deferred list has run.
  c.deferred.push_back([ctx, path, where, assign = std::move(assign)] {
    GameObject* go = nullptr;
    if (ctx->root) {
      go = FindByPath(ctx->root, path);
    } else {
      // Scene references start with a root object's name.
      std::string_view p = path;
      size_t slash = p.find('/');
      // "Level/Door/Handle" splits into the root name "Level" and the rest "Door/Handle"; with no
      // slash the whole text is the root name.
      std::string_view first = p.substr(0, slash);
      for (GameObject* r : ctx->roots)
        if (r && r->name == first) {
          go = slash == std::string_view::npos ? r : FindByPath(r, p.substr(slash + 1));
          // The search goes on when a matching root lacks the rest of the path, so a later root of
          // the same name can still supply it.
          if (go) break;
        }
    }
    if (!go) {
      ++ctx->errors;
      Log::Error(where + ": dangling reference '" + path + "'; keeping the default");
      return;
    }
    assign(go, nullptr);
  });
}

json Write(bool v, FieldContext&) {
  return v;
}
json Write(const std::string& v, FieldContext&) {
  return v;
}
json Write(const Vector2& v, FieldContext&) {
  return json::array({v.x, v.y});
}
json Write(const Vector3& v, FieldContext&) {
  return json::array({v.x, v.y, v.z});
}
json Write(const Vector4& v, FieldContext&) {
  return json::array({v.x, v.y, v.z, v.w});
}
json Write(const Quaternion& v, FieldContext&) {
  return json::array({v.x, v.y, v.z, v.w});
}
json Write(const Color& v, FieldContext&) {
  return json::array({v.r, v.g, v.b, v.a});
}
json Write(const Prefab& v, FieldContext&) {
  // Null reads back as no template, whereas an object with an empty "$res" would be refused.
  if (v.path.empty()) return nullptr;
  return json{{"$res", v.path}};
}
json Write(const AnimationCurve& v, FieldContext&) {
  json keys = json::array();
  for (auto& k : v.keys()) keys.push_back(json::array({k.time, k.value, k.inTangent, k.outTangent}));
  return json{{"keys", keys}};
}
json Write(const json& v, FieldContext&) {
  return v;
}

json WriteRef(const Object* target, const GameObject* targetObject, FieldContext& c) {
  std::string path;
  if (c.root && targetObject && RelativePath(c.root, targetObject, path)) return json{{"$ref", path}};
  // Each call appends an entry, even for a target already listed, and the index written is that of
  // the new entry: the first is 0.
  c.externals.emplace_back(const_cast<Object*>(target));
  return json{{"$ext", c.externals.size() - 1}};
}

}  // namespace fields
}  // namespace platform
