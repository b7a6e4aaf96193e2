/*
 * Gives the store pages their shared button record and a set of small helpers. A page calls Init
 * on a dialog, then Activate or SetActive as the shown item changes; the click listener stays and
 * only the stored action is swapped. Helpers that need a manager fetch it at each call, and fall
 * back to a default or do nothing when it is null.
 */
#include "ui/garage/StoreCommon.h"

#include "foundation/audio/AudioManager.h"
#include "foundation/data/DatabaseManager.h"
#include "foundation/tween/Tween.h"
#include "gameplay/run/Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "services/ads/AdwellManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/framework/UIHelper.h"

namespace game {

void DialogDataClass::Init(std::function<void()> a, const std::string& value) {
  action = std::move(a);
  if (txt) txt->set_text(value);
  // Init adds a listener without removing one, so a second call would run the action twice per
  // click. The lambda holds `this`, so the record must stay at its address.
  if (btn)
    btn->onClick.AddListener([this] {
      if (action) action();
    });
}

void DialogDataClass::SetActive(bool value) {
  if (btn) btn->gameObject()->SetActive(value);
}

void DialogDataClass::Activate(const std::string& value, std::function<void()> a) {
  SetActive(true);
  if (txt) txt->set_text(value);
  // An empty `a` keeps the former action, so the caption can change alone.
  if (a) action = std::move(a);
}

bool DialogDataClass::active() const {
  return btn && btn->gameObject()->activeSelf();
}

namespace garage {

platform::GameObject* BuildOnStand(platform::Ref<platform::GameObject>& model, const platform::Prefab& prefab,
                                   platform::Transform* stand, const platform::Vector3& localPosition) {
  // The old model goes first, so an empty prefab or a null stand leaves the stand bare and `model`
  // null.
  if (model) platform::Destroy(model.get());
  model.Reset(nullptr);
  if (!stand || prefab.empty()) return nullptr;
  platform::GameObject* go = platform::Resources::Instantiate(prefab, stand);
  if (!go) return nullptr;
  platform::Transform* tr = go->transform();
  tr->set_localPosition(localPosition);
  tr->set_localRotation(platform::math::Identity());
  tr->set_localScale(platform::Vector3(1.f));
  model.Reset(go);
  return go;
}

platform::GameObject* FindStageObject(const std::string& name) {
  // Walks the transforms and takes the first match, so a stage object's name has to be unique.
  for (platform::Transform* t : platform::FindObjectsOfType<platform::Transform>(true))
    if (t->gameObject()->name == name) return t->gameObject();
  return nullptr;
}

std::string Text(const std::string& key, platform::Text* text, bool bold) {
  UIHelper* helper = UIHelper::Instance();
  return helper ? helper->Text(key, text, bold) : std::string();
}

std::string Format(const std::string& key, const std::string& value) {
  return UIHelper::Format(Text(key), value);
}

bool English() {
  return UIHelper::English();
}

int XPLevel() {
  DatabaseManager* db = DatabaseManager::Instance();
  // Level 1 stands in without a database: an item with neededLevel 5 then shows as locked, one
  // with 1 does not.
  return db ? db->CurrencyProfile.CurrentXPLevel() : 1;
}

void RequestRewardedVideo(const std::string& purpose, std::function<void()> reward) {
  Manager* manager = Manager::Instance();
  const std::string zone = manager ? manager->videoZoneId() : std::string();
  if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
    analytics->EventAdwellRequestState();
    analytics->EventAdwellPlayerType(purpose);
  }
  AdwellManager* ads = AdwellManager::Instance();
  // Without an ad manager the request ends here, already reported, and `reward` never runs.
  if (!ads) return;
  ads->RequestVideo(zone, {}, {},
                    [reward] {
                      if (AdwellManager* a = AdwellManager::Instance()) a->PlayVideo(reward, false, {});
                    },
                    {});
}

void PlaySwipe() {
  if (AudioManager* audio = AudioManager::Instance())
    if (AudioClipPlayer* clip = audiodata::RandomEntry(audio->SFX.swipeItem)) clip->PlayOneShot();
}

void PlayClick() {
  if (AudioManager* audio = AudioManager::Instance())
    if (AudioClipPlayer* clip = audiodata::RandomEntry(audio->SFX.click)) clip->PlayOneShot();
}

void Fill(const platform::Ref<platform::Image>& img, float target, float duration,
          platform::RoutineHandle& handle, bool stop) {
  // A missing image returns before the stop, so a tween already under `handle` is left alone.
  if (!img) return;
  if (stop) Tween::StopTween(handle);
  handle = Tween::FillAmountLerp(img, target, duration, false);
}

}  // namespace garage
}  // namespace game
