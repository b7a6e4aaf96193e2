#pragma once
// Reading and writing the fields of components and records from the JSON of templates and
// scenes. A type declares its fields once:
//
//   template <class V> void Fields(V& v) { v("testMode", testMode); v("speed", speed); }
//
// and the same declaration serves loading, validation, cloning and tests. Supported field
// types: bool, integers (within the type's range), floats (finite, within a float's range),
// strings, enums (a number from the lowest to the highest declared enumerator, or a name
// where EnumNames<E> is specialised), Vector2/3/4, Quaternion (Euler degrees [x,y,z] or [x,y,z,w]), Color
// ([r,g,b(,a)] or "#RRGGBB(AA)"), std::vector of any of these, nested records with Fields,
// Ref<T> to objects or components of the same tree ({"$ref": "Child/Path"}, "" for the
// root), Prefab ({"$res": "Folder/Name"}) and AnimationCurve.
// Bad content logs one error naming the file, the object, the component and the field, and
// the field keeps its default. A number declared with a range, v("length", length, 1.f, 1000.f),
// is brought into it, with an error naming the field.
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Curve.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace platform {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

// A reference to another template by resource path.
struct Prefab {
  std::string path;
  bool empty() const { return path.empty(); }
  bool operator==(const Prefab&) const = default;
};

// Specialise to read and write an enum by name: static std::span<const char* const> names().
template <class E>
struct EnumNames;

// Where the fields being read come from, for error lines and late references.
struct FieldContext {
  std::string file;        // resource path or file name
  std::string objectPath;  // "Root/Child"
  std::string component;   // type name
  GameObject* root = nullptr;
  std::vector<GameObject*> roots;               // scenes: references start at a root object's name
  bool scene = false;                           // building a scene: no single root
  std::vector<std::function<void()>> deferred;  // reference resolution after the tree is built
  std::vector<Ref<Object>> externals;           // cloning: references that leave the tree
  int errors = 0;
  std::vector<std::string> lines;  // every error line logged, for content checks to report
  void Error(const std::string& field, const std::string& what);  // "...; keeping the default"
  void Fault(const std::string& field, const std::string& what);  // "...: what", logged as given
  void Omit(const std::string& field, const std::string& what);   // "...; left out"
  std::string Where(const std::string& field) const;
};

class FieldReader;
class FieldWriter;

template <class T>
concept HasFields = requires(T& t, FieldReader& r) {
  t.Fields(r);
};

// Finds an object by a path relative to `root` ("" or "." is the root itself).
GameObject* FindByPath(GameObject* root, std::string_view path);
// Path of `go` relative to `root`, or nullopt-like empty+false when outside.
bool RelativePath(const GameObject* root, const GameObject* go, std::string& out);

namespace fields {

void Read(const json& j, bool& v, FieldContext& c, const std::string& f);
void Read(const json& j, std::string& v, FieldContext& c, const std::string& f);
void Read(const json& j, Vector2& v, FieldContext& c, const std::string& f);
void Read(const json& j, Vector3& v, FieldContext& c, const std::string& f);
void Read(const json& j, Vector4& v, FieldContext& c, const std::string& f);
void Read(const json& j, Quaternion& v, FieldContext& c, const std::string& f);
void Read(const json& j, Color& v, FieldContext& c, const std::string& f);
void Read(const json& j, Prefab& v, FieldContext& c, const std::string& f);
void Read(const json& j, AnimationCurve& v, FieldContext& c, const std::string& f);
void Read(const json& j, json& v, FieldContext& c, const std::string& f);
bool ReadNumber(const json& j, double& out, bool integral, FieldContext& c, const std::string& f);
bool ReadEnumName(const json& j, std::span<const char* const> names, int& out, FieldContext& c,
                  const std::string& f);
void ResolveRef(const json& j, FieldContext& c, const std::string& f,
                std::function<void(GameObject*, Object*)> assign);

json Write(bool v, FieldContext&);
json Write(const std::string& v, FieldContext&);
json Write(const Vector2& v, FieldContext&);
json Write(const Vector3& v, FieldContext&);
json Write(const Vector4& v, FieldContext&);
json Write(const Quaternion& v, FieldContext&);
json Write(const Color& v, FieldContext&);
json Write(const Prefab& v, FieldContext&);
json Write(const AnimationCurve& v, FieldContext&);
json Write(const json& v, FieldContext&);
json WriteRef(const Object* target, const GameObject* targetObject, FieldContext& c);

template <class T>
void Read(const json& j, T& v, FieldContext& c, const std::string& f);
template <class T>
json Write(const T& v, FieldContext& c);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
concept HasEnumNames = requires {
  EnumNames<T>::names();
};

// A whole number within [lo, hi]; anything else is refused with the range named.
bool ReadInteger(const json& j, long long lo, long long hi, long long& out, FieldContext& c,
                 const std::string& f);
bool ReadUnsigned(const json& j, unsigned long long hi, unsigned long long& out, FieldContext& c,
                  const std::string& f);
// A number that fits a float (1e39 would turn into infinity).
bool ReadFloat(const json& j, float& out, FieldContext& c, const std::string& f);

namespace detail {
// Whether V is one of its enum's declared enumerators: the compiler spells an enumerator by
// name in the signature and any other value as a cast, "(Type)5".
template <auto V>
constexpr bool IsEnumerator() {
  std::string_view n = __PRETTY_FUNCTION__;
  size_t i = n.rfind(']');
  if (i == std::string_view::npos) return true;
  while (i > 0 && n[i - 1] >= '0' && n[i - 1] <= '9') --i;
  if (i > 0 && n[i - 1] == '-') --i;
  return !(i > 0 && n[i - 1] == ')');
}
// Enumerators are looked for in this window; an enum with none there takes its whole
// underlying range.
inline constexpr int kEnumProbeLow = -128;
inline constexpr int kEnumProbeCount = 640;
struct EnumRange {
  long long lo, hi;
};
template <class U>
constexpr bool Representable(long long v) {
  if constexpr (std::is_unsigned_v<U>) {
    return v >= 0 && static_cast<unsigned long long>(v) <= std::numeric_limits<U>::max();
  } else {
    return v >= static_cast<long long>(std::numeric_limits<U>::min()) &&
           v <= static_cast<long long>(std::numeric_limits<U>::max());
  }
}
template <class E, int... I>
constexpr EnumRange ProbeEnum(std::integer_sequence<int, I...>) {
  using U = std::underlying_type_t<E>;
  // An array, not a fold: compilers cap the nesting of fold expressions.
  constexpr bool declared[] = {IsEnumerator<static_cast<E>(static_cast<U>(kEnumProbeLow + I))>()...};
  bool found = false;
  EnumRange r{0, 0};
  for (int k = 0; k < kEnumProbeCount; ++k) {
    long long v = kEnumProbeLow + k;
    if (!declared[k] || !Representable<U>(v)) continue;
    if (!found || v < r.lo) r.lo = v;
    if (!found || v > r.hi) r.hi = v;
    found = true;
  }
  if (!found) {
    r.lo = static_cast<long long>(std::numeric_limits<U>::min());
    if constexpr (sizeof(U) >= sizeof(long long) && std::is_unsigned_v<U>) {
      r.hi = std::numeric_limits<long long>::max();
    } else {
      r.hi = static_cast<long long>(std::numeric_limits<U>::max());
    }
  }
  return r;
}
// From the lowest to the highest declared enumerator (flag enums declare their "all").
template <class E>
inline constexpr EnumRange kEnumRange = ProbeEnum<E>(std::make_integer_sequence<int, kEnumProbeCount>{});
}  // namespace detail
}  // namespace fields

class FieldReader {
 public:
  FieldReader(const json& j, FieldContext& ctx) : j_(j), ctx_(ctx) {}
  template <class T>
  void operator()(const char* name, T& field) {
    if (!j_.is_object()) return;
    auto it = j_.find(name);
    if (it == j_.end()) return;
    fields::Read(*it, field, ctx_, name);
  }
  // A number that sets a count, a length, a size or a rate, with the range a playable game
  // needs: a value outside it is an error naming the field, and the nearest end is used.
  template <class T>
  void operator()(const char* name, T& field, T lo, T hi) {
    if (!j_.is_object()) return;
    auto it = j_.find(name);
    if (it == j_.end()) return;
    T value = field;
    const int before = ctx_.errors;
    fields::Read(*it, value, ctx_, name);
    if (ctx_.errors != before) return;
    if (value < lo || value > hi) {
      value = value < lo ? lo : hi;
      ctx_.Fault(name, it->dump() + " is outside " + json(lo).dump() + ".." + json(hi).dump() + "; using " +
                           json(value).dump());
    }
    field = value;
  }
  FieldContext& context() { return ctx_; }
  const json& source() const { return j_; }
  static constexpr bool reading = true;

 private:
  const json& j_;
  FieldContext& ctx_;
};

class FieldWriter {
 public:
  FieldWriter(json& out, FieldContext& ctx) : out_(out), ctx_(ctx) {}
  template <class T>
  void operator()(const char* name, const T& field) {
    out_[name] = fields::Write(field, ctx_);
  }
  template <class T>
  void operator()(const char* name, const T& field, T, T) {
    (*this)(name, field);
  }
  FieldContext& context() { return ctx_; }
  static constexpr bool reading = false;

 private:
  json& out_;
  FieldContext& ctx_;
};

// Collects field names: validation and tests use it to list what a type declares.
class FieldLister {
 public:
  template <class T>
  void operator()(const char* name, const T&) {
    names.emplace_back(name);
  }
  template <class T>
  void operator()(const char* name, const T&, T, T) {
    names.emplace_back(name);
  }
  std::vector<std::string> names;
  static constexpr bool reading = false;
};

namespace fields {

template <class T>
void Read(const json& j, T& v, FieldContext& c, const std::string& f) {
  if constexpr (std::is_enum_v<T>) {
    if constexpr (HasEnumNames<T>) {
      int idx = 0;
      if (j.is_string()) {
        if (ReadEnumName(j, EnumNames<T>::names(), idx, c, f)) v = static_cast<T>(idx);
        return;
      }
    }
    constexpr detail::EnumRange range = detail::kEnumRange<T>;
    long long n = 0;
    if (ReadInteger(j, range.lo, range.hi, n, c, f))
      v = static_cast<T>(static_cast<std::underlying_type_t<T>>(n));
  } else if constexpr (std::is_same_v<T, float>) {
    float x;
    if (ReadFloat(j, x, c, f)) v = x;
  } else if constexpr (std::is_same_v<T, double>) {
    double d;
    if (ReadNumber(j, d, false, c, f)) v = d;
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    long long n = 0;
    if (ReadInteger(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), n, c, f))
      v = static_cast<T>(n);
  } else if constexpr (std::is_integral_v<T>) {
    unsigned long long n = 0;
    if (ReadUnsigned(j, std::numeric_limits<T>::max(), n, c, f)) v = static_cast<T>(n);
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) {
      c.Error(f, "expected a list");
      return;
    }
    T out;
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) Read(j[i], out[i], c, f + "[" + std::to_string(i) + "]");
    v = std::move(out);
  } else if constexpr (IsRef<T>::value) {
    using Target = std::remove_cvref_t<decltype(*v.get())>;
    Ref<Target>* slot = &v;
    ResolveRef(j, c, f, [slot](GameObject* go, Object* direct) {
      if (direct) {
        slot->Reset(dynamic_cast<Target*>(direct));
        return;
      }
      if (!go) return;
      if constexpr (std::is_same_v<Target, GameObject>) {
        slot->Reset(go);
      } else if constexpr (std::is_same_v<Target, Transform>) {
        slot->Reset(go->transform());
      } else {
        slot->Reset(go->GetComponent<Target>());
      }
    });
  } else if constexpr (HasFields<T>) {
    if (!j.is_object()) {
      c.Error(f, "expected an object");
      return;
    }
    FieldReader r(j, c);
    v.Fields(r);
  } else {
    static_assert(sizeof(T) == 0, "unsupported field type");
  }
}

template <class T>
json Write(const T& v, FieldContext& c) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<long long>(v);
  } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
    return v;
  } else if constexpr (std::is_integral_v<T>) {
    return v;
  } else if constexpr (IsVector<T>::value) {
    json a = json::array();
    for (const auto& e : v) a.push_back(Write(e, c));
    return a;
  } else if constexpr (IsRef<T>::value) {
    auto* p = v.get();
    if (!p) return nullptr;
    const GameObject* go = nullptr;
    using Target = std::remove_cvref_t<decltype(*p)>;
    if constexpr (std::is_same_v<Target, GameObject>) {
      go = p;
    } else {
      go = p->gameObject();
    }
    return WriteRef(p, go, c);
  } else if constexpr (HasFields<T>) {
    json o = json::object();
    FieldWriter w(o, c);
    const_cast<T&>(v).Fields(w);
    return o;
  } else {
    static_assert(sizeof(T) == 0, "unsupported field type");
  }
}

}  // namespace fields
}  // namespace platform
