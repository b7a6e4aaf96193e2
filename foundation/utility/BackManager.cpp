#include "foundation/utility/BackManager.h"

#include "foundation/utility/GameHooks.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

NL_REGISTER_COMPONENT(game::BackManager, "BackManager");

namespace game {

namespace {
// PagesEnum numbers the back key treats as the bottom of the navigation.
constexpr int kPageNone = 0;
constexpr int kPageMainMenu = 1;
}  // namespace

BackManager* BackManager::Instance() {
  if (!instance) instance.Reset(platform::FindObjectOfType<BackManager>());
  if (!instance) {
    platform::GameObject* go = platform::GameObject::Create("BackManager");
    instance.Reset(go->AddComponent<BackManager>());
  }
  return instance.get();
}

void BackManager::RemoveLastAction() {
  if (!actions.empty()) actions.pop_back();
}

void BackManager::ApplyBack() {
  if (!actions.empty()) {
    // A copy: the action may push or pop entries while it runs.
    Action top = actions.back();
    if (top) top();
    // Whatever is on top now goes, which need not be the entry that just ran.
    if (!actions.empty()) actions.pop_back();
    return;
  }
  if (GameHooks::hudShown()) {
    GameHooks::hudPauseProcess();
  } else if (GameHooks::mainMenuShown()) {
    GameHooks::changePage(kPageMainMenu);
  }
}

void BackManager::Update() {
  if (!platform::Input::GetKeyDown(platform::KeyCode::Escape)) return;
  // The game manager handles the back key itself in matchmaking.
  if (!AllowBack || GameHooks::multiPlayerMode()) return;
  const int page = GameHooks::currentPage();
  if (page == kPageNone || page == kPageMainMenu) {
    GameHooks::showExitDialog();
    return;
  }
  ApplyBack();
}

}  // namespace game
