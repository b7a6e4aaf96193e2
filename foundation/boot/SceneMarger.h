#pragma once
// The boot loader of the first scene: loads the UI scene and then the multiplayer scenes,
// by build index, additively and asynchronously; or, with AsyncLoad off, the UI scene
// alone in single mode, which replaces the first scene.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"

namespace game {

class SceneMarger : public platform::Behaviour {
 public:
  int uiBuildIndex = -1;  // -1: no UI scene, and nothing is loaded on either path
  bool AsyncLoad = true;
  bool DelayLoad = false;  // wait 1 s of scaled time first
  std::vector<int> multiplayerBuildIndex;
  std::shared_ptr<platform::AsyncOperation> async;  // the load under way

  void Start() override;

  template <class V>
  void Fields(V& v) {
    v("uiBuildIndex", uiBuildIndex);
    v("AsyncLoad", AsyncLoad);
    v("DelayLoad", DelayLoad);
    v("multiplayerBuildIndex", multiplayerBuildIndex);
  }

 private:
  platform::Routine Boot();
};

}  // namespace game
