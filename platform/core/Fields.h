#pragma once
// Reading and writing the fields of components and records from the JSON of templates and
// scenes. A type declares its fields once:
//
//   template <class V> void Fields(V& v) { v("testMode", testMode); v("speed", speed); }
//
// and the same declaration serves loading, validation, cloning and tests. Supported field
// types: bool, integers, floats, strings, enums (a number, or a name where EnumNames<E> is
// specialised), Vector2/3/4, Quaternion (Euler degrees [x,y,z] or [x,y,z,w]), Color
// ([r,g,b(,a)] or "#RRGGBB(AA)"), std::vector of any of these, nested records with Fields,
// Ref<T> to objects or components of the same tree ({"$ref": "Child/Path"}, "" for the
// root), Prefab ({"$res": "Folder/Name"}) and AnimationCurve.
// Bad content logs one error naming the file, the object, the component and the field, and
// the field keeps its default.
#include <nlohmann/json.hpp>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <type_traits>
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
  std::string file;       // resource path or file name
  std::string objectPath; // "Root/Child"
  std::string component;  // type name
  GameObject* root = nullptr;
  std::vector<GameObject*> roots;  // scenes: references start at a root object's name
  bool scene = false;              // building a scene: no single root
  std::vector<std::function<void()>> deferred;  // reference resolution after the tree is built
  std::vector<Ref<Object>> externals;           // cloning: references that leave the tree
  int errors = 0;
  void Error(const std::string& field, const std::string& what);
  std::string Where(const std::string& field) const;
};

class FieldReader;
class FieldWriter;

template <class T>
concept HasFields = requires(T& t, FieldReader& r) { t.Fields(r); };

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
concept HasEnumNames = requires { EnumNames<T>::names(); };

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
    double d;
    if (ReadNumber(j, d, true, c, f)) v = static_cast<T>(static_cast<long long>(d));
  } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
    double d;
    if (ReadNumber(j, d, false, c, f)) v = static_cast<T>(d);
  } else if constexpr (std::is_integral_v<T>) {
    double d;
    if (ReadNumber(j, d, true, c, f)) {
      if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
          d > static_cast<double>(std::numeric_limits<T>::max())) {
        c.Error(f, "number out of range");
      } else {
        v = static_cast<T>(d);
      }
    }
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
