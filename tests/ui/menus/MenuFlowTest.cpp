// From the main menu into each kind of run and back: the time trial and the races through
// the environment picker, the campaign through the level map, the results page leading
// back to the menu; the quick-play start and its guard; the online race without network.
#include <algorithm>
#include <cstdlib>

#include "foundation/boot/StoreBuildSettings.h"
#include "foundation/utility/Utf8Text.h"
#include "multiplayer/match/MatchController.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/ui/menus/MenuFixture.h"
#include "ui/garage/CharacterStorePage.h"
#include "ui/garage/VehicleStorePage.h"
#include "ui/garage/WeaponStorePage.h"
#include "ui/hud/HUDPage.h"
#include "ui/menus/PauseGamePopUp.h"
#include "ui/menus/ProgressMap.h"
#include "ui/menus/SelectEnvPage.h"
#include "ui/menus/StatisticsPage.h"
#include "ui/menus/UILevelItem.h"
#include "ui/popups/LeaderboardPopUp.h"
#include "ui/popups/LoginRegister.h"

namespace game::menutest {
namespace {

// Drives the started game from the main menu into runs, stores and dialogs and back, then reads
// the outcome from the game's own singletons. A test begins with the menu standing, as
// MenuFixture::SetUp leaves it, and moves on by taps, the back key or a direct call. Opening a
// page changes PageChanger::CurrentPage and may leave an entry on the back stack, so many tests
// check both. Settle() goes between a page change and the next tap, because Click() succeeds only
// on a button that is on screen and uncovered.
class MenuFlowTest : public MenuFixture {
 protected:
  // Races one after another instead of the campaign: the menu shows its mission button.
  void UseMissionButton() {
    // The menu is already up when a test body runs, so the two buttons are switched by hand to
    // match the setting. Without that, Click() could not reach playMissionBtn, which is hidden
    // while the campaign is on.
    db->settings.LevelMode = false;
    menu->playMissionBtn->gameObject()->SetActive(true);
    menu->playLevelBtn->gameObject()->SetActive(false);
  }
};

TEST_F(MenuFlowTest, ATimeTrialFromTheMenuEndsOnTheResultsPageAndItsBackButtonReturnsToTheMenu) {
  ASSERT_TRUE(Click(menu->playTimetrialBtn));
  Settle();
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::SelectEnv);
  EXPECT_EQ(manager->gameMode, Manager::GameType::TimeTrial);
  EXPECT_EQ(BackDepth(), 1u) << "the way back to the menu";

  SelectEnvPage* env = SelectEnvPage::Cached();
  ASSERT_NE(env, nullptr);
  // Stops the test here if the picker holds fewer items, since the next line indexes items[2].
  ASSERT_EQ(env->items.size(), 4u);
  ASSERT_TRUE(Click(env->items[2]));
  engine->RunFrames(5);
  ASSERT_TRUE(RunningRun());
  EXPECT_TRUE(manager->TimeTrialGame);
  // The index of the tapped item is the location: items[2] must give 2 both in the road manager
  // and in selectEnvType.
  EXPECT_EQ(RoadLocationManager::Instance()->currentLocationIndex, 2);
  EXPECT_EQ(manager->selectEnvType, 2);
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::HUD);
  EXPECT_EQ(BackDepth(), 0u) << "a run starts from an empty back stack";
  EXPECT_FALSE(UIManager::Instance()->isShowingMenu);

  // Long enough for the distance to rise above zero, yet short of the first check point; the
  // results below rely on both.
  engine->RunFor(3.0);
  // Read before the exit, so the only difference left to explain is what the results page credits:
  // with 100 coins here and creditedCoins at 20, the balance must be 120.
  const int coinsBefore = db->CurrencyProfile.Coin.Value();
  PauseGamePopUp* pause = PauseGamePopUp::Instance();
  ASSERT_NE(pause, nullptr);
  pause->Show();
  Settle();
  ASSERT_TRUE(Click(pause->exitBtn));
  EXPECT_EQ(BackDepth(), 0u) << "the exit took its resume entry off";

  StatisticsPage* results = StatisticsPage::Cached();
  ASSERT_NE(results, nullptr) << "the results page stands in the UI scene";
  // Waits for the sequence as well as the page, because creditedCoins, the buttons and the medal
  // are read right after. The limit turns a sequence that never ends into a failure.
  ASSERT_TRUE(engine->RunUntil([&] { return results->show && results->sequenceDone; }, 60 * 30));
  EXPECT_EQ(results->data.gameType, Manager::GameType::TimeTrial);
  EXPECT_GT(results->data.distance, 0.f);
  EXPECT_EQ(db->CurrencyProfile.Coin.Value(), coinsBefore + results->creditedCoins);
  EXPECT_TRUE(results->backToGarageBtn->gameObject()->activeSelf());
  EXPECT_FALSE(results->retryBtn->gameObject()->activeSelf()) << "a time trial has no retry";
  // Left before its first check point: the lowest medal, never the best.
  EXPECT_EQ(results->data.passedCheckPoints, 0);
  EXPECT_EQ(results->degreeImg->sprite().name, "StarEmpty");

  ASSERT_TRUE(Click(results->backToGarageBtn));
  Settle();
  EXPECT_TRUE(MenuStanding());
  EXPECT_FALSE(results->show);
  EXPECT_TRUE(manager->finishedGame);
}

TEST_F(MenuFlowTest, ThePickersDailyQuestReadsAsShapedPersianLineByLine) {
  ASSERT_TRUE(Click(menu->playTimetrialBtn));
  Settle();
  SelectEnvPage* env = SelectEnvPage::Cached();
  ASSERT_NE(env, nullptr);
  ASSERT_TRUE(env->questRoot && env->questRoot->activeSelf());
  // Shaped text carries the joined letters' presentation forms; the authored text in
  // reading order has none. The description is broken by words to fit, so no line is
  // wider than its box.
  for (platform::Text* t : {env->questTitle.get(), env->questDesc.get()}) {
    ASSERT_NE(t, nullptr);
    // Decoded to code points first: the range below is one of characters, while a presentation
    // form takes three bytes in UTF-8.
    const std::u32string shown = utf8::Decode(t->text());
    // The range spans both Arabic presentation form blocks. The plain letter beh, U+0628, lies
    // outside it and its initial form, U+FE91, inside; one such character is enough to show that
    // shaping ran.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](char32_t c) {
      return c >= 0xFB50 && c <= 0xFEFF;
    })) << t->text();
  }
  platform::Text* desc = env->questDesc.get();
  // A copy, because the loop overwrites the component's text while it walks the lines.
  const std::string all = desc->text();
  // For "ab\ncd" the lines are [0,2) and [3,5), then start is 6 and the loop ends. min() turns the
  // npos of the last line into the length, so end + 1 cannot wrap to 0 and loop forever.
  for (size_t start = 0; start <= all.size();) {
    const size_t end = std::min(all.find('\n', start), all.size());
    // Each line is put alone into the same component, so preferredWidth() measures it with the
    // font and size the box really uses.
    desc->set_text(all.substr(start, end - start));
    EXPECT_LE(desc->preferredWidth(), desc->rectTransform()->rect().width) << desc->text();
    start = end + 1;
  }
}

TEST_F(MenuFlowTest, TheBackKeyOnTheEnvironmentPickerReturnsToTheMenuAndTheMenuStartsFromAnEmptyStack) {
  UseMissionButton();
  ASSERT_TRUE(Click(menu->playMissionBtn));
  Settle();
  ASSERT_EQ(PageChanger::CurrentPage, PagesEnum::SelectEnv);
  EXPECT_EQ(manager->gameMode, Manager::GameType::Race);
  BackKey();
  Settle();
  EXPECT_TRUE(MenuStanding());
  EXPECT_EQ(BackDepth(), 0u);
  EXPECT_FALSE(SelectEnvPage::Cached()->show);
}

TEST_F(MenuFlowTest, ARaceFromThePickerOpensAtThePickedLocation) {
  UseMissionButton();
  ASSERT_TRUE(Click(menu->playMissionBtn));
  Settle();
  ASSERT_TRUE(Click(SelectEnvPage::Cached()->items[1]));
  engine->RunFrames(5);
  ASSERT_TRUE(RunningRun());
  EXPECT_TRUE(manager->RaceGame);
  EXPECT_EQ(RoadLocationManager::Instance()->currentLocationIndex, 1);
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::HUD);
}

TEST_F(MenuFlowTest, TheLevelMapSelectsTheNextLevelIgnoresLockedOnesAndPlaysTheSelection) {
  ASSERT_TRUE(db->settings.LevelMode) << "a new player plays the campaign";
  ASSERT_TRUE(menu->playLevelBtn->gameObject()->activeSelf());
  ASSERT_FALSE(menu->playMissionBtn->gameObject()->activeSelf());
  // Written before the map opens. Index 3 is the fourth level, so items 0 to 2 count as earlier
  // ones, item 3 is selected and item 4 is still locked.
  db->levelManager.recordChapterIndex = 0;
  db->levelManager.recordLevelIndex = 3;
  ASSERT_TRUE(Click(menu->playLevelBtn));
  Settle();
  ProgressMap* map = ProgressMap::Cached();
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(PageChanger::CurrentPage, PagesEnum::Map);
  ASSERT_TRUE(map->initiated);
  // One item per level over all chapters, so an index into UIItems is an index into
  // GetAllLevels().
  ASSERT_EQ(map->UIItems.size(), db->levelManager.GetAllLevels().size());
  UILevelItem* fourth = map->UIItems[3].get();
  UILevelItem* fifth = map->UIItems[4].get();
  ASSERT_TRUE(fourth && fifth);
  EXPECT_TRUE(fourth->activated);
  EXPECT_FALSE(fourth->itemLock);
  EXPECT_TRUE(fifth->itemLock);
  EXPECT_EQ(db->levelManager.levelIndex, 3);
  // The next level, not played yet, shows the lowest badge; the earlier ones, none won, the
  // one above it.
  EXPECT_EQ(fourth->BadgeIcon->sprite().name, "StarEmpty");
  EXPECT_EQ(map->UIItems[0]->BadgeIcon->sprite().name, "StarBronze");
  // The scroll ends by itself (in real time), whether or not it reaches its target.
  EXPECT_TRUE(engine->RunUntil([&] { return map->scrollRoutine.done(); }, 600));

  // The tap itself must land, so the unchanged index below comes from the lock and not from a
  // missed button.
  ASSERT_TRUE(Click(map->UIItems[4]->button));
  EXPECT_EQ(db->levelManager.levelIndex, 3) << "a locked level cannot be selected";
  // An earlier level may be picked again: the selection moves from 3 to 1 and the fourth item
  // loses its mark.
  ASSERT_TRUE(Click(map->UIItems[1]->button));
  EXPECT_EQ(db->levelManager.levelIndex, 1);
  EXPECT_TRUE(map->UIItems[1]->activated);
  EXPECT_FALSE(fourth->activated);

  ASSERT_TRUE(Click(map->buttonPlay));
  engine->RunFrames(5);
  ASSERT_TRUE(RunningRun());
  ASSERT_TRUE(manager->RaceGame);
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::HUD);
  EXPECT_FALSE(map->show);
  EXPECT_EQ(BackDepth(), 0u);
}

TEST_F(MenuFlowTest, QuickPlayStartsOneRacePerThreeSecondsAndCyclesTheLocations) {
  db->settings.QuickPlay = true;
  db->settings.LevelMode = false;  // the campaign would put each race at its level's location
  // Taken before Show() starts the guard, so the span measured at the end covers the whole guard.
  const float start = platform::Time::time();
  menu->Show();
  engine->RunFrames(3);
  ASSERT_TRUE(manager->RaceGame) << "quick play starts a race by itself";
  EXPECT_EQ(RoadLocationManager::Instance()->currentLocationIndex, 0);
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::HUD);
  EXPECT_EQ(BackDepth(), 0u);
  // A Ref and not a raw pointer: it turns false once the race is destroyed, which the check after
  // the second start needs.
  platform::Ref<GameRaceGroup> first(manager->RaceGame.get());
  // Another show within the 3 s starts nothing.
  engine->RunFor(1.0);
  menu->Show();
  engine->RunFrames(3);
  EXPECT_EQ(manager->RaceGame.get(), first.get());
  EXPECT_TRUE(menu->QuickStartRunning());
  // The guard runs out after 3 s of game time; the next quick race runs at the next location.
  manager->QuiteGame();
  ASSERT_TRUE(engine->RunUntil([&] { return !menu->QuickStartRunning(); }, 60 * 10));
  EXPECT_GE(platform::Time::time() - start, MainMenuPage::kQuickPlayGuard);
  menu->Show();
  engine->RunFrames(3);
  ASSERT_TRUE(manager->RaceGame);
  // The first race is gone (a new one may take its freed address, so addresses prove nothing).
  EXPECT_FALSE(first);
  EXPECT_EQ(RoadLocationManager::Instance()->currentLocationIndex, 1);
  // The index already points past the race just started: the first ran at 0, the second at 1, and
  // 2 is left for the next.
  EXPECT_EQ(menu->TempLocationIndex, 2);
}

TEST_F(MenuFlowTest, TheAccountButtonsOpenTheBoardsOrTheFormAndTheBackKeyClosesThem) {
  db->Profile.userName = "rider-1";
  db->Profile.name = "Sara";
  // Opened any sooner, the board could lose its own entry to that emptying, and the depth below
  // would be 0 instead of 1.
  Settle();  // the menu's own show ends by emptying the back stack
  // Invoke() runs the button's handlers directly, without the event system, so the button need not
  // be visible or uncovered. The prompt's yes button further down relies on this, as its prompt is
  // never opened here.
  menu->leaderBoardBtn->onClick.Invoke();
  LeaderboardPopUp* board = LeaderboardPopUp::Cached();
  ASSERT_NE(board, nullptr);
  EXPECT_TRUE(board->show);
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::Leaderboard);
  EXPECT_EQ(BackDepth(), 1u);
  Settle();
  BackKey();
  Settle();
  EXPECT_FALSE(board->show);
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::MainMenu);
  EXPECT_EQ(BackDepth(), 0u);

  // Registered without a nickname: the prompt's yes opens the registration form.
  db->Profile.name.clear();
  menu->popupRegisterYes->onClick.Invoke();
  LoginRegister* form = LoginRegister::Cached();
  ASSERT_NE(form, nullptr) << "the form stands in the UI scene";
  EXPECT_TRUE(form->show);
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::Register);
  EXPECT_EQ(BackDepth(), 1u);
  Settle();
  BackKey();
  Settle();
  EXPECT_FALSE(form->show);
}

TEST_F(MenuFlowTest, ARewardStageOpensTheStoreWithFireworksAtItsShowPointAndTakesTheStage) {
  HUDPage* hud = HUDPage::Instance();
  ASSERT_NE(hud, nullptr);
  struct Stage {
    PagesEnum page;
    // A function, so the point is looked up after the store has opened and not when the table is
    // built.
    std::function<platform::Transform*()> showPoint;
    std::function<bool()> shown;
  };
  // The character store has its fireworks at the show point of VehicleStorePage; the weapon store
  // uses its own.
  const Stage stages[] = {
      {PagesEnum::CharacterStore, [] { return VehicleStorePage::Instance()->spawnPointShow.get(); },
       [] { return CharacterStorePage::Cached() && CharacterStorePage::Cached()->show; }},
      {PagesEnum::WeaponStore, [] { return WeaponStorePage::Instance()->spawnPointShow.get(); },
       [] { return WeaponStorePage::Cached() && WeaponStorePage::Cached()->show; }},
  };
  for (const Stage& stage : stages) {
    SCOPED_TRACE(static_cast<int>(stage.page));
    // Each round starts from the HUD, so the second stage is not entered from the store the first
    // one opened.
    PageChanger::ChangePage(PagesEnum::HUD);
    hud->fastResultPopup.RewardStage(stage.page);
    Settle();
    EXPECT_EQ(PageChanger::CurrentPage, stage.page);
    EXPECT_TRUE(stage.shown());
    EXPECT_FALSE(UIManager::Instance()->isShowingRewardStage) << "the store took the stage";
    platform::GameObject* fireworks = manager->fireWorkObject.get();
    ASSERT_NE(fireworks, nullptr);
    // Without this check, fireworks with no parent would equal a missing show point and the
    // comparison would pass.
    ASSERT_NE(stage.showPoint(), nullptr);
    EXPECT_EQ(fireworks->transform()->parent(), stage.showPoint());
  }
}

TEST_F(MenuFlowTest, ReleasingTheBackKeyDuringTheConnectionCheckBacksOutOfIt) {
  UDPServerController* match = UDPServerController::instance.get();
  ASSERT_NE(match, nullptr);
  // The check is put in progress by hand through these three values, so no connection is attempted
  // by the test.
  Manager::MultiPlayerMode = true;
  manager->gameMode = Manager::GameType::MultiplayerMatchMaking;
  match->checkingNetState = true;
  // Two frames without the key show that the flag does not clear by itself; only then does the key
  // prove anything.
  engine->RunFrames(2);
  EXPECT_TRUE(match->checkingNetState) << "nothing without the key";
  // Covers press and release: at frame 100 the key goes down at 101 and up at 102, and the three
  // frames run to 103.
  BackKey();
  EXPECT_FALSE(match->checkingNetState);
}

TEST_F(MenuFlowTest, TheOnlineRaceWithoutNetworkOrLoginShowsTheNoInternetDialogAndStartsNothing) {
  // Set around this one call and removed before the first check, so later frames and tests in the
  // same process do not see it.
  setenv("NITROLANE_OFFLINE", "1", 1);
  menu->PlayMultiplayer();
  unsetenv("NITROLANE_OFFLINE");
  engine->RunFrames(2);
  EXPECT_TRUE(PopUp::IsShowing());
  EXPECT_FALSE(Manager::MultiPlayerMode);
  EXPECT_TRUE(manager->finishedGame);
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::Popup);
}

TEST_F(MenuFlowTest, TheUpdateLinkOfABuildGoesToThatBuildsOwnStorePage) {
  StoreBuildSettings* build = StoreBuildSettings::Instance();
  ASSERT_NE(build, nullptr) << "the boot scene holds the build settings";
  // The store is changed on the live instance and the address asked for again each time, so
  // UpdateAddress() must follow the current value and not keep an earlier answer.
  build->store = Store::CafeBazaar;
  EXPECT_EQ(MainMenuPage::UpdateAddress(), StoreBuildSettings::StoreAddressCafebazaar);
  build->store = Store::Myket;
  EXPECT_EQ(MainMenuPage::UpdateAddress(), StoreBuildSettings::StoreAddressMyket);
  build->store = Store::GooglePlay;
  EXPECT_EQ(MainMenuPage::UpdateAddress(), MainMenuPage::StoreAddressGooglePlay);
}

}  // namespace
}  // namespace game::menutest
