/*
 * Turns JSON documents into live object trees, and live trees back into JSON. A document is parsed
 * once and cached; BuildNode then creates sleeping objects from it, with their components and
 * children, while work that needs the finished tree collects in the FieldContext. The order is
 * build, run the deferred work, activate: Build does all three unless the caller passes a shared
 * context and so takes over the last two. Copying a live object serialises it and builds the
 * result along the same path.
 */
#include "platform/core/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

namespace platform {

NL_REGISTER_COMPONENT(Transform, "Transform");

namespace {

// Each document sits behind its own unique_ptr, so the raw pointers LoadJson hands out stay good
// while other entries are added. Only ClearCache ends their life.
struct Cache {
  std::map<std::string, std::unique_ptr<json>> entries;  // null entry: known missing
};
Cache& TheCache() {
  static Cache c;
  return c;
}

// A running engine decides first, then the environment variable, then the directory compiled in.
// It is worked out on every call, so the answer can change when an engine starts or stops.
std::string ResourcesRoot() {
  if (Engine* e = Engine::Current()) return e->resourcesDir();
  if (const char* env = std::getenv("NITROLANE_RESOURCES")) return env;
  return NL_RESOURCES_DIR;
}

// Refuses an empty path, a leading slash, a backslash anywhere, and any path part that is exactly
// "." or "..". "Weapons/Bat" passes and "Weapons/../Bat" does not, while a name such as "a..b"
// passes because whole parts are compared.
bool SafeRelative(const std::string& path) {
  if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
  std::filesystem::path p(path);
  for (auto& part : p)
    if (part == ".." || part == ".") return false;
  return true;
}

// Depth counts child levels and template levels alike: a "$res" entry at depth 3 builds its
// template's root at depth 4. The root starts at 0, so depth 32 is still built and 33 is refused.
constexpr int kMaxDepth = 32;

// Starts from the transform's current values, so a key missing from the JSON leaves that part of
// the pose as it was. BuildNested relies on this to override only some of it.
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

// `open` holds the template paths being built, outermost first: a template met again
// while it is still open includes itself and would otherwise build exponentially.
GameObject* BuildNode(const json& j, FieldContext& ctx, Transform* parent, Scene* scene, int depth,
                      bool isRoot, std::vector<std::string>& open);

// Spells out the loop for the error line: with A and B open and A met again, it gives "A -> B ->
// A".
std::string Chain(const std::vector<std::string>& open, const std::string& last) {
  std::string out;
  for (auto& p : open) out += p + " -> ";
  return out + last;
}

// Builds the template named by "$res" under `parent`, then applies the overrides of the referring
// entry. Each refusal returns null after reporting to `outer`, since the bad reference belongs to
// the referring file.
GameObject* BuildNested(const json& j, FieldContext& outer, Transform* parent, Scene* scene, int depth,
                        std::vector<std::string>& open) {
  const json& res = j["$res"];
  if (!res.is_string()) {
    outer.Omit("$res", std::string("expected a template path, found ") + res.type_name());
    return nullptr;
  }
  std::string path = res.get<std::string>();
  if (std::find(open.begin(), open.end(), path) != open.end()) {
    outer.Omit("$res", "template '" + path + "' includes itself (" + Chain(open, path) + ")");
    return nullptr;
  }
  if (Resources::FilePath(path).empty()) {
    outer.Omit("$res", "'" + path + "' is not a valid resource path");
    return nullptr;
  }
  const json* t = Resources::LoadJson(path);
  if (!t) {
    outer.Omit("$res", "template '" + path + "' could not be loaded");
    return nullptr;
  }
  if (!t->is_object()) {
    outer.Omit("$res", "template '" + path + "' is not a JSON object (found " + t->type_name() + ")");
    return nullptr;
  }
  // The nested template resolves its own references against its own root.
  FieldContext inner;
  inner.file = path;
  // The path is open only while its own tree is built. Popping it afterwards lets two siblings use
  // the same template, which is no cycle.
  open.push_back(path);
  GameObject* go = BuildNode(*t, inner, parent, scene, depth + 1, true, open);
  open.pop_back();
  if (!go) return nullptr;
  // `inner` ends with this call, so its deferred work has to run here, when the whole nested tree
  // exists.
  for (auto& d : inner.deferred) d();
  outer.errors += inner.errors;
  FieldReader r(j, outer);
  r("name", go->name);
  // Seeded with the template's own flag, so an entry without "active" does not change it.
  bool active = go->activeSelf();
  r("active", active);
  go->SetActiveSelfSilently(active);
  if (j.contains("position") || j.contains("rotation") || j.contains("scale")) ReadPose(j, go, outer);
  return go;
}

// Adds one component to a sleeping object. An entry that is malformed or of unknown type is
// reported under `field`, for example "components[2]", and skipped; the other components are still
// built.
void BuildComponent(const json& cj, const std::string& field, GameObject* go, FieldContext& ctx) {
  if (!cj.is_object()) {
    ctx.Omit(field, std::string("a component must be a JSON object, found ") + cj.type_name());
    return;
  }
  auto ti = cj.find("type");
  if (ti == cj.end()) {
    ctx.Omit(field, "a component needs a \"type\"");
    return;
  }
  if (!ti->is_string()) {
    ctx.Omit(field + ".type", std::string("expected a component type name, found ") + ti->type_name());
    return;
  }
  std::string type = ti->get<std::string>();
  if (type == "Transform") return;  // the pose is read from the object itself
  const ComponentTypeInfo* info = ComponentRegistry::Find(type);
  if (!info) {
    ctx.Omit(field, "unknown component type '" + type + "'");
    return;
  }
  // The component is attached before its fields are read, so one with unreadable fields still ends
  // up on the object.
  Component* c = go->AddComponent(info->create());
  // Set so that errors from the field code name this component; cleared again at the end because
  // the context is shared by the whole tree.
  ctx.component = type;
  FieldReader r(cj, ctx);
  // The last guard for a type's own field code that reads JSON unchecked: its remaining
  // fields keep their defaults, and the line names the component.
  try {
    info->read(*c, r);
  } catch (const nlohmann::json::exception& e) {
    ctx.Error("", std::string("unreadable fields (") + e.what() + ")");
  }
  // Behaviours that were disabled on the original stay disabled on the copy. The object is
  // still asleep, so this sends no hooks.
  auto di = cj.find("$disabled");
  if (di != cj.end()) {
    if (!di->is_boolean()) {
      ctx.Error("$disabled", std::string("expected true or false, found ") + di->type_name());
    } else if (di->get<bool>()) {
      if (auto* b = dynamic_cast<Behaviour*>(c)) {
        b->set_enabled(false);
      } else {
        ctx.Error("$disabled", "only behaviours can be disabled");
      }
    }
  }
  ctx.component.clear();
}

// Creates one object and, recursively, everything below it, all asleep. Null means this entry was
// refused, and the reason is already in `ctx`. An entry with "$res" is handed over whole to
// BuildNested, so "components" or "children" written beside "$res" are not read.
GameObject* BuildNode(const json& j, FieldContext& ctx, Transform* parent, Scene* scene, int depth,
                      bool isRoot, std::vector<std::string>& open) {
  if (depth > kMaxDepth) {
    ctx.Omit("$res", "templates nest too deep (more than " + std::to_string(kMaxDepth) + " levels)");
    return nullptr;
  }
  if (!j.is_object()) {
    ctx.Omit("", std::string("an object entry must be a JSON object, found ") + j.type_name());
    return nullptr;
  }
  if (j.contains("$res")) return BuildNested(j, ctx, parent, scene, depth, open);

  std::string name = "GameObject";
  // The context is shared by the whole walk, so the position of the parent is saved here and put
  // back before returning. Otherwise a sibling's errors would be reported under this object.
  std::string savedPath = ctx.objectPath;
  std::string savedComp = ctx.component;
  ctx.component.clear();
  {
    // The name is read ahead of the other fields because creating the object needs it.
    FieldReader r(j, ctx);
    r("name", name);
  }
  GameObject* go = GameObject::CreateAsleep(name, parent, scene);
  // Only the first root of a context that is not a scene's becomes ctx.root. A scene has many
  // roots, which its loader collects in ctx.roots instead.
  if (isRoot && !ctx.root && !ctx.scene) ctx.root = go;
  // With "Bike" as the saved path and "Body" as the name, errors below are reported at
  // "Bike/Body".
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

  if (auto it = j.find("components"); it != j.end()) {
    if (!it->is_array()) {
      ctx.Omit("components", std::string("expected a list of components, found ") + it->type_name());
    } else {
      for (size_t i = 0; i < it->size(); ++i)
        BuildComponent((*it)[i], "components[" + std::to_string(i) + "]", go, ctx);
    }
  }
  if (auto it = j.find("children"); it != j.end()) {
    if (!it->is_array()) {
      ctx.Omit("children", std::string("expected a list of objects, found ") + it->type_name());
    } else {
      for (size_t i = 0; i < it->size(); ++i) {
        const json& cj = (*it)[i];
        // Checked here as well as in BuildNode so that the message can carry the index of the bad
        // entry.
        if (!cj.is_object()) {
          ctx.Omit("children[" + std::to_string(i) + "]",
                   std::string("expected an object, found ") + cj.type_name());
          continue;
        }
        // The result is not needed: a child that could not be built has been reported, and its
        // siblings go on.
        BuildNode(cj, ctx, go->transform(), scene, depth + 1, false, open);
      }
    }
  }
  ctx.objectPath = savedPath;
  ctx.component = savedComp;
  return go;
}

// Writes one live object in the shape BuildNode reads, children included. Components and children
// already marked for destruction are left out, so a copy does not bring them back.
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
    // The transform has no entry of its own; its pose was written on the object above.
    if (c.get() == t || c->destroyRequested()) continue;
    const Component& comp = *c;
    // typeid on a reference to the base gives the component's actual class, which is the key of
    // the registry lookup.
    const ComponentTypeInfo* info = ComponentRegistry::Find(std::type_index(typeid(comp)));
    if (!info) {
      Log::Warning("Instantiate: component on '" + go->name + "' has no registered type; it is not copied");
      continue;
    }
    json cj = json::object();
    cj["type"] = info->name;
    FieldWriter w(cj, ctx);
    info->write(*c, w);
    // Written only for a disabled behaviour; BuildComponent takes a missing key as enabled.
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

}  // namespace

// An empty result means the path was refused. A path that comes back filled need not exist on
// disk.
std::string Resources::FilePath(const std::string& path) {
  if (!SafeRelative(path)) return {};
  return ResourcesRoot() + "/" + path + ".json";
}

const json* Resources::LoadJson(const std::string& path) {
  Cache& c = TheCache();
  // The root is part of the key, so the same path under another resources directory is a separate
  // entry.
  std::string key = ResourcesRoot() + "|" + path;
  auto it = c.entries.find(key);
  // A remembered failure returns null here without a new log line or another look at the disk.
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
      json j;
      std::string why;
      if (!ParseJsonText(ss.str(), j, why, true)) {
        // Keeps the sentence readable: a reason that begins with "not" follows "is" directly, any
        // other gets "refused: " in front.
        Log::Error("Resources: " + file + " is " + (why.rfind("not", 0) == 0 ? "" : "refused: ") + why);
      } else {
        parsed = std::make_unique<json>(std::move(j));
      }
    }
  }
  const json* raw = parsed.get();
  // Stored even when null, which is what makes a failure stick until ClearCache.
  c.entries[key] = std::move(parsed);
  return raw;
}

// Looks only at the disk, without parsing, logging or touching the cache, so LoadJson may still
// return null for a path that exists. With the error_code overload a file system error gives false
// instead of an exception.
bool Resources::Exists(const std::string& path) {
  std::string file = FilePath(path);
  if (file.empty()) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec);
}

// Frees every parsed document. Pointers from LoadJson, LoadTemplate and FindComponentJson dangle
// after this.
void Resources::ClearCache() {
  TheCache().entries.clear();
}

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
  // A parent wins over a given scene.
  if (parent) scene = nullptr;
  FieldContext own;
  FieldContext& ctx = shared ? *shared : own;
  if (ctx.file.empty()) ctx.file = file;
  // The source itself counts as open, so a template that names itself in "$res" is caught at the
  // first level.
  std::vector<std::string> open{file};
  GameObject* go = BuildNode(objectJson, ctx, parent, scene, 0, true, open);
  if (!shared) {
    // References are resolved before waking, so Awake finds them set. With a shared context both
    // steps are left to the caller, who may have more trees to build first.
    for (auto& d : ctx.deferred) d();
    ctx.deferred.clear();
    if (go) {
      // Waking runs component code that may destroy the object, so it is watched through a weak
      // Ref.
      Ref<GameObject> alive(go);
      Activate(go);
      if (!alive) return nullptr;  // its own Awake destroyed it
    }
  }
  return go;
}

void Resources::Activate(GameObject* root) {
  if (root) root->RefreshActivity();
}

// Leaves ctx.root pointing at `root` on return; a caller that reuses the context has to reset it.
json Resources::Serialize(GameObject* root, FieldContext& ctx) {
  ctx.root = root;
  return SerializeNode(root, ctx);
}

// Walks `childPath` one name at a time: "Body/Wheel" looks for "Body" under the root, then "Wheel"
// under that. An empty path means the root, and the first match wins among equal names. Only the
// document itself is searched; a "$res" child is not followed into its template. The result points
// into the cached document.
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
        if (ch.is_object() && ch.contains("name") && ch["name"].is_string() &&
            ch["name"].get<std::string>() == part) {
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
      if (cj.is_object() && cj.contains("type") && cj["type"].is_string() &&
          cj["type"].get<std::string>() == typeName)
        return &cj;
  Log::Error("Resources: " + path + ": no component '" + typeName + "'");
  return nullptr;
}

// The shape is checked on every call, so a cached document that is not an object is logged each
// time, unlike a missing one.
const json* Resources::LoadTemplate(const std::string& path) {
  const json* j = LoadJson(path);
  if (!j) return nullptr;
  if (!j->is_object()) {
    Log::Error("Resources: " + path + ": a template must be a JSON object, found " + j->type_name() +
               "; not built");
    return nullptr;
  }
  return j;
}

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
  const json* j = LoadTemplate(path);
  if (!j) return nullptr;
  GameObject* go = Build(*j, path, parent, nullptr);
  if (go) {
    // The suffix comes after Build has woken the object, so Awake still sees the plain name.
    // templateName keeps that name.
    go->templateName = go->name;
    go->name += "(Clone)";
  }
  return go;
}

GameObject* Resources::Instantiate(const std::string& path, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent) {
  const json* j = LoadTemplate(path);
  if (!j) return nullptr;
  // Passing a context of its own makes Build stop before waking, which leaves room to place the
  // object.
  FieldContext ctx;
  ctx.file = path;
  GameObject* go = Build(*j, path, parent, nullptr, &ctx);
  if (!go) return nullptr;
  for (auto& d : ctx.deferred) d();
  ctx.deferred.clear();
  // Place before waking, so Awake sees the final pose.
  go->transform()->SetPositionAndRotation(position, rotation);
  Ref<GameObject> alive(go);
  Activate(go);
  if (!alive) return nullptr;
  go->templateName = go->name;
  go->name += "(Clone)";
  return go;
}

// Copies a live object by serialising and rebuilding it. Copying "Bike(Clone)" made from "Bike"
// gives the name "Bike(Clone)(Clone)" while templateName stays "Bike".
GameObject* Instantiate(GameObject* original, Transform* parent) {
  if (!original || original->destroyRequested()) {
    Log::Error("Instantiate: the original object is missing");
    return nullptr;
  }
  // Taken now: waking the copy may destroy the original.
  const std::string sourceName = original->templateName.empty() ? original->name : original->templateName;
  FieldContext ctx;
  ctx.file = "copy of " + original->name;
  json j = Resources::Serialize(original, ctx);
  ctx.root = nullptr;
  ctx.deferred.clear();
  // Writing and reading use separate contexts; only the source name and the externals carry over.
  FieldContext build;
  build.file = ctx.file;
  build.externals = ctx.externals;
  // Without a parent the copy goes into the original's scene, or into the active one if the
  // original has none.
  Scene* scene = parent ? nullptr : original->scene();
  if (scene == nullptr && !parent && Engine::Current()) scene = Engine::Current()->scenes().GetActiveScene();
  GameObject* go = Resources::Build(j, build.file, parent, scene, &build);
  if (!go) return nullptr;
  for (auto& d : build.deferred) d();
  Ref<GameObject> alive(go);
  Resources::Activate(go);
  if (!alive) return nullptr;
  go->templateName = sourceName;
  go->name += "(Clone)";
  return go;
}

}  // namespace platform
