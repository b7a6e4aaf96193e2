#pragma once
// The small chores every screen does with its widgets, written once: switch an object on or
// off, write a text, play an animator state, the sprite of an icon name, the quick-play
// switch. Each does nothing where the widget is missing.
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace game::widgets {

void SetActive(platform::GameObject* go, bool active);
void SetActive(const platform::Ref<platform::GameObject>& go, bool active);
// The button's object.
void SetActive(const platform::Ref<platform::Button>& button, bool active);
void SetText(const platform::Ref<platform::Text>& text, const std::string& value);
// The state from its start, when the animator runs.
void Play(const platform::Ref<platform::Animator>& animator, const std::string& state);
// The sprite of an icon name (a texture path; empty for no name): levels, mission kinds,
// colour swatches. Catalogue items show their model instead (ItemPicture.h).
platform::Sprite IconSprite(const std::string& name);
// The build runs in quick-play mode.
bool QuickPlay();

}  // namespace game::widgets
