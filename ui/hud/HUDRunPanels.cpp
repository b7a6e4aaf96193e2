// The HUD's boss count-down, collect counter and in-run tutorials. Their delays wait in
// scaled time, so they hold while the game is paused.
#include <algorithm>

#include "foundation/audio/AudioManager.h"
#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/TimeManager.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "ui/framework/PopUp.h"
#include "ui/framework/UIHelper.h"
#include "ui/hud/HUDPage.h"
#include "ui/hud/HudText.h"

namespace game {

namespace {

// All zeros stands for "no colour remembered yet" in RestoreReadout. Opaque black (0, 0, 0, 1)
// still counts as a remembered colour, because its alpha is 1.
bool IsZero(const platform::Color& c) {
  return c.r == 0.f && c.g == 0.f && c.b == 0.f && c.a == 0.f;
}

void PlaySpendMoney() {
  if (AudioManager* audio = AudioManager::Instance()) audio->SFX.PlaySpendMoney();
}

// A panel's readout keeps the colour it was authored with: the first showing remembers it
// and writes the panel's title, a later one puts the colour back.
void RestoreReadout(platform::Text& readout, platform::Color& defaultColor, platform::Text* title,
                    const char* titleKey) {
  // The colour has to be remembered before the readout is repainted. The boss timer later turns
  // red or magenta and the counter green, and one of those would otherwise be kept as the default.
  if (IsZero(defaultColor)) {
    defaultColor = readout.color();
    if (title) title->set_text(HudText::Get(titleKey, title, false));
  } else {
    readout.set_color(defaultColor);
  }
}

// "TimeOut" in magenta, and the failure sound once per count-down.
void ShowTimeOut(platform::Text* timer, bool& failSoundPlayed) {
  if (timer) {
    timer->set_color(platform::Color(1.f, 0.f, 1.f, 1.f));
    timer->set_text("TimeOut");
  }
  if (!failSoundPlayed)
    if (AudioManager* audio = AudioManager::Instance()) audio->SFX.Statistic.missionFailed.PlayOneShot();
  failSoundPlayed = true;
}

}  // namespace

// ================================================================ boss count-down

void HUDPage::BosTimer::StartBosTimer(int timeInSecond, std::function<void()> action) {
  // Counting is armed here, not when the panel appears: Update runs the time down once gameStart
  // is set, while ShowDelayed holds the panel back for 6 seconds.
  bosTimer = static_cast<float>(timeInSecond);
  bosTimeStarted = true;
  timedOut = false;
  failSoundPlayed = false;
  if (platform::Text* t = textBossTimer.get()) {
    RestoreReadout(*t, defaultColor, textBossTitle.get(), "bossFight");
    // A negative limit reads "0", though bosTimer keeps the negative value.
    t->set_text(std::to_string(std::max(0, timeInSecond)));
  }
  failedAction = std::move(action);
  if (hud) hud->StartCoroutine(ShowDelayed());
}

platform::Routine HUDPage::BosTimer::ShowDelayed() {
  co_await platform::WaitForSeconds(6.f);
  PlaySpendMoney();
  if (platform::GameObject* r = root.get()) r->SetActive(true);
}

void HUDPage::BosTimer::Update() {
  Manager* manager = Manager::Instance();
  if (!bosTimeStarted || !manager || !manager->gameStart) return;
  bosTimer -= platform::Time::deltaTime();
  platform::Text* t = textBossTimer.get();
  if (bosTimer <= 0.f) {
    // Time is up: "TimeOut" stands for a second, then the match is failed, once.
    if (!timedOut) {
      timedOut = true;
      ShowTimeOut(t, failSoundPlayed);
    }
    // bosTimer goes on below zero to time the last second: a frame that reaches -0.01 shows
    // "TimeOut", and the action waits for a frame at -1 or less.
    if (bosTimer <= -1.f) {
      // The action is taken out and the panel hidden before the call, so an action that starts a
      // new count-down is not undone by Hide or by the clearing of failedAction.
      std::function<void()> action = std::move(failedAction);
      failedAction = {};
      Hide();
      if (action) action();
    }
    return;
  }
  // The readout refreshes on one frame in 60, about once a second at 60 frames per second. The
  // cast below drops the fraction: 10.4 reads "10" in the authored colour, 9.8 reads "9" in red.
  if (platform::Time::frameCount() % 60 != 0) return;
  if (bosTimer <= 1.f) {
    ShowTimeOut(t, failSoundPlayed);
  } else if (bosTimer <= 10.f) {
    if (t) t->set_color(platform::Color(1.f, 0.f, 0.f, 1.f));
  }
  if (t) t->set_text(std::to_string(static_cast<int>(bosTimer)));
}

// Clearing bosTimeStarted makes Update return early, so a stored failedAction does not fire after
// the panel has been put away.
void HUDPage::BosTimer::Hide() {
  if (platform::GameObject* r = root.get()) r->SetActive(false);
  bosTimeStarted = false;
}

// ================================================================ collect counter

namespace {
int CollectTarget() {
  const MatchBase* match = GameRaceGroup::Match();
  return match ? match->CollectItemTarget : 0;
}
}  // namespace

// A reset writes a zero count and schedules the panel. Without it, the colour and the first-time
// title are handled and the root's visibility is left alone.
void HUDPage::CollectItem::Show(bool reset) {
  if (reset) {
    if (platform::Text* t = collectedItemsTxt.get()) t->set_text("0/" + std::to_string(CollectTarget()));
    if (hud) hud->StartCoroutine(ShowDelayed());
  }
  if (platform::Text* t = collectedItemsTxt.get())
    RestoreReadout(*t, defaultColor, collectedItemsTitleTxt.get(), "collectItem");
}

platform::Routine HUDPage::CollectItem::ShowDelayed() {
  co_await platform::WaitForSeconds(6.f);
  co_await platform::WaitWhile([] { return TimeManager::pauseGame; });
  if (platform::GameObject* r = root.get()) r->SetActive(true);
  PlaySpendMoney();
}

void HUDPage::CollectItem::set_CollectedItems(int value) {
  // Undoes the green of an earlier "OK", and on a first call remembers the authored colour before
  // green can replace it.
  Show(false);
  platform::Text* t = collectedItemsTxt.get();
  if (!t) return;
  t->gameObject()->SetActive(false);
  const int target = CollectTarget();
  // With a target of 5, a value of 4 reads "4/5", 5 reads "OK" and triggers the victory animation,
  // and 6 reads "OK" without triggering it.
  if (value < target) {
    t->set_text(std::to_string(value) + "/" + std::to_string(target));
  } else {
    t->set_text("OK");
    t->set_color(platform::Color(0.f, 1.f, 0.f, 1.f));
    if (value == target)
      if (PlayerManager* bike = PlayerManager::Instance()) bike->SetInGameVictoryAnimate();
  }
  // Shown again, so its appearance replays.
  t->gameObject()->SetActive(true);
}

void HUDPage::CollectItem::Hide() {
  if (platform::GameObject* r = root.get()) r->SetActive(false);
}

// ================================================================ tutorials

namespace {

// The caller pauses the run first, and the dialog's callback lifts that pause. A negative
// bodyImage, or no UIHelper to fetch the sprite from, gives a dialog without a picture.
void TutorialDialog(const char* titleKey, const char* messageKey, int bodyImage) {
  PopUp* dialog = PopUp::Instance();
  if (!dialog) return;
  PopUp::MessageOptionClass option;
  option.title = HudText::Get(titleKey);
  auto resume = [] {
    if (Manager* m = Manager::Instance()) m->PauseGame(false);
  };
  UIHelper* store = UIHelper::Instance();
  if (bodyImage >= 0 && store)
    dialog->Show(option, HudText::Get(messageKey), store->GetResourceSpr(bodyImage), resume);
  else
    dialog->Show(option, HudText::Get(messageKey), resume);
}

void PauseForTutorial() {
  if (Manager* m = Manager::Instance()) m->PauseGame(true);
}

}  // namespace

void HUDPage::Tutorial::ShowControllerIntro() {
  if (hud) hud->StartCoroutine(ControllerIntro());
}

platform::Routine HUDPage::Tutorial::ControllerIntro() {
  co_await platform::WaitForSeconds(4.f);
  PlayerManager* bike = PlayerManager::Instance();
  // A bike at full speed skips the hint; with no bike at all the hint still goes ahead.
  if (bike && bike->speedMaxPercent() >= 1.f) co_return;
  DatabaseManager* db = DatabaseManager::Instance();
  const int controller = db ? static_cast<int>(db->settings.controller) : -1;
  // Tested before the pause, because a value outside 0 to 2, or the -1 for no database, has no
  // dialog whose callback could resume the game.
  if (controller < 0 || controller > 2) co_return;
  PauseForTutorial();
  if (controller == 0) {
    TutorialDialog("tutorialControlButtonTitle", "tutorialControlButtonMessage", -1);
  } else if (controller == 1) {
    TutorialDialog(
        "tutorialControlSimpleTitle",
        bike && bike->autoAccelerate ? "tutorialControlSimpleMessage" : "tutorialControlSimpleHoldMessage",
        -1);
  } else {
    TutorialDialog("tutorialControlGyroTitle", "tutorialControlGyroMessage", -1);
  }
}

void HUDPage::Tutorial::ShowWheeleTechnique() {
  if (hud) hud->StartCoroutine(WheeleTechnique());
}

platform::Routine HUDPage::Tutorial::WheeleTechnique() {
  co_await platform::WaitForSeconds(16.f);
  PauseForTutorial();
  TutorialDialog("tutorialWheeleTitle", "tutorialWheeleMessage", 5);
}

void HUDPage::Tutorial::ShowWHitEnemyTechnique() {
  if (hud) hud->StartCoroutine(WHitEnemyTechnique());
}

platform::Routine HUDPage::Tutorial::WHitEnemyTechnique() {
  co_return;
}

void HUDPage::Tutorial::ShowShieldTutorial() {
  // The flag makes a repeated call do nothing. The double-shield hint has its own flag, so it can
  // still appear after this one.
  if (shieldTutorialIntro) return;
  shieldTutorialIntro = true;
  PauseForTutorial();
  TutorialDialog("tutorialShildTitle", "tutorialShildMessage", 4);
}

void HUDPage::Tutorial::ShowShieldDoubleTutorial() {
  if (shieldTutorialDouble) return;
  shieldTutorialDouble = true;
  PauseForTutorial();
  TutorialDialog("tutorialShildTitle", "tutorialShildDoubleMessage", 4);
}

}  // namespace game
