// The pause pop-up's back-stack effects (resume, settings over pause, retry, exit) and the
// settings pop-up's switches: saved at once, and the stored ones applied at start-up.
#include "foundation/audio/AudioManager.h"
#include "foundation/data/Settings.h"
#include "tests/ui/menus/MenuFixture.h"
#include "ui/menus/PauseGamePopUp.h"
#include "ui/menus/SelectEnvPage.h"
#include "ui/menus/SettingsPopUp.h"
#include "ui/menus/StatisticsPage.h"

namespace game::menutest {
namespace {

class PauseTest : public MenuFixture {
 protected:
  // Null until Start has opened the pop-up, so each test calls Start before touching it.
  PauseGamePopUp* pause = nullptr;

  // Brings the game to the state the pause tests begin from: a run of the given type under way,
  // the pop-up open over it, its resume entry alone on the back stack and time stopped. It returns
  // void because the ASSERT_ macros need that.
  void Start(Manager::GameType type, int location) {
    // Mode and location are set first because StartRun takes neither as an argument.
    manager->gameMode = type;
    SelectEnvPage::SelectLocation(location);
    SelectEnvPage::StartRun();
    engine->RunFor(2.0);
    ASSERT_TRUE(RunningRun());
    pause = PauseGamePopUp::Instance();
    ASSERT_NE(pause, nullptr);
    pause->Show();
    Settle();
    ASSERT_EQ(BackDepth(), 1u);
    ASSERT_EQ(platform::Time::timeScale(), 0.f);
  }
};

TEST_F(PauseTest, TheBackKeyResumesAndWithSettingsOverThePauseTheFirstBackClosesTheSettings) {
  Start(Manager::GameType::TimeTrial, 0);
  // The key uses up the one entry Start checked for, so the depth falls from 1 to 0 as time runs
  // again.
  BackKey();
  EXPECT_EQ(platform::Time::timeScale(), 1.f);
  EXPECT_EQ(BackDepth(), 0u);
  EXPECT_FALSE(pause->show);
  EXPECT_FALSE(PlayerManager::stopSFX);

  // Pausing again puts the resume entry back, and the settings add their own above it, which gives
  // the depth of 2 expected below.
  pause->Show();
  Settle();
  ASSERT_TRUE(Click(pause->settingBtn));
  Settle();
  SettingsPopUp* settings = SettingsPopUp::Cached();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->show);
  EXPECT_EQ(BackDepth(), 2u);
  // This takes only the top entry. Time has to stay at 0 here, since the pause underneath is still
  // open; the second key resumes the run.
  BackKey();
  EXPECT_FALSE(settings->show);
  EXPECT_TRUE(pause->show);
  EXPECT_EQ(platform::Time::timeScale(), 0.f);
  BackKey();
  EXPECT_FALSE(pause->show);
  EXPECT_EQ(platform::Time::timeScale(), 1.f);
  EXPECT_EQ(BackDepth(), 0u);
}

TEST_F(PauseTest, RetryStartsTheRunAgainWithoutLeavingTheResumeEntryBehind) {
  Start(Manager::GameType::TimeTrial, 1);
  // Kept only to compare addresses after the retry, and never dereferenced, as the old game object
  // may be gone by then.
  GameTimeTrial* before = manager->TimeTrialGame.get();
  ASSERT_TRUE(Click(pause->retryBtn));
  engine->RunFrames(3);
  // The retry bypasses the back key, so the resume entry has to be removed separately. Left
  // behind, it would answer the first back key of the new run.
  EXPECT_EQ(BackDepth(), 0u);
  EXPECT_TRUE(RunningRun());
  EXPECT_NE(manager->TimeTrialGame.get(), before);
  EXPECT_EQ(platform::Time::timeScale(), 1.f);
  EXPECT_FALSE(pause->show);
}

TEST_F(PauseTest, ExitFromARaceGoesStraightToTheMenuWithoutResults) {
  Start(Manager::GameType::Race, 0);
  ASSERT_TRUE(Click(pause->exitBtn));
  Settle();
  EXPECT_TRUE(MenuStanding());
  EXPECT_TRUE(manager->finishedGame);
  EXPECT_EQ(platform::Time::timeScale(), 1.f);
  // Null means the page was never built, which counts as no results just as a hidden page does.
  StatisticsPage* results = StatisticsPage::Cached();
  EXPECT_TRUE(!results || !results->show);
  engine->RunFor(5.0);
  EXPECT_TRUE(!results || !results->show) << "no results follow a race left through the pause";
}

class SettingsTest : public MenuFixture {};

TEST_F(SettingsTest, EachSwitchIsSavedAtOnceAndTheMusicComesBackAtEightTenths) {
  SettingsPopUp* settings = SettingsPopUp::Instance();
  ASSERT_NE(settings, nullptr);
  settings->Show();
  Settle();
  AudioManager* audio = AudioManager::Instance();
  ASSERT_NE(audio, nullptr);

  // Each stored value is read straight after the click with no frame run in between, which is what
  // proves the immediate save. The -1 default tells a missing key from a stored 0.
  ASSERT_TRUE(Click(settings->sfxBtn));
  EXPECT_EQ(platform::PlayerPrefs::GetInt(Settings::AudioMuteKey, -1), 1);
  EXPECT_FLOAT_EQ(audio->VolumeSFX(), 0.f);
  ASSERT_TRUE(Click(settings->sfxBtn));
  EXPECT_EQ(platform::PlayerPrefs::GetInt(Settings::AudioMuteKey, -1), 0);
  EXPECT_FLOAT_EQ(audio->VolumeSFX(), 1.f);

  ASSERT_TRUE(Click(settings->musicBtn));
  EXPECT_EQ(platform::PlayerPrefs::GetInt(Settings::MusicMuteKey, -1), 1);
  EXPECT_FLOAT_EQ(audio->VolumeMusic(), 0.f);
  EXPECT_EQ(settings->musicBtnBtnBack->color(), settings->buttonDeactiveColor);
  ASSERT_TRUE(Click(settings->musicBtn));
  // Music returns to 0.8 and not to 1 as the effects do above, so the two volumes can't share one
  // restore value.
  EXPECT_FLOAT_EQ(audio->VolumeMusic(), 0.8f);
  EXPECT_EQ(settings->musicBtnBtnBack->color(), settings->buttonActiveColor);

  // The three controller flags exclude each other: choosing gyro stores 2, sets its flag and
  // clears the other two.
  ASSERT_TRUE(Click(settings->gyroControllerBtn));
  EXPECT_EQ(platform::PlayerPrefs::GetInt(Settings::ControllerKey, -1), 2);
  EXPECT_TRUE(manager->GyroController);
  EXPECT_FALSE(manager->SimpleController);
  EXPECT_FALSE(manager->ButtonController);
  EXPECT_EQ(settings->gyrorBtnBack->color(), settings->buttonActiveColor);
  EXPECT_EQ(settings->simpleBtnBack->color(), settings->buttonDeactiveColor);
}

class StoredSettingsTest : public MenuFixture {
 protected:
  // The values have to be in the store before the game starts: 1 mutes, as the switch test shows,
  // and controller 0 selects the buttons.
  void BeforeStart() override {
    platform::PlayerPrefs::SetInt(Settings::MusicMuteKey, 1);
    platform::PlayerPrefs::SetInt(Settings::AudioMuteKey, 1);
    platform::PlayerPrefs::SetInt(Settings::ControllerKey, 0);
  }
};

TEST_F(StoredSettingsTest, TheStoredSwitchesApplyAtStartUpBeforeTheSettingsAreEverOpened) {
  // Checked first, because a panel that had been built could have applied the values itself. Null
  // leaves start-up as their only source.
  EXPECT_EQ(SettingsPopUp::Cached(), nullptr) << "the panel was not built";
  AudioManager* audio = AudioManager::Instance();
  ASSERT_NE(audio, nullptr);
  EXPECT_FLOAT_EQ(audio->VolumeMusic(), 0.f);
  EXPECT_FLOAT_EQ(audio->VolumeSFX(), 0.f);
  EXPECT_TRUE(manager->ButtonController);
  EXPECT_FALSE(manager->SimpleController);
}

}  // namespace
}  // namespace game::menutest
