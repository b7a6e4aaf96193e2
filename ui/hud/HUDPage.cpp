/*
 * Drives the in-game HUD: writes the readouts, owns the smaller panels, and turns touch and
 * keyboard input into throttle, steering, braking and special moves. Awake wires the controls and
 * panels, Show sets the layout for the game mode, Update ticks the panels and polls the keys, and
 * Hide releases all input and stops the routines. The bike and its steering are looked up at each
 * use and may be missing. Touch and keyboard share one throttle, so keyThrottle_ and
 * simpleCtrlEntered record who holds it, and neither releases it while the other still does.
 */
#include "ui/hud/HUDPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/audio/AudioManager.h"
#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/GameHooks.h"
#include "foundation/utility/PersianTextFixHelper.h"
#include "gameplay/camera/CameraController.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/player/PlayerControllerSmooth.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/framework/PopUp.h"
#include "ui/framework/Widgets.h"
#include "ui/hud/HudText.h"
#include "ui/menus/PauseGamePopUp.h"
#include "ui/popups/FeedbackPopUp.h"

NL_REGISTER_COMPONENT(game::HUDPage, "HUDPage");
NL_REGISTER_PAGE(game::HUDPage, game::PagesEnum::HUD);

namespace game {

using platform::Input;
using platform::KeyCode;
using platform::Vector2;
using platform::Vector3;

namespace {

using widgets::SetActive;

template <class C>
void SetParentActive(const platform::Ref<C>& c, bool active) {
  // Switches the parent and not the component's own object, so that whatever sits beside the
  // readout goes with it. A missing component or one without a parent is ignored.
  if (C* comp = c.get())
    if (platform::Transform* parent = comp->transform()->parent()) parent->gameObject()->SetActive(active);
}

using widgets::SetText;

PlayerManager* LocalBike() {
  return PlayerManager::Instance();
}

PlayerControllerSmooth* LocalSteering() {
  return PlayerControllerSmooth::Instance();
}

}  // namespace

// ---------------------------------------------------------------- creation

void HUDPage::Awake() {
  UIPage<HUDPage>::Awake();
  BindControls();
  miniMap.Init(*this);
  continuePannel.Init(*this);
  raceInfo.Init(*this);
  fastResultPopup.Init(*this);
  healthBar.Init();
  bossFight.hud = this;
  collectItem.hud = this;
  tutorial.hud = this;
  // The hooks capture nothing and find the page when called, so they do not hold on to a page that
  // has been destroyed. With no page, the HUD counts as not shown and a pause request does
  // nothing.
  GameHooks::hudShown = [] {
    HUDPage* hud = HUDPage::Cached();
    return hud && hud->show;
  };
  GameHooks::hudPauseProcess = [] {
    if (HUDPage* hud = HUDPage::Cached()) hud->PauseProcces();
  };
  // The control scheme the player chose.
  if (DatabaseManager* db = DatabaseManager::Instance())
    SetController(static_cast<int>(db->settings.controller));
}

void HUDPage::OnDestroy() {
  raceInfo.ReleaseStart();
  // The hooks are reset only when this page is the current one or no current one is left.
  // Otherwise a newer page has already installed its own, and resetting would cut it off.
  if (instance.get() == this || !instance) {
    GameHooks::hudShown = [] { return false; };
    GameHooks::hudPauseProcess = [] {};
  }
}

void HUDPage::BindControls() {
  // The listeners that need the page hold this reference and test it at each call, so an event
  // that arrives after the page is gone has no effect.
  platform::Ref<HUDPage> self(this);
  if (platform::PointerEvents* left = leftArrowTrigger.get()) {
    // Enter and exit are used instead of press and release, so a finger sliding from one arrow to
    // the other changes the direction without being lifted.
    left->onPointerEnter.AddListener([](platform::PointerEventData&) {
      if (PlayerControllerSmooth* s = LocalSteering()) s->LeftMove(true);
    });
    left->onPointerExit.AddListener([](platform::PointerEventData&) {
      if (PlayerControllerSmooth* s = LocalSteering()) s->LeftMove(false);
    });
  }
  if (platform::PointerEvents* right = rightArrowTrigger.get()) {
    right->onPointerEnter.AddListener([](platform::PointerEventData&) {
      if (PlayerControllerSmooth* s = LocalSteering()) s->RightMove(true);
    });
    right->onPointerExit.AddListener([](platform::PointerEventData&) {
      if (PlayerControllerSmooth* s = LocalSteering()) s->RightMove(false);
    });
  }
  if (platform::PointerEvents* area = simpleCtrlEvent.get()) {
    area->onPointerDown.AddListener([self](platform::PointerEventData& e) {
      if (HUDPage* h = self.get()) h->SetSimpleCtrlActive(true, e.position);
    });
    area->onDrag.AddListener([self](platform::PointerEventData& e) {
      if (HUDPage* h = self.get()) h->SetSimpleCtrlDrag(e.position);
    });
    // Leaving the area ends the control just as lifting the finger does. Both events may arrive
    // for one touch; the second only repeats the same reset.
    auto release = [self](platform::PointerEventData&) {
      if (HUDPage* h = self.get()) h->SetSimpleCtrlActive(false, Vector2(0.f, 0.f));
    };
    area->onPointerUp.AddListener(release);
    area->onPointerExit.AddListener(release);
  }
  if (platform::Button* b = specialMovement.get())
    b->onClick.AddListener([self] {
      if (HUDPage* h = self.get()) h->SpecialMoveMent();
    });
  if (platform::Button* b = specialBrake.get())
    b->onClick.AddListener([self] {
      if (HUDPage* h = self.get()) h->SpecialBrake();
    });
  if (platform::Button* b = pauseGameBtn.get())
    b->onClick.AddListener([self] {
      if (HUDPage* h = self.get()) h->PauseProcces();
    });
  if (platform::Button* b = cameraChange.get())
    b->onClick.AddListener([self] {
      if (HUDPage* h = self.get()) h->CameraChange();
    });
}

void HUDPage::Start() {
  // SetSimpleCtrlHandle scales the handle's travel by this width, so it is measured once, before
  // play.
  if (platform::RectTransform* r = simpleCtrlRect.get()) simpleUILength = r->rect().width;
  healthBar.Hide();
  HudText::SetLanguageFont(dailyQuestTtitle.get(), false);
  HudText::SetLanguageFont(dailyQuestDone.get(), false);
  started_ = true;
}

void HUDPage::Update() {
  miniMap.Update();
  multiplayer.Update();
  healthBar.Update();
  bossFight.Update();
  // Feeds the double-tap test in SetSimpleCtrlActive: the longer the pause between two taps, the
  // less they add up.
  doubleClickTimer += platform::Time::deltaTime();
  KeyboardControls();
}

// The keyboard works the HUD's own controls: what a finger would do on them. Keys are
// followed by their held state, so a key held while the HUD was away counts once it shows.
void HUDPage::KeyboardControls() {
  if (!show) {
    keyThrottle_ = keyLeft_ = keyRight_ = false;
    return;
  }
  if (PlayerManager* bike = LocalBike()) {
    const bool up = Input::GetKey(KeyCode::UpArrow);
    // The throttle is written only when the key changes. Writing it each frame would cancel the
    // throttle of a finger on the drag area.
    if (up && !keyThrottle_) bike->inputAcceleration = true;
    // A finger still on the drag area keeps the throttle.
    if (!up && keyThrottle_ && !simpleCtrlEntered) bike->inputAcceleration = false;
    // Updated only while a bike exists, so an Up key already held when the bike appears still
    // counts as a new press.
    keyThrottle_ = up;
  }
  // Acts once per press and goes through the same speed check as the on-screen button.
  if (Input::GetKeyDown(KeyCode::DownArrow)) SpecialBrake();
  const bool left = Input::GetKey(KeyCode::LeftArrow);
  const bool right = Input::GetKey(KeyCode::RightArrow);
  if (PlayerControllerSmooth* steering = LocalSteering()) {
    // Only changes are passed on, the release as false. Sending the state each frame would
    // override the on-screen arrows.
    if (left != keyLeft_) steering->LeftMove(left);
    if (right != keyRight_) steering->RightMove(right);
  }
  keyLeft_ = left;
  keyRight_ = right;
}

// ---------------------------------------------------------------- page

void HUDPage::Show() {
  UIPage<HUDPage>::Show();
  if (CameraController* cam = CameraController::Instance()) cam->CameraActive(true);
  PauseBtnInteractable(true);
  DailyQuestHide();
  SetActive(healthPanel, true);
  SetActive(speedPanel, true);
  if (platform::Text* t = chapterLevelTitle.get()) t->gameObject()->SetActive(false);
  Manager* manager = Manager::Instance();
  // Without a manager the HUD is laid out as for a time trial.
  const Manager::GameType mode = manager ? manager->gameMode : Manager::GameType::TimeTrial;
  if (mode == Manager::GameType::TimeTrial) {
    ShowDistanceHUD(true);
    ShowSpeedHUD(true);
    ShowHealthHUD(true);
    // The quest box was hidden above, so this update has to come after it to be able to show the
    // box again.
    if (manager) manager->DailyQuest.UpdateHud();
  } else if (mode == Manager::GameType::Multiplayer) {
    ShowDistanceHUD(false);
    ShowSpeedHUD(true);
    ShowHealthHUD(true);
  } else if (mode == Manager::GameType::Race) {
    ShowDistanceHUD(false);
  }
  // The drag control starts released: pad hidden, steering centred, and the throttle off unless
  // the keyboard holds it.
  SetSimpleCtrlActive(false, Vector2(0.f, 0.f));
  DatabaseManager* db = DatabaseManager::Instance();
  const bool race = manager && manager->RaceGame;
  // Hints belong to races of chapter index 0. The controller intro needs a new user at level index
  // 0; the wheelie hint comes at level index 4 for new and old users alike.
  if (db && race && db->levelManager.chapterIndex == 0) {
    if (db->newUser && db->levelManager.levelIndex == 0) tutorial.ShowControllerIntro();
    if (db->levelManager.levelIndex == 4) tutorial.ShowWheeleTechnique();
  }
}

void HUDPage::Hide() {
  UIPage<HUDPage>::Hide();
  if (FeedbackPopUp* feedback = FeedbackPopUp::Instance()) feedback->FeedBackItemsSetOff();
  PauseBtnInteractable(false);
  miniMap.Hide();
  continuePannel.Hide();
  raceInfo.Hide();
  bossFight.Hide();
  collectItem.Hide();
  if (platform::Animator* a = animator.get()) a->gameObject()->SetActive(false);
  // Must come before the next call, which leaves the throttle on while keyThrottle_ is set. In the
  // other order, hiding the HUD with Up held would leave the bike accelerating.
  keyThrottle_ = keyLeft_ = keyRight_ = false;
  SetSimpleCtrlActive(false, Vector2(0.f, 0.f));
  // The HUD goes at once: its own hide animation and every panel routine stop here.
  StopAllCoroutines();
  // The handle is emptied because the routine it referred to has just been stopped.
  runningRoutine = {};
  if (CameraController* cam = CameraController::Instance()) cam->CameraActive(false);
}

// ---------------------------------------------------------------- readouts

void HUDPage::set_Speed(int value) {
  SetText(speedTxt, std::to_string(value));
}

void HUDPage::set_Distance(float value) {
  char buf[32];
  // Six significant digits without trailing zeros: 250 is written as "250" and 1234.567 as
  // "1234.57".
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
  SetText(distanceTxt, buf);
}

void HUDPage::set_Difficulty(int value) {
  SetText(difficultyTxt, std::to_string(value) + " Dif");
}

void HUDPage::set_GameTime(int value) {
  SetText(gameTimeTxt, std::to_string(value) + " Time");
}

void HUDPage::set_Health(float value) {
  platform::Image* bar = healthbarImg.get();
  if (!bar) return;
  // Compared with the fill still on the bar, so it has to run before the new value is written. A
  // drop from 0.8 to 0.6 plays the effect; a rise or an equal value does not.
  if (value < bar->fillAmount()) {
    // Replays the blood effect.
    if (platform::GameObject* fx = healthBloodFX.get()) {
      fx->SetActive(false);
      fx->SetActive(true);
    }
  }
  bar->set_fillAmount(value);
}

void HUDPage::SetOldRecord(float value) {
  platform::Text* t = oldRecordTxt.get();
  if (!t) return;
  // Zero means there is no record yet, and the label is hidden.
  t->gameObject()->SetActive(value != 0.f);
  char buf[48];
  std::snprintf(buf, sizeof buf, "Record: %g", static_cast<double>(value));
  t->set_text(buf);
}

void HUDPage::NewRecord() {
  SetText(oldRecordTxt, "new Record");
}

void HUDPage::HideOldRecord() {
  if (platform::Text* t = oldRecordTxt.get()) t->gameObject()->SetActive(false);
}

void HUDPage::SpecialMovementBtnAdd(int count) {
  // Two steps so that -10000000 cannot overflow a large count.
  const long long next = static_cast<long long>(specialMoveCount) + count;
  // The count stays between 0 and 1000000000. With 3 moves left, adding -10000000 gives 0 and
  // disables the button; adding 2 gives 5 and plays the show animation, which a loss does not.
  specialMoveCount = static_cast<int>(std::clamp<long long>(next, 0, 1000000000));
  SetText(specialMoveCountTXT, std::to_string(specialMoveCount));
  if (platform::Button* b = specialMovement.get()) b->set_interactable(specialMoveCount > 0);
  if (count > 0)
    if (platform::Animator* a = specialMovementAnimator.get()) a->Play("Show");
}

void HUDPage::EnableSpecialBrakeBtn(bool value) {
  if (platform::Button* b = specialBrake.get()) b->gameObject()->SetActive(value);
}

void HUDPage::PauseBtnInteractable(bool enable) {
  if (platform::Button* b = pauseGameBtn.get()) b->set_interactable(enable);
}

void HUDPage::DailyQueUpdate(const std::string& title, const std::string& done) {
  // The box is switched off and on around the new text, so whatever it does on being enabled
  // happens again for each update.
  SetActive(dailyQuestRoot, false);
  // Quest titles are authored as typed; Persian ones are shaped here (Latin passes as is).
  SetText(dailyQuestTtitle, PersianTextFixHelper::ToPersian(title, 50));
  SetText(dailyQuestDone, done);
  SetActive(dailyQuestRoot, true);
}

void HUDPage::DailyQuestPrize() {
  const platform::Color green(0.f, 1.f, 0.f, 1.f);
  if (platform::Text* t = dailyQuestTtitle.get()) t->set_color(green);
  if (platform::Text* t = dailyQuestDone.get()) t->set_color(green);
  if (AudioManager* audio = AudioManager::Instance()) audio->SFX.Statistic.applauseSpecial.PlayOneShot();
  // Stays empty when there is no manager or no quest. The popup is shown all the same, and its
  // callback closes the quest box.
  std::string prize;
  if (Manager* manager = Manager::Instance())
    if (const Quest::QuestStruct* q = manager->DailyQuest.GetDailyQuest()) prize = q->GetPrizeText();
  platform::Ref<HUDPage> self(this);
  if (PopUp* dialog = PopUp::Instance())
    dialog->Show(HudText::Format(HudText::Get("QuestRewardPopup"), prize), [self] {
      if (HUDPage* h = self.get()) h->DailyQuestHide();
    });
}

void HUDPage::DailyQuestHide() {
  SetActive(dailyQuestRoot, false);
}

// Exactly one scheme's controls are visible for 0 and 1, and neither for 2. Any other value leaves
// the present ones in place.
void HUDPage::SetController(int type) {
  switch (type) {
    case 0:
      SetActive(defaultController, true);
      SetActive(simpleController, false);
      break;
    case 1:
      SetActive(defaultController, false);
      SetActive(simpleController, true);
      break;
    case 2:
      SetActive(defaultController, false);
      SetActive(simpleController, false);
      break;
    default:
      break;
  }
}

void HUDPage::PauseProcces() {
  // A multiplayer game cannot be paused, nor can one whose bike is dead. A missing bike does not
  // prevent it. The pause button and the hudPauseProcess hook both come through here.
  if (Manager::MultiPlayerMode) return;
  PlayerManager* bike = LocalBike();
  if (bike && bike->isDead()) return;
  if (PauseGamePopUp* pause = PauseGamePopUp::Instance()) pause->Show();
}

void HUDPage::CameraChange() {
  if (Manager* manager = Manager::Instance()) manager->ChangeCameraButton();
}

void HUDPage::ShowChapterTitle(const std::string& title) {
  platform::Text* t = chapterLevelTitle.get();
  if (!t) return;
  t->set_text(title);
  t->gameObject()->SetActive(true);
}

void HUDPage::ShowDistanceHUD(bool value) {
  SetParentActive(distanceTxt, value);
}

void HUDPage::ShowSpeedHUD(bool value) {
  SetParentActive(speedTxt, value);
}

void HUDPage::ShowHealthHUD(bool value) {
  SetParentActive(healthbarImg, value);
}

void HUDPage::ShowMultiplayerGameCounter() {
  // The lambda captures nothing, and has to stay so: it is a temporary that is gone when the
  // coroutine resumes, and captured values would go with it. The count takes three real seconds
  // whatever the time scale, and Hide stops it with the other routines.
  StartCoroutine([]() -> platform::Routine {
    for (const char* n : {"3", "2", "1"}) {
      if (PopUp* dialog = PopUp::Instance()) dialog->Show(n, 0.9f);
      co_await platform::WaitForSecondsRealtime(1.f);
    }
  }());
}

int HUDPage::ctrlSimpleMaxLength() {
  // The drag in pixels that gives full steering: a fifth of the screen, 216 on a width of 1080. A
  // width below 5 gives zero, which SetSimpleCtrlDrag turns away.
  return platform::Screen::width() / 5;
}

// ---------------------------------------------------------------- controls

void HUDPage::SetSimpleCtrlActive(bool active, const Vector2& position) {
  PlayerManager* bike = LocalBike();
  // Both sizes are at least 1, so the divisions below are defined.
  const float w = static_cast<float>(std::max(platform::Screen::width(), 1));
  const float h = static_cast<float>(std::max(platform::Screen::height(), 1));
  // Maps pixels to a 1080 by 1920 layout with its origin in the centre. On a 720 by 1280 screen,
  // the point 360, 640 becomes 0, 0 and the point 720, 1280 becomes 540, 960.
  const Vector3 local(position.x / w * 1080.f - 540.f, position.y / h * 1920.f - 960.f, 0.f);
  if (active) {
    // Double tap: the bucket fills with game time, each tap takes 0.4 out of it.
    if (doubleClickTimer > 1.f) doubleClickTimer = 0.f;
    doubleClickTimer -= 0.4f;
    // After a long pause the first tap leaves -0.4. A second one 0.2 s later reaches -0.6 and
    // triggers the move; after 0.35 s it reaches only -0.45 and does not. Two taps therefore have
    // to fall within about 0.3 s.
    if (doubleClickTimer < -0.5f) {
      if (bike) bike->SpecialMovementMode();
      // Puts the timer back at its limit, so the next tap after a frame has passed starts a new
      // pair instead of triggering again.
      doubleClickTimer = 1.f;
    }
    if (bike) bike->inputAcceleration = true;
    if (platform::RectTransform* r = simpleCtrlRect.get()) {
      r->gameObject()->SetActive(true);
      r->transform()->set_localPosition(local);
    }
    // Drags are measured from this point, and simpleCtrlEntered lets them through until the
    // release.
    simpleCtrlInitPos = position;
    simpleCtrlEntered = true;
    return;
  }
  // The keyboard's throttle stays while Up is held.
  if (bike && !keyThrottle_) bike->inputAcceleration = false;
  if (platform::RectTransform* r = simpleCtrlRect.get()) {
    r->gameObject()->SetActive(false);
    r->transform()->set_localPosition(local);
  }
  simpleCtrlEntered = false;
  // Steering is centred on release, since dirValue would otherwise keep the last drag.
  if (PlayerControllerSmooth* s = LocalSteering()) s->dirValue = 0.f;
  SetSimpleCtrlHandle(0.f);
}

void HUDPage::SetSimpleCtrlDrag(const Vector2& position) {
  // A drag without a press before it has no starting point and is ignored.
  if (!simpleCtrlEntered) return;
  const float L = static_cast<float>(ctrlSimpleMaxLength());
  if (L <= 0.f) return;
  float d = position.x - simpleCtrlInitPos.x;
  // The anchor follows the finger past the full lock, so reversing steers back at once.
  if (d > L) {
    // With a lock of 216, a press at 500 dragged to 800 is 84 too far: the anchor moves to 584 and
    // the input is 1. Coming back to 790 already eases it to about 0.95.
    simpleCtrlInitPos.x += d - L;
    d = L;
  } else if (d < -L) {
    // The bracket is negative here, so the anchor moves left. A press at 500 dragged to 200 gives
    // -300, and the anchor goes to 416.
    simpleCtrlInitPos.x -= -(d + L);
    d = -L;
  }
  const float input = std::clamp(d / L, -1.f, 1.f);
  dragLength = input;
  if (PlayerControllerSmooth* s = LocalSteering()) s->dirValue = input;
  SetSimpleCtrlHandle(input);
}

void HUDPage::SetSimpleCtrlHandle(float input) {
  platform::RectTransform* handle = simpleHandleRect.get();
  if (!handle) return;
  // The curve is read from 0 to 1 while the input runs from -1 to 1, so centre is 0.5. Sideways
  // the handle travels half the pad's width each way: on a pad 300 wide, full right is 150.
  const float t = std::clamp(input * 0.5f + 0.5f, 0.f, 1.f);
  handle->transform()->set_localPosition(
      Vector3(simpleUILength * input * 0.5f, simpleHandCurve.Evaluate(t), 0.f));
}

void HUDPage::SpecialMoveMent() {
  PlayerManager* bike = LocalBike();
  Manager* manager = Manager::Instance();
  if (!bike || !manager) return;
  // Refused while the bike slides, while a special move is running and before the game has
  // started, so no move is taken from the count for nothing. The count itself is not tested,
  // because SpecialMovementBtnAdd disables the button at zero.
  if (bike->slidingstate || bike->SpecialMovementState || !manager->gameStart) return;
  bike->SpecialMovementMode();
  SpecialMovementBtnAdd(-1);
  manager->WheelePowerupCounter();
  if (AudioManager* audio = AudioManager::Instance())
    if (AudioClipPlayer* clip = audiodata::RandomEntry(audio->SFX.PlayerWheele)) clip->PlayOneShot();
}

void HUDPage::SpecialBrake() {
  PlayerManager* bike = LocalBike();
  if (!bike) return;
  // Braking needs at least nine tenths of the top speed: with a maximum of 100, a speed of 80 is
  // refused and 95 is accepted. A brake already under way is not restarted or counted again.
  if (bike->gameSpeed < 0.9f * bike->playerMaxSpeed || bike->isBraking) return;
  bike->Brake();
  // The button goes away once used, until EnableSpecialBrakeBtn shows it again.
  if (platform::Button* b = specialBrake.get()) b->gameObject()->SetActive(false);
  if (Manager* manager = Manager::Instance()) manager->BrakePowerupCounter();
}

}  // namespace game
