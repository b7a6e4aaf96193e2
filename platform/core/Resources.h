#pragma once
// Templates by resource path: "Managers/DatabaseManager" is
// <resources>/Managers/DatabaseManager.json. The JSON of a template is one object tree:
//
//   { "name": "Bike", "tag": "Player", "layer": 0, "active": true,
//     "position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1],
//     "components": [ { "type": "PlayerManager", "speed": 3 } ],
//     "children": [ { "name": "Body", ... }, { "$res": "Weapons/Bat", "name": "Weapon" } ] }
//
// A child with "$res" builds that template in place (name, pose and "active" may be
// overridden). Scenes use the same format: { "name": "Boot", "objects": [ ... ] }.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"

namespace platform {

class Scene;

class Resources {
 public:
  // Parsed JSON of a resource, cached; null (logged once) when missing or unreadable.
  static const json* LoadJson(const std::string& path);
  // LoadJson for a template: also null (logged) when the root is not a JSON object.
  static const json* LoadTemplate(const std::string& path);
  static bool Exists(const std::string& path);
  static std::string FilePath(const std::string& path);  // empty for unsafe paths
  static void ClearCache();

  // Builds a template; Awake/OnEnable of its components run inside the call, in
  // pre-order. Null (logged) when the template is missing or its root is not an object.
  static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
  static GameObject* Instantiate(const std::string& path, const Vector3& position, const Quaternion& rotation,
                                 Transform* parent = nullptr);
  static GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr) {
    return Instantiate(prefab.path, parent);
  }

  // Builds an object tree from JSON (a template's, or a scene's object) into `scene` or
  // under `parent`. `file` names the source in error lines.
  static GameObject* Build(const json& objectJson, const std::string& file, Transform* parent, Scene* scene,
                           FieldContext* sharedContext = nullptr);
  // Wakes a tree built inactive by Build with a shared context (Awake/OnEnable in pre-order).
  static void Activate(GameObject* root);
  // Serialises an object tree to the template format (used to clone scene objects).
  static json Serialize(GameObject* root, FieldContext& ctx);

  // Reads the fields of the component `typeName` on the object at `childPath` of a
  // template into `out`, without building the template. False when not found (logged).
  template <class T>
  static bool ReadFields(const std::string& path, const std::string& typeName, T& out,
                         std::string_view childPath = "") {
    const json* comp = FindComponentJson(path, typeName, childPath);
    if (!comp) return false;
    FieldContext ctx;
    ctx.file = path;
    ctx.objectPath = std::string(childPath);
    ctx.component = typeName;
    FieldReader r(*comp, ctx);
    out.Fields(r);
    return ctx.errors == 0;
  }
  static const json* FindComponentJson(const std::string& path, const std::string& typeName,
                                       std::string_view childPath = "");
};

}  // namespace platform
