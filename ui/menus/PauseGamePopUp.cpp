/*
 * Holds the run while the pause panel is up and undoes that hold on the way out. Show raises
 * PlayerManager::stopSFX, pushes a back-stack entry that resumes, and pauses time. Resume, retry
 * and the time-trial exit take that entry off again through DropResumeEntry, while the full exit
 * empties the whole stack and returns to the main menu.
 */
#include "ui/menus/PauseGamePopUp.h"

#include "foundation/audio/AudioManager.h"
#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/BackManager.h"
#include "foundation/utility/TimeManager.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "ui/framework/PageChanger.h"
#include "ui/framework/PopUp.h"
#include "ui/framework/UIHelper.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/HUDPage.h"
#include "ui/menus/MainMenuPage.h"
#include "ui/menus/MenuCommon.h"
#include "ui/menus/SettingsPopUp.h"

NL_REGISTER_COMPONENT(game::PauseGamePopUp, "PauseGamePopUp");

namespace game {

void PauseGamePopUp::Awake() {
  UIPageMinimal<PauseGamePopUp>::Awake();
  if (resumeBtn) resumeBtn->onClick.AddListener([this] { ResumeGame(); });
  if (retryBtn) retryBtn->onClick.AddListener([this] { RetryGame(); });
  if (exitBtn) exitBtn->onClick.AddListener([this] { Exit(); });
  if (settingBtn)
    settingBtn->onClick.AddListener([] {
      SettingsPopUp* settings = SettingsPopUp::Instance();
      if (!settings) return;
      if (BackManager* back = BackManager::Instance())
        back->AddAction([] {
          // Looked up when the entry runs, so the entry holds no pointer that could dangle.
          if (SettingsPopUp* s = SettingsPopUp::Cached()) s->Hide();
        });
      settings->Show();
    });
}

void PauseGamePopUp::Show() {
  UIPageMinimal<PauseGamePopUp>::Show();
  PlayerManager::stopSFX = true;
  if (BackManager* back = BackManager::Instance()) {
    back->AddAction([] {
      if (PauseGamePopUp* pause = PauseGamePopUp::Cached()) pause->ResumeGame();
    });
    resumePushed_ = true;
    // The entry's position counted from one: with two entries below it the size is now 3, and its
    // index is 2.
    resumeDepth_ = back->actions.size();
  }
  TimeManager::Pause();
}

// Erases by position because other entries, such as the one for settings, may lie above. The flag
// makes a second call harmless, and a stack already shorter than the stored depth means the entry
// is gone: depth 3 with 2 entries left erases nothing.
void PauseGamePopUp::DropResumeEntry() {
  if (!resumePushed_) return;
  resumePushed_ = false;
  BackManager* back = BackManager::Instance();
  if (!back || resumeDepth_ == 0 || back->actions.size() < resumeDepth_) return;
  back->actions.erase(back->actions.begin() + static_cast<std::ptrdiff_t>(resumeDepth_ - 1));
}

void PauseGamePopUp::ResumeGame() {
  TimeManager::Resume();
  Hide();
  DropResumeEntry();
  // Lowered before the bike's audio call, so that call sees the flag cleared.
  PlayerManager::stopSFX = false;
  if (PlayerManager* bike = PlayerManager::Instance()) bike->NormalOrMaxAccAudioPlay(0.f);
}

void PauseGamePopUp::RetryGame() {
  Manager* manager = Manager::Instance();
  // Outside a time trial or race the panel stays up and nothing changes.
  if (!manager || (!manager->TimeTrialGame && !manager->RaceGame)) return;
  Hide();
  // The run starts over: the way back into this panel's run must not survive it.
  DropResumeEntry();
  PlayerManager::stopSFX = false;
  manager->RetryGame();
}

void PauseGamePopUp::Exit() {
  Manager* manager = Manager::Instance();
  // Tested first, so it wins over the time-trial branch. The panel stays open behind the pop-up,
  // and the callback handed over resumes the run.
  if (menus::QuickPlay()) {
    if (UIHelper* helper = UIHelper::Instance())
      helper->ShowPopExitGame([] {
        if (PauseGamePopUp* pause = PauseGamePopUp::Cached()) pause->ResumeGame();
      });
    return;
  }
  if (manager && manager->TimeTrialGame) {
    // Leaving a time trial ends it as a death: its results follow.
    if (PlayerManager* bike = PlayerManager::Instance()) bike->GameOver();
    Hide();
    DropResumeEntry();
    PlayerManager::stopSFX = false;
    return;
  }
  if (manager) manager->QuiteGame();
  Hide();
  // Clearing the flag is enough here, since RemoveAllActions below takes the entry away with the
  // rest.
  resumePushed_ = false;
  PlayerManager::stopSFX = false;
  if (HUDPage* hud = HUDPage::Cached()) hud->Hide();
  if (BackManager* back = BackManager::Instance()) back->RemoveAllActions();
  if (AudioManager* audio = AudioManager::Instance()) audio->StopMusic();
  if (UIManager* ui = UIManager::Instance()) ui->Base(true);
  StartCoroutine(MenuAfterExit());
}

platform::Routine PauseGamePopUp::MenuAfterExit() {
  // Counts real time, so a paused game clock cannot hold up the return to the menu.
  co_await platform::WaitForSecondsRealtime(0.5f);
  MainMenuPage* menu = MainMenuPage::Cached();
  if (!menu || !menu->show) PageChanger::ChangePage(PagesEnum::MainMenu);
}

void PauseGamePopUp::MultiplayerCanceled(const std::string& message) {
  if (HUDPage* hud = HUDPage::Cached()) hud->multiplayer.Reset();
  if (!message.empty())
    if (PopUp* dialog = PopUp::Instance()) dialog->Show(message, [] {});
  Exit();
  // Set after Exit, so the exit path still runs with the mode the match left.
  if (Manager* manager = Manager::Instance()) manager->gameMode = Manager::GameType::TimeTrial;
}

// Returns the figure of the last finished window, so it reads 0 until the first one closes. The
// first call starts the timer.
int FPSCounter::FPS() {
  counter += 1;
  const float step = static_cast<float>(nthFrames) / static_cast<float>(nthFrames > 0 ? nthFrames : 1);
  const float now = platform::Time::realtimeSinceStartup();
  if (timer <= 0.f) timer = now;
  if (now - timer >= step) {
    lastFPS = static_cast<int>(static_cast<float>(counter) / step);
    allframeCounts += counter;
    allTimeCounts += step;
    counter = 0;
    timer = now;
  }
  return lastFPS;
}

int FPSCounter::OverallFPS() {
  // Two one-second windows of 60 and 50 frames give 110 / 2 = 55; with no finished window the
  // answer is 0.
  return allTimeCounts > 0.f ? static_cast<int>(static_cast<float>(allframeCounts) / allTimeCounts) : 0;
}

// Clears the totals only; the window being counted and lastFPS carry on.
void FPSCounter::ResetAllCounts() {
  allframeCounts = 0;
  allTimeCounts = 0.f;
}

}  // namespace game
