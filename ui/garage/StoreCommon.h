#pragma once
// What the three garage stores share: the buy and lock button record, building a model on
// the stand, the stand's shadow and a few small helpers.
#include <functional>
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "ui/framework/Widgets.h"

namespace platform {
class GameObject;
class Transform;
class Image;
struct Prefab;
}  // namespace platform

namespace game {

// A button with a caption and a replaceable action: the buy and the lock buttons.
struct DialogDataClass {
  platform::Ref<platform::Button> btn;
  platform::Ref<platform::Text> txt;
  std::function<void()> action;

  // Stores the action, sets the caption and makes a click run the stored action.
  void Init(std::function<void()> a, const std::string& value);
  void SetActive(bool value);
  // Shown with this caption; the action is replaced when one is given.
  void Activate(const std::string& value, std::function<void()> a = {});
  bool active() const;

  template <class V>
  void Fields(V& v) {
    v("btn", btn);
    v("txt", txt);
  }
};

namespace garage {

// Destroys `model` (when alive) and builds `prefab` under `stand` at `localPosition`, no
// rotation, unit scale. Null (logged by the loader) when the template is missing.
platform::GameObject* BuildOnStand(platform::Ref<platform::GameObject>& model, const platform::Prefab& prefab,
                                   platform::Transform* stand,
                                   const platform::Vector3& localPosition = platform::Vector3(0.f));
// The garage stage's objects are not part of the store templates: the stores find them by
// name in the open scenes (inactive ones too).
static inline const char* const kStandName = "Garage_SpawnPointShow";
static inline const char* const kShadowName = "Garage_Shadow";
platform::GameObject* FindStageObject(const std::string& name);
using widgets::SetActive;
// A bilingual text of the text store (empty without the store).
std::string Text(const std::string& key, platform::Text* text = nullptr, bool bold = false);
// Fills `value` into the "{0}" of the text `key`.
std::string Format(const std::string& key, const std::string& value);
bool English();
using widgets::QuickPlay;
int XPLevel();
// Item icon names are texture paths ("Icons/Paint_Red"); an empty name gives an empty sprite.
using widgets::IconSprite;
// Asks the ad manager for a rewarded video of the game manager's zone, reports the request
// with its purpose, and plays the video once it is ready; `reward` runs when it was
// watched to the end. A video that never becomes ready leaves the caller waiting.
void RequestRewardedVideo(const std::string& purpose, std::function<void()> reward);
void PlaySwipe();
void PlayClick();
// Animates an image's fill over `duration` real seconds (stopping `handle` first when `stop`).
void Fill(const platform::Ref<platform::Image>& img, float target, float duration,
          platform::RoutineHandle& handle, bool stop);

}  // namespace garage
}  // namespace game
