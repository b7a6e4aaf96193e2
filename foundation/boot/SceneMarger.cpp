#include "foundation/boot/SceneMarger.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"

NL_REGISTER_COMPONENT(game::SceneMarger, "SceneMarger");

namespace game {

using platform::Engine;
using platform::LoadSceneMode;
using platform::Routine;

void SceneMarger::Start() {
  StartCoroutine(Boot());
}

Routine SceneMarger::Boot() {
  if (DelayLoad) co_await platform::WaitForSeconds(1.f);
  Engine* engine = Engine::Current();
  if (!engine) co_return;
  // No UI scene: nothing to load on either path.
  if (uiBuildIndex == -1) co_return;
  if (!AsyncLoad) {
    engine->scenes().LoadScene(uiBuildIndex, LoadSceneMode::Single);
    co_return;
  }
  // The UI scene first, then each multiplayer scene, each once the previous one is done;
  // a load already done at its first test lets the next one start in the same frame.
  std::vector<int> order{uiBuildIndex};
  order.insert(order.end(), multiplayerBuildIndex.begin(), multiplayerBuildIndex.end());
  for (int index : order) {
    // A refused load (a bad index: the scene loader logs it) is skipped.
    async = engine->scenes().LoadSceneAsync(index, LoadSceneMode::Additive);
    while (async && !async->isDone()) co_await platform::WaitForEndOfFrame();
  }
}

}  // namespace game
