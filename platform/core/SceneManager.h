#pragma once
// Scenes by build index (resources/scenes.json lists the scene files in build order).
// Single loads replace every loaded scene except the objects kept with DontDestroyOnLoad;
// additive loads add one. Asynchronous loads complete over a few frames.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GameObject;
class Engine;

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  int handle() const { return handle_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

 private:
  friend class SceneManager;
  friend class GameObject;
  friend class Transform;
  friend class Engine;
  std::string name_, path_;
  int buildIndex_ = -1;
  int handle_ = 0;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return progress_; }
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  bool done_ = false;
  float progress_ = 0;
  int framesLeft_ = 0;
  int buildIndex_ = -1;
  LoadSceneMode mode_ = LoadSceneMode::Single;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // Build list.
  int sceneCountInBuildSettings() const { return static_cast<int>(buildList_.size()); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  void SetBuildList(std::vector<std::string> scenePaths);
  bool LoadBuildList();  // reads resources/scenes.json

  // Loads run at the next frame boundary when called inside a frame (so the caller is
  // never destroyed under its own feet), at once otherwise. Returns false for an index
  // outside the build list (logged).
  bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Completes over a few frames; null for a bad index (logged).
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                 LoadSceneMode mode = LoadSceneMode::Additive);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                 LoadSceneMode mode = LoadSceneMode::Additive);
  // Like loads, an unload asked for inside a frame runs at the start of the next frame, so
  // a routine or hook of the scene never loses its own object under its feet. False when
  // the scene is not loaded.
  bool UnloadScene(Scene* scene);

  Scene* GetActiveScene() const { return active_; }
  bool SetActiveScene(Scene* s);
  int sceneCount() const;  // loaded scenes, without the keep-alive scene
  Scene* GetSceneAt(int i) const;
  Scene* GetSceneByBuildIndex(int buildIndex) const;
  Scene* GetSceneByName(const std::string& name) const;
  Scene* dontDestroyScene() const { return dontDestroy_.get(); }
  // Every scene with objects, keep-alive scene last.
  std::vector<Scene*> allScenes() const;

  // Fired after a scene has loaded and its objects woke.
  using LoadedHandler = std::function<void(Scene&, LoadSceneMode)>;
  int AddSceneLoaded(LoadedHandler h);
  void RemoveSceneLoaded(int id);

  // A fresh empty scene (what runs when no scene is loaded yet), made active.
  Scene* CreateScene(const std::string& name);

  // Engine hooks.
  void ProcessFrameStart();  // applies queued loads, advances async ones
  void DestroyAll();

 private:
  void DoLoad(int buildIndex, LoadSceneMode mode);
  void UnloadNow(Scene* s);
  Engine& engine_;
  std::vector<std::string> buildList_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> dontDestroy_;
  Scene* active_ = nullptr;
  int nextHandle_ = 1;
  struct Queued {
    int buildIndex;
    LoadSceneMode mode;
    int unloadHandle = 0;  // non-zero: unload the scene with this handle instead
  };
  bool UnloadNowByHandle(int handle);
  std::vector<Queued> queued_;
  std::vector<std::shared_ptr<AsyncOperation>> async_;
  std::vector<std::pair<int, LoadedHandler>> loaded_;
  int nextHandlerId_ = 1;
};

}  // namespace platform
