#include "platform/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

NL_REGISTER_COMPONENT(Transform, "Transform");

namespace {

struct Cache {
  std::map<std::string, std::unique_ptr<json>> entries;  // null entry: known missing
};
Cache& TheCache() {
  static Cache c;
  return c;
}

std::string ResourcesRoot() {
  if (Engine* e = Engine::Current()) return e->resourcesDir();
  if (const char* env = std::getenv("NITROLANE_RESOURCES")) return env;
  return NL_RESOURCES_DIR;
}

bool SafeRelative(const std::string& path) {
  if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
  std::filesystem::path p(path);
  for (auto& part : p)
    if (part == ".." || part == ".") return false;
  return true;
}

constexpr int kMaxDepth = 32;

void ReadPose(const json& j, GameObject* go, FieldContext& ctx) {
  Transform* t = go->transform();
  FieldReader r(j, ctx);
  Vector3 p = t->localPosition(), s = t->localScale();
  Quaternion q = t->localRotation();
  r("position", p);
  r("rotation", q);
  r("scale", s);
  t->set_localPosition(p);
  t->set_localRotation(q);
  t->set_localScale(s);
}

GameObject* BuildNode(const json& j, FieldContext& ctx, Transform* parent, Scene* scene, int depth,
                      bool isRoot);

GameObject* BuildNested(const json& j, FieldContext& outer, Transform* parent, Scene* scene, int depth) {
  std::string path = j["$res"].is_string() ? j["$res"].get<std::string>() : std::string();
  const json* t = path.empty() ? nullptr : Resources::LoadJson(path);
  if (!t) {
    outer.Error("$res", "template '" + path + "' could not be loaded");
    return nullptr;
  }
  // The nested template resolves its own references against its own root.
  FieldContext inner;
  inner.file = path;
  GameObject* go = BuildNode(*t, inner, parent, scene, depth + 1, true);
  if (!go) return nullptr;
  for (auto& d : inner.deferred) d();
  outer.errors += inner.errors;
  FieldReader r(j, outer);
  r("name", go->name);
  bool active = go->activeSelf();
  r("active", active);
  go->SetActiveSelfSilently(active);
  if (j.contains("position") || j.contains("rotation") || j.contains("scale")) ReadPose(j, go, outer);
  return go;
}

GameObject* BuildNode(const json& j, FieldContext& ctx, Transform* parent, Scene* scene, int depth, bool isRoot) {
  if (depth > kMaxDepth) {
    ctx.Error("$res", "templates nest too deep (a template that includes itself?)");
    return nullptr;
  }
  if (!j.is_object()) {
    ctx.Error("", "an object entry must be a JSON object");
    return nullptr;
  }
  if (j.contains("$res")) return BuildNested(j, ctx, parent, scene, depth);

  std::string name = "GameObject";
  std::string savedPath = ctx.objectPath;
  std::string savedComp = ctx.component;
  ctx.component.clear();
  {
    FieldReader r(j, ctx);
    r("name", name);
  }
  GameObject* go = GameObject::CreateAsleep(name, parent, scene);
  if (isRoot && !ctx.root && !ctx.scene) ctx.root = go;
  ctx.objectPath = savedPath.empty() ? name : savedPath + "/" + name;
  if (isRoot && ctx.root == go) ctx.objectPath = name;
  {
    FieldReader r(j, ctx);
    r("tag", go->tag);
    r("layer", go->layer);
    bool active = true;
    r("active", active);
    go->SetActiveSelfSilently(active);
  }
  ReadPose(j, go, ctx);

  if (j.contains("components")) {
    const json& comps = j["components"];
    if (!comps.is_array()) {
      ctx.Error("components", "expected a list of components");
    } else {
      for (size_t i = 0; i < comps.size(); ++i) {
        const json& cj = comps[i];
        std::string field = "components[" + std::to_string(i) + "]";
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
          ctx.Error(field, "a component needs a \"type\"");
          continue;
        }
        std::string type = cj["type"].get<std::string>();
        if (type == "Transform") continue;  // the pose is read above
        const ComponentTypeInfo* info = ComponentRegistry::Find(type);
        if (!info) {
          ctx.Error(field, "unknown component type '" + type + "'");
          continue;
        }
        Component* c = go->AddComponent(info->create());
        ctx.component = type;
        FieldReader r(cj, ctx);
        info->read(*c, r);
        ctx.component.clear();
      }
    }
  }
  if (j.contains("children")) {
    const json& ch = j["children"];
    if (!ch.is_array()) {
      ctx.Error("children", "expected a list of objects");
    } else {
      for (auto& cj : ch) BuildNode(cj, ctx, go->transform(), scene, depth + 1, false);
    }
  }
  ctx.objectPath = savedPath;
  ctx.component = savedComp;
  return go;
}

json SerializeNode(GameObject* go, FieldContext& ctx) {
  json j = json::object();
  j["name"] = go->name;
  j["tag"] = go->tag;
  j["layer"] = go->layer;
  j["active"] = go->activeSelf();
  Transform* t = go->transform();
  j["position"] = fields::Write(t->localPosition(), ctx);
  j["rotation"] = fields::Write(t->localRotation(), ctx);
  j["scale"] = fields::Write(t->localScale(), ctx);
  json comps = json::array();
  for (auto& c : go->components()) {
    if (c.get() == t || c->destroyRequested()) continue;
    const ComponentTypeInfo* info = ComponentRegistry::Find(std::type_index(typeid(*c)));
    if (!info) {
      Log::Warning("Instantiate: component on '" + go->name + "' has no registered type; it is not copied");
      continue;
    }
    json cj = json::object();
    cj["type"] = info->name;
    FieldWriter w(cj, ctx);
    info->write(*c, w);
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) cj["$disabled"] = true;
    comps.push_back(std::move(cj));
  }
  j["components"] = std::move(comps);
  json children = json::array();
  for (auto& ch : go->children())
    if (!ch->destroyRequested()) children.push_back(SerializeNode(ch.get(), ctx));
  j["children"] = std::move(children);
  return j;
}

// Behaviours that were disabled on the original stay disabled on the copy.
void ApplyDisabled(GameObject* go, const json& j) {
  if (!j.contains("components")) return;
  size_t ci = 0;
  auto& comps = go->components();
  for (auto& cj : j["components"]) {
    // Components in the built object follow the JSON order, after the Transform.
    ++ci;
    if (ci < comps.size() && cj.value("$disabled", false))
      if (auto* b = dynamic_cast<Behaviour*>(comps[ci].get())) b->set_enabled(false);
  }
  if (!j.contains("children")) return;
  size_t i = 0;
  for (auto& cj : j["children"])
    if (i < go->children().size()) ApplyDisabled(go->children()[i++].get(), cj);
}

}  // namespace

std::string Resources::FilePath(const std::string& path) {
  if (!SafeRelative(path)) return {};
  return ResourcesRoot() + "/" + path + ".json";
}

const json* Resources::LoadJson(const std::string& path) {
  Cache& c = TheCache();
  std::string key = ResourcesRoot() + "|" + path;
  auto it = c.entries.find(key);
  if (it != c.entries.end()) return it->second.get();
  std::string file = FilePath(path);
  std::unique_ptr<json> parsed;
  if (file.empty()) {
    Log::Error("Resources: '" + path + "' is not a valid resource path");
  } else {
    std::ifstream in(file);
    if (!in) {
      Log::Error("Resources: '" + path + "' not found (" + file + ")");
    } else {
      std::stringstream ss;
      ss << in.rdbuf();
      json j = json::parse(ss.str(), nullptr, false, true);
      if (j.is_discarded()) {
        Log::Error("Resources: " + file + " is not valid JSON");
      } else {
        parsed = std::make_unique<json>(std::move(j));
      }
    }
  }
  const json* raw = parsed.get();
  c.entries[key] = std::move(parsed);
  return raw;
}

bool Resources::Exists(const std::string& path) {
  std::string file = FilePath(path);
  if (file.empty()) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec);
}

void Resources::ClearCache() { TheCache().entries.clear(); }

GameObject* Resources::Build(const json& objectJson, const std::string& file, Transform* parent, Scene* scene,
                             FieldContext* shared) {
  Engine* eng = Engine::Current();
  if (!eng) {
    Log::Error("Resources: no engine is running");
    return nullptr;
  }
  if (!parent && !scene) {
    scene = eng->scenes().GetActiveScene();
    if (!scene) scene = eng->scenes().CreateScene("Untitled");
  }
  if (parent) scene = nullptr;
  FieldContext own;
  FieldContext& ctx = shared ? *shared : own;
  if (ctx.file.empty()) ctx.file = file;
  GameObject* go = BuildNode(objectJson, ctx, parent, scene, 0, true);
  if (!shared) {
    for (auto& d : ctx.deferred) d();
    ctx.deferred.clear();
    if (go) {
      ApplyDisabled(go, objectJson);
      Activate(go);
    }
  } else if (go) {
    ApplyDisabled(go, objectJson);
  }
  return go;
}

void Resources::Activate(GameObject* root) {
  if (root) root->RefreshActivity();
}

json Resources::Serialize(GameObject* root, FieldContext& ctx) {
  ctx.root = root;
  return SerializeNode(root, ctx);
}

const json* Resources::FindComponentJson(const std::string& path, const std::string& typeName,
                                         std::string_view childPath) {
  const json* j = LoadJson(path);
  if (!j) return nullptr;
  const json* node = j;
  std::string_view p = childPath;
  while (!p.empty()) {
    size_t slash = p.find('/');
    std::string part(p.substr(0, slash));
    p = slash == std::string_view::npos ? std::string_view() : p.substr(slash + 1);
    const json* next = nullptr;
    if (node->contains("children") && (*node)["children"].is_array())
      for (auto& ch : (*node)["children"])
        if (ch.is_object() && ch.value("name", std::string()) == part) {
          next = &ch;
          break;
        }
    if (!next) {
      Log::Error("Resources: " + path + ": no child '" + std::string(childPath) + "'");
      return nullptr;
    }
    node = next;
  }
  if (node->contains("components") && (*node)["components"].is_array())
    for (auto& cj : (*node)["components"])
      if (cj.is_object() && cj.value("type", std::string()) == typeName) return &cj;
  Log::Error("Resources: " + path + ": no component '" + typeName + "'");
  return nullptr;
}

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
  const json* j = LoadJson(path);
  if (!j) return nullptr;
  GameObject* go = Build(*j, path, parent, nullptr);
  if (go) go->name += "(Clone)";
  return go;
}

GameObject* Resources::Instantiate(const std::string& path, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent) {
  const json* j = LoadJson(path);
  if (!j) return nullptr;
  // Place before waking, so Awake sees the final pose.
  json placed = *j;
  if (!parent) {
    placed["position"] = {position.x, position.y, position.z};
    placed["rotation"] = {rotation.x, rotation.y, rotation.z, rotation.w};
    GameObject* go = Build(placed, path, nullptr, nullptr);
    if (go) go->name += "(Clone)";
    return go;
  }
  Vector3 lp = parent->InverseTransformPoint(position);
  Quaternion lr = glm::inverse(parent->rotation()) * rotation;
  placed["position"] = {lp.x, lp.y, lp.z};
  placed["rotation"] = {lr.x, lr.y, lr.z, lr.w};
  GameObject* go = Build(placed, path, parent, nullptr);
  if (go) go->name += "(Clone)";
  return go;
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
  if (!original || original->destroyRequested()) {
    Log::Error("Instantiate: the original object is missing");
    return nullptr;
  }
  FieldContext ctx;
  ctx.file = "copy of " + original->name;
  json j = Resources::Serialize(original, ctx);
  ctx.root = nullptr;
  ctx.deferred.clear();
  FieldContext build;
  build.file = ctx.file;
  build.externals = ctx.externals;
  Scene* scene = parent ? nullptr : original->scene();
  if (scene == nullptr && !parent && Engine::Current()) scene = Engine::Current()->scenes().GetActiveScene();
  GameObject* go = Resources::Build(j, build.file, parent, scene, &build);
  if (!go) return nullptr;
  for (auto& d : build.deferred) d();
  Resources::Activate(go);
  go->name += "(Clone)";
  return go;
}

}  // namespace platform
