/*
 * Keeps the loaded scenes and decides when they change. Loads and unloads asked for during a frame
 * are queued and carried out by ProcessFrameStart, while outside a frame they happen at once;
 * asynchronous loads always wait for ProcessFrameStart. DoLoad does the actual work for every kind
 * of load: it clears the old scenes if asked, builds all roots asleep, resolves references, wakes
 * the roots and then calls the loaded handlers. Objects kept across loads live in a separate scene
 * outside the normal list.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace platform {

// Roots waiting to be destroyed are left out. The list is a snapshot of plain pointers and owns
// nothing.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (auto& r : roots_)
    if (!r->destroyRequested()) out.push_back(r.get());
  return out;
}

// The persistent scene is held apart from scenes_, so a single load does not clear it and
// sceneCount does not count it.
SceneManager::SceneManager(Engine& engine) : engine_(engine) {
  dontDestroy_ = std::make_unique<Scene>();
  dontDestroy_->name_ = "DontDestroyOnLoad";
  dontDestroy_->loaded_ = true;
  dontDestroy_->handle_ = nextHandle_++;
}

SceneManager::~SceneManager() = default;

void SceneManager::SetBuildList(std::vector<std::string> scenePaths) {
  buildList_ = std::move(scenePaths);
}

// Entries are gathered in a local list first, so one bad entry leaves the previous build list
// untouched.
bool SceneManager::LoadBuildList() {
  const json* j = Resources::LoadJson("scenes");
  if (!j) return false;
  if (!j->is_object() || !j->contains("scenes") || !(*j)["scenes"].is_array()) {
    Log::Error("scenes.json: expected {\"scenes\": [\"Scenes/Name\", ...]}");
    return false;
  }
  std::vector<std::string> list;
  for (auto& e : (*j)["scenes"]) {
    if (!e.is_string()) {
      Log::Error("scenes.json: every scene entry must be a resource path");
      return false;
    }
    list.push_back(e.get<std::string>());
  }
  buildList_ = std::move(list);
  return true;
}

namespace {
// Accepts the full path or its last part, so "Boot" and "Scenes/Boot" both find "Scenes/Boot". The
// first match wins: with "A/Boot" and "B/Boot", plain "Boot" gives 0 and the second needs its full
// path.
int IndexOfName(const std::vector<std::string>& list, const std::string& name) {
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string& p = list[i];
    size_t slash = p.rfind('/');
    std::string base = slash == std::string::npos ? p : p.substr(slash + 1);
    if (p == name || base == name) return static_cast<int>(i);
  }
  return -1;
}
}  // namespace

// True means the request was accepted. Inside a frame the scene is not there yet when this
// returns.
bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    LogLine(LogLevel::Error, "LoadScene: build index ", buildIndex, " is not in the build list (",
            buildList_.size(), " scenes)");
    return false;
  }
  if (engine_.inFrame()) {
    queued_.push_back({buildIndex, mode});
  } else {
    DoLoad(buildIndex, mode);
  }
  return true;
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  int i = IndexOfName(buildList_, name);
  if (i < 0) {
    Log::Error("LoadScene: no scene named '" + name + "' in the build list");
    return false;
  }
  return LoadScene(i, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    LogLine(LogLevel::Error, "LoadSceneAsync: build index ", buildIndex, " is not in the build list (",
            buildList_.size(), " scenes)");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->buildIndex_ = buildIndex;
  op->mode_ = mode;
  // Counted down by ProcessFrameStart, and only while this operation is first in line.
  op->framesLeft_ = 2;
  async_.push_back(op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  int i = IndexOfName(buildList_, name);
  if (i < 0) {
    Log::Error("LoadSceneAsync: no scene named '" + name + "' in the build list");
    return nullptr;
  }
  return LoadSceneAsync(i, mode);
}

void SceneManager::ProcessFrameStart() {
  std::vector<Queued> q;
  // Swapped out before the loop because loading runs game code that may queue more. Those requests
  // go into the emptied list and wait for the next call.
  q.swap(queued_);
  for (auto& e : q) {
    // A nonzero handle marks an unload; the build index of such an entry is not used.
    if (e.unloadHandle) {
      UnloadNowByHandle(e.unloadHandle);
    } else {
      DoLoad(e.buildIndex, e.mode);
    }
  }
  // Asynchronous loads finish one after another, in the order they were asked for.
  if (!async_.empty()) {
    auto op = async_.front();
    // The first call takes 2 to 1 and shows 0.5; the second reaches 0, shows 0.9 and loads at once
    // if activation is allowed. If it is not, the operation stays at 0.9 and holds back those
    // behind it.
    if (op->framesLeft_ > 0) --op->framesLeft_;
    op->progress_ = op->framesLeft_ > 0 ? 0.5f : 0.9f;
    if (op->framesLeft_ == 0 && op->allowSceneActivation) {
      // Taken off the list before loading, as hooks may ask for further loads. The local shared
      // pointer keeps the operation alive.
      async_.erase(async_.begin());
      DoLoad(op->buildIndex_, op->mode_);
      // Set after the load, so Awake code and loaded handlers still see the operation as not done.
      op->progress_ = 1.f;
      op->done_ = true;
    }
  }
}

Scene* SceneManager::CreateScene(const std::string& name) {
  auto s = std::make_unique<Scene>();
  s->name_ = name;
  s->loaded_ = true;
  s->handle_ = nextHandle_++;
  Scene* raw = s.get();
  scenes_.push_back(std::move(s));
  // A new scene becomes active only when there is no active one.
  if (!active_) active_ = raw;
  return raw;
}

// Empties the scene but leaves it in scenes_; removing it is up to the caller. The loop reads the
// list afresh each time, so roots added by a hook are destroyed too.
void SceneManager::UnloadNow(Scene* s) {
  // Destroy roots last-to-first so indices stay valid while hooks run.
  while (!s->roots_.empty()) {
    GameObject* go = s->roots_.back().get();
    engine_.DestroyImmediate(go);
    // Makes sure the loop moves on even if the object is still last in the list.
    if (!s->roots_.empty() && s->roots_.back().get() == go) s->roots_.pop_back();  // defensive
  }
  s->loaded_ = false;
}

void SceneManager::DoLoad(int buildIndex, LoadSceneMode mode) {
  const std::string& path = buildList_[buildIndex];
  if (mode == LoadSceneMode::Single) {
    std::vector<Scene*> doomed;
    for (auto& s : scenes_) doomed.push_back(s.get());
    for (Scene* s : doomed) UnloadNow(s);
    scenes_.clear();
    active_ = nullptr;
  }
  const json* j = Resources::LoadJson(path);
  auto scene = std::make_unique<Scene>();
  size_t slash = path.rfind('/');
  scene->name_ = slash == std::string::npos ? path : path.substr(slash + 1);
  scene->path_ = path;
  scene->buildIndex_ = buildIndex;
  scene->handle_ = nextHandle_++;
  scene->loaded_ = true;
  Scene* raw = scene.get();
  // Listed before its objects are built, and even if the file could not be read, so a failed load
  // still leaves an empty scene.
  scenes_.push_back(std::move(scene));
  if (!active_ || mode == LoadSceneMode::Single) active_ = raw;
  // The name in the file replaces the one taken from the path.
  if (j && j->is_object() && j->contains("name")) {
    if ((*j)["name"].is_string()) {
      raw->name_ = (*j)["name"].get<std::string>();
    } else {
      Log::Error("LoadScene: " + path + ": \"name\" must be a text, found " + (*j)["name"].type_name() +
                 "; keeping '" + raw->name_ + "'");
    }
  }

  if (!j) {
    Log::Error("LoadScene: scene '" + path + "' could not be read; it loads empty");
  } else if (!j->contains("objects") || !(*j)["objects"].is_array()) {
    Log::Error("LoadScene: " + path + ": expected \"objects\": [ ... ]; the scene loads empty");
  } else {
    // Build every root first (inactive), resolve references across the scene, then wake
    // the roots in order.
    FieldContext ctx;
    ctx.file = path;
    ctx.scene = true;
    // Weak, because waking one root may destroy another that has not had its turn; such a root is
    // skipped below.
    std::vector<Ref<GameObject>> roots;
    for (auto& oj : (*j)["objects"]) {
      GameObject* go = Resources::Build(oj, path, nullptr, raw, &ctx);
      if (go) {
        roots.emplace_back(go);
        ctx.roots.push_back(go);
      }
    }
    // Runs only after the last root is built, so a reference may point to an object listed later
    // in the scene.
    for (auto& d : ctx.deferred) d();
    ctx.deferred.clear();
    for (auto& r : roots)
      if (GameObject* go = r.get()) Resources::Activate(go);
  }
  // Iterates over a copy, since a handler may add or remove handlers. One removed during this
  // round is still called; one added waits for the next load.
  std::vector<std::pair<int, LoadedHandler>> handlers = loaded_;
  for (auto& [id, h] : handlers)
    if (h) h(*raw, mode);
}

// The pointer is only compared until it is found in the list, so an unknown or null scene gives
// false. Inside a frame, true means the unload is queued.
bool SceneManager::UnloadScene(Scene* scene) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](auto& p) { return p.get() == scene; });
  if (it == scenes_.end()) return false;
  if (engine_.inFrame()) {
    // By handle: a single load queued before it may have replaced the scene by then.
    queued_.push_back({-1, LoadSceneMode::Additive, scene->handle_});
    return true;
  }
  return UnloadNowByHandle(scene->handle_);
}

bool SceneManager::UnloadNowByHandle(int handle) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [handle](auto& p) { return p->handle_ == handle; });
  if (it == scenes_.end()) return false;
  Scene* scene = it->get();
  UnloadNow(scene);
  // Hooks run by the unload may have loaded or unloaded scenes: look the scene up again.
  it = std::find_if(scenes_.begin(), scenes_.end(), [scene](auto& p) { return p.get() == scene; });
  if (it == scenes_.end()) return true;
  // Ownership moves to a local, so the scene object outlives the change of active_ and is freed on
  // return.
  std::unique_ptr<Scene> doomed = std::move(*it);
  scenes_.erase(it);
  // When the active scene goes, the first remaining one takes over, or none.
  if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
  return true;
}

// Only a scene in the normal list can become active; null and the persistent scene give false.
bool SceneManager::SetActiveScene(Scene* s) {
  for (auto& p : scenes_)
    if (p.get() == s) {
      active_ = s;
      return true;
    }
  return false;
}

int SceneManager::sceneCount() const {
  return static_cast<int>(scenes_.size());
}

Scene* SceneManager::GetSceneAt(int i) const {
  if (i < 0 || i >= static_cast<int>(scenes_.size())) return nullptr;
  return scenes_[i].get();
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
  for (auto& s : scenes_)
    if (s->buildIndex_ == buildIndex) return s.get();
  return nullptr;
}

// Compares the scene's current name, which may come from its file and not from its path.
Scene* SceneManager::GetSceneByName(const std::string& name) const {
  for (auto& s : scenes_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

// Unlike sceneCount and GetSceneAt this includes the persistent scene, as the last entry.
std::vector<Scene*> SceneManager::allScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  out.push_back(dontDestroy_.get());
  return out;
}

// The returned id is what RemoveSceneLoaded needs, as the handlers themselves cannot be compared.
int SceneManager::AddSceneLoaded(LoadedHandler h) {
  int id = nextHandlerId_++;
  loaded_.emplace_back(id, std::move(h));
  return id;
}

void SceneManager::RemoveSceneLoaded(int id) {
  loaded_.erase(std::remove_if(loaded_.begin(), loaded_.end(), [id](auto& p) { return p.first == id; }),
                loaded_.end());
}

// The persistent scene is emptied last, so its objects are still there while the other scenes go.
// The queues are cleared at the end, which also drops requests queued by hooks during the
// teardown.
void SceneManager::DestroyAll() {
  for (auto& s : scenes_) UnloadNow(s.get());
  scenes_.clear();
  UnloadNow(dontDestroy_.get());
  active_ = nullptr;
  queued_.clear();
  async_.clear();
}

}  // namespace platform
