/*
 * Runs the life of screens from request to rest. PageRegistry turns a page number into a screen
 * through its getters, and a screen absent from the scene is built under the UI canvas from
 * PathTable. Show and Hide flip the show flag at once, then start a routine that plays an animator
 * state, waits in real time and settles the animator's object at the end. runningRoutine holds the
 * handle that StopRunning cancels. Full pages and panels follow the same steps but differ in how
 * they treat a show that overlaps a hide, and in who plays the click sound.
 */
#include "ui/framework/UIPage.h"

#include <cmath>
#include <map>
#include <unordered_map>

#include "foundation/audio/AudioManager.h"
#include "foundation/utility/BackManager.h"
#include "multiplayer/match/MatchController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/PageChanger.h"
#include "ui/framework/ScreenStack.h"
#include "ui/framework/UIHelper.h"
#include "ui/framework/Widgets.h"

namespace game {

using platform::GameObject;
using platform::Log;

namespace {

// The screens built from "Pages/" when the scene has none, by class name. The results
// page and the registration panel have no entry: they stand in the UI scene.
const std::unordered_map<std::string, std::string>& PathTable() {
  // Built on the first call, so a look-up made during static initialisation still finds a filled
  // table.
  static const std::unordered_map<std::string, std::string> table = {
      {"MainMenuPage", "MainMenu"},
      {"VehicleStorePage", "Garage"},
      {"CharacterStorePage", "CharacterStore"},
      {"WeaponStorePage", "WeaponStore"},
      {"SelectEnvPage", "SelectEnv"},
      {"SelectGamePlayTypePage", "SelectGamePlayType"},
      {"HUDPage", "HUD"},
      {"ProgressMap", "SelectMap"},
      {"ProfilePopUp", "ProfilePopUp"},
      {"SettingsPopUp", "SettingsPopUp"},
      {"StorePopUp", "StorePopUp"},
      {"LeaderboardPopUp", "LeaderboardPopUp"},
      {"PopUp", "PopUp"},
      {"PauseGamePopUp", "PauseGamePopUp"},
      {"StatisticPopUp", "StatisticPopUp"},
  };
  return table;
}

void PlayClickBack() {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  if (AudioClipPlayer* clip = audiodata::RandomEntry(audio->SFX.clickBack)) clip->PlayOneShot();
}

// The UI scene's root canvas; one is made when there is none, so a page still has a place.
platform::Transform* UICanvas() {
  // Nested canvases are skipped. A root canvas named "Canvas" wins and ends the search; otherwise
  // the first root canvas stays. With roots "Overlay" then "Canvas", found is first Overlay and
  // then Canvas.
  platform::Canvas* found = nullptr;
  for (platform::Canvas* c : platform::FindObjectsOfType<platform::Canvas>(true)) {
    if (!c->isRootCanvas()) continue;
    if (!found || c->gameObject()->name == "Canvas") found = c;
    if (c->gameObject()->name == "Canvas") break;
  }
  if (found) return found->transform();
  Log::Warning("UIPage: no UI canvas in the open scenes; making one");
  // The name is the one the search above prefers.
  GameObject* go = GameObject::Create("Canvas");
  go->AddComponent<platform::Canvas>();
  go->AddComponent<platform::CanvasScaler>();
  return go->transform();
}

}  // namespace

// ---------------------------------------------------------------- shared

std::string UIPageCore::GetPathByName(const std::string& className) {
  auto it = PathTable().find(className);
  // An empty result tells PageInstance not to build anything, and Instance() then returns null.
  return it == PathTable().end() ? std::string() : it->second;
}

std::string UIPageCore::GetPathByType(std::type_index type) {
  // Needs the component to be registered, and under the very name PathTable uses as its key.
  const platform::ComponentTypeInfo* info = platform::ComponentRegistry::Find(type);
  return info ? GetPathByName(info->name) : std::string();
}

GameObject* UIPageCore::BuildFromTemplate(const std::string& path) {
  platform::Transform* canvas = UICanvas();
  GameObject* go = platform::Resources::Instantiate(PagesAddress + path, canvas);
  if (!go) {
    Log::Error("UIPage: cannot build the page template \"" + PagesAddress + path + "\"");
    return nullptr;
  }
  // A flat z scale would make the page's matrix singular, and every touch inside it (drag
  // areas, sliders) maps through that matrix's inverse.
  go->transform()->set_localScale({1, 1, 1});
  go->transform()->set_localPosition({0, 0, 0});
  return go;
}

GameObject* UIPageCore::AnimatorObject() const {
  return animator ? animator->gameObject() : nullptr;
}

bool UIPageCore::activated() const {
  GameObject* go = AnimatorObject();
  // The show flag alone is not enough: it is set before the object is switched on. While a hide
  // animation plays, the object is still active but show is already false, so this answers false.
  return show && go && go->activeInHierarchy();
}

void UIPageCore::PlayState(const std::string& state) {
  widgets::Play(animator, state);
}

void UIPageCore::SetAnimatorObjectActive(bool active) {
  if (GameObject* go = AnimatorObject()) go->SetActive(active);
}

void UIPageCore::StopRunning() {
  if (runningRoutine) StopCoroutine(runningRoutine);
  runningRoutine = {};
}

platform::Text* UIPageCore::CaptionBackButton() {
  if (!backBtn) return nullptr;
  platform::Text* caption = backBtn->gameObject()->GetComponentInChildren<platform::Text>(true);
  if (!caption) return nullptr;
  UIHelper* helper = UIHelper::Instance();
  if (!helper) return caption;
  // A close button too small for the word keeps its authored sign: shaped Persian wrapped
  // by the text itself would break inside the word with its halves swapped.
  const std::string sign = caption->text();
  caption->set_text(helper->Text("Back", caption, true));
  platform::RectTransform* rect = caption->rectTransform();
  // With no authored sign there is nothing to fall back to, so the word stays even if it is too
  // large.
  if (!rect || sign.empty()) return caption;
  const platform::Rect box = rect->rect();
  if (caption->preferredWidth() > box.width || caption->preferredHeight() > box.height)
    caption->set_text(sign);
  return caption;
}

// ---------------------------------------------------------------- full pages

void UIPageBase::ChangePage() {
  PageChanger::ChangePage(Page());
}

void UIPageBase::Awake() {
  if (!backBtn) return;
  backBtn->onClick.AddListener([this] { ApplyBack(); });
  // An authored backTxt is left as it stands, and then the button's text is not rewritten either.
  if (!backTxt) backTxt.Reset(CaptionBackButton());
}

void UIPageBase::Show() {
  if (show) return;
  show = true;
  screens::Raise(*this);
  // A hide still running is left to finish; the show's end puts the page back.
  runningRoutine = StartCoroutine(ShowRoutine());
}

platform::Routine UIPageBase::ShowRoutine() {
  if (show) {
    // Must come before PlayState, which does nothing on an inactive animator.
    SetAnimatorObjectActive(true);
    PlayState(UIHelper::ShowStateAnimation);
  }
  co_await platform::WaitForSecondsRealtime(transAnimationDuration);
  // Tested again after the wait: a hide that ended meanwhile has blanked runningRoutine, so a
  // later Hide could no longer stop this routine through the handle.
  if (show) {
    runningRoutine = {};
    ShowEndAnimation();
  }
}

void UIPageBase::ShowEndAnimation() {
  SetAnimatorObjectActive(true);
}

void UIPageBase::Hide() {
  if (!show) return;
  // Cleared before the touch update and the animation, so activated() is false from here on.
  show = false;
  screens::UpdateTouches();
  StopRunning();
  runningRoutine = StartCoroutine(HideRoutine());
}

platform::Routine UIPageBase::HideRoutine() {
  PlayState(UIHelper::HideStateAnimation);
  co_await platform::WaitForSecondsRealtime(transAnimationDuration);
  SetAnimatorObjectActive(false);
  // Blanked before the end hook, here and in the other routines: an override that starts a new
  // Show from the hook stores a new handle, which a later reset would wipe.
  runningRoutine = {};
  HideEndAnimation();
}

void UIPageBase::ApplyBack() {
  if (BackManager* back = BackManager::Instance()) back->ApplyBack();
  // Played here for full pages, so the click sounds for whoever calls ApplyBack, even without a
  // BackManager.
  PlayClickBack();
  if (UDPServerController::LoginToServer)
    if (UDPServerController* match = UDPServerController::instance.get()) match->UpdateProfileData();
}

// ---------------------------------------------------------------- panels

void UIPageMinimalBase::Awake() {
  if (!backBtn) return;
  backBtn->onClick.AddListener([this] { ApplyBack(); });
  // On panels the sound hangs on the button, not on ApplyBack, so a direct call of ApplyBack plays
  // none.
  backBtn->onClick.AddListener([] { PlayClickBack(); });
  if (!backTxt) CaptionBackButton();
}

void UIPageMinimalBase::Show() {
  // Shown again while open (the dialog with a new message): back on top all the same.
  const bool wasShown = show;
  show = true;
  screens::Raise(*this);
  if (wasShown) return;
  // Unlike a full page, a panel cuts a running hide short. That hide never reaches its end, so it
  // neither switches the reopened panel off nor calls HideEndAnimation.
  StopRunning();
  runningRoutine = StartCoroutine(ShowRoutine());
}

platform::Routine UIPageMinimalBase::ShowRoutine() {
  SetAnimatorObjectActive(true);
  PlayState(UIHelper::ShowStateAnimation);
  co_await platform::WaitForSecondsRealtime(animationDuration);
  runningRoutine = {};
  ShowEndAnimation();
}

void UIPageMinimalBase::Hide() {
  if (!show) return;
  show = false;
  screens::UpdateTouches();
  // Needed because the panel's ShowRoutine does not test show after its wait; left running, it
  // would call ShowEndAnimation on a closing panel.
  StopRunning();
  runningRoutine = StartCoroutine(HideRoutine());
  // Runs as the hide starts, not after the animation. The early return above keeps it to one call
  // per opening.
  PageChanger::ClosePupup(this);
}

platform::Routine UIPageMinimalBase::HideRoutine() {
  PlayState(UIHelper::HideStateAnimation);
  co_await platform::WaitForSecondsRealtime(animationDuration);
  SetAnimatorObjectActive(false);
  runningRoutine = {};
  HideEndAnimation();
}

void UIPageMinimalBase::ApplyBack() {
  if (BackManager* back = BackManager::Instance()) back->ApplyBack();
}

float UIPageMinimalBase::Truncate(float value, int digits) {
  // For 2.79 and 1 digit the scale is 10: 27.9 is cut to 27 and gives 2.7. In the same way -2.79
  // gives -2.7, not -2.8.
  const double scale = std::pow(10.0, digits);
  return static_cast<float>(std::trunc(static_cast<double>(value) * scale) / scale);
}

// ---------------------------------------------------------------- page registry

namespace {
// A function-local map, because NL_REGISTER_PAGE fills it from static objects in other source
// files, whose initialisation order is not fixed.
std::map<PagesEnum, PageRegistry::Getter>& Registry() {
  static std::map<PagesEnum, PageRegistry::Getter> registry;
  return registry;
}
std::map<PagesEnum, PageRegistry::Getter>& CachedRegistry() {
  static std::map<PagesEnum, PageRegistry::Getter> registry;
  return registry;
}
}  // namespace

void PageRegistry::Register(PagesEnum page, Getter getter) {
  // A second registration for the same page replaces the first.
  Registry()[page] = std::move(getter);
}

PageRegistry::Saved PageRegistry::Replace(PagesEnum page, Getter getter) {
  // Indexing adds an empty getter for a page that was not registered; Restore removes such entries
  // again.
  Saved old{Registry()[page], CachedRegistry()[page]};
  Registry()[page] = getter;
  CachedRegistry()[page] = std::move(getter);
  return old;
}

void PageRegistry::Restore(PagesEnum page, Saved saved) {
  Registry()[page] = std::move(saved.plain);
  CachedRegistry()[page] = std::move(saved.cached);
  // Has() only counts entries, so an empty one left here would make an unregistered page look
  // registered.
  if (!Registry()[page]) Registry().erase(page);
  if (!CachedRegistry()[page]) CachedRegistry().erase(page);
}

UIPageCore* PageRegistry::Get(PagesEnum page) {
  auto it = Registry().find(page);
  // An entry can hold an empty getter, and calling an empty std::function throws.
  if (it == Registry().end() || !it->second) return nullptr;
  return it->second();
}

void PageRegistry::RegisterCached(PagesEnum page, Getter getter) {
  CachedRegistry()[page] = std::move(getter);
}

UIPageCore* PageRegistry::GetCached(PagesEnum page) {
  auto it = CachedRegistry().find(page);
  return it == CachedRegistry().end() || !it->second ? nullptr : it->second();
}

bool PageRegistry::Has(PagesEnum page) {
  // True means only that an entry exists; Get can still return null, for example when the template
  // cannot be built.
  return Registry().count(page) != 0;
}

}  // namespace game
