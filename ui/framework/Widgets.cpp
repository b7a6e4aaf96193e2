/*
 * Forwards small widget operations after a null check, so screens can call them on optional parts.
 */
#include "ui/framework/Widgets.h"

#include "foundation/data/DatabaseManager.h"

namespace game::widgets {

void SetActive(platform::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

void SetActive(const platform::Ref<platform::GameObject>& go, bool active) {
  SetActive(go.get(), active);
}

void SetActive(const platform::Ref<platform::Button>& button, bool active) {
  if (button) button->gameObject()->SetActive(active);
}

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
  if (text) text->set_text(value);
}

void Play(const platform::Ref<platform::Animator>& animator, const std::string& state) {
  // A call on an inactive animator is dropped, not kept for later, so switch its object on first.
  if (animator && animator->isActiveAndEnabled()) animator->Play(state, -1, 0.f);
}

platform::Sprite IconSprite(const std::string& name) {
  // Only the name is recorded; nothing here checks that the texture exists.
  platform::Sprite s;
  s.name = name;
  s.texture = name;
  return s;
}

bool QuickPlay() {
  DatabaseManager* db = DatabaseManager::Instance();
  // Without a database the answer is false.
  return db && db->settings.QuickPlay;
}

}  // namespace game::widgets
