// The game as it starts: the main menu alone on screen (the HUD is built at start-up but
// stays out of sight, the chase camera off), and the first run brings the HUD and the chase
// camera on; leaving the run puts both away again.
#include "gameplay/camera/CameraController.h"
#include "platform/render/Camera.h"
#include "tests/ui/menus/MenuFixture.h"
#include "ui/hud/HUDPage.h"
#include "ui/menus/PauseGamePopUp.h"
#include "ui/menus/SelectEnvPage.h"
#include "ui/menus/StatisticsPage.h"

namespace game::menutest {
namespace {

class StartUpTest : public MenuFixture {
 protected:
  static bool HudOnScreen(HUDPage* hud) {
    return hud && hud->animator && hud->animator->gameObject()->activeInHierarchy();
  }
  static bool ChaseCameraOn() {
    CameraController* chase = CameraController::Instance();
    return chase && chase->mainCamera && chase->mainCamera->isActiveAndEnabled();
  }
};

TEST_F(StartUpTest, TheMenuStandsAloneAndTheFirstRunBringsTheHudAndTheChaseCamera) {
  HUDPage* hud = HUDPage::Cached();
  ASSERT_NE(hud, nullptr) << "the start-up resets the HUD's panels, so the HUD is built";
  Settle();
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::MainMenu);
  EXPECT_FALSE(hud->show);
  EXPECT_FALSE(HudOnScreen(hud)) << "no HUD over the menu";
  EXPECT_FALSE(ChaseCameraOn()) << "the garage camera draws the menu";

  ASSERT_TRUE(Click(menu->playTimetrialBtn));
  Settle();
  SelectEnvPage* env = SelectEnvPage::Cached();
  ASSERT_NE(env, nullptr);
  ASSERT_TRUE(Click(env->items[0]));
  engine->RunFrames(5);
  ASSERT_TRUE(RunningRun());
  EXPECT_TRUE(hud->show);
  EXPECT_TRUE(HudOnScreen(hud));
  EXPECT_TRUE(ChaseCameraOn()) << "the run is drawn by the chase camera";
  engine->RunFor(1.0);
  EXPECT_TRUE(ChaseCameraOn());

  PauseGamePopUp* pause = PauseGamePopUp::Instance();
  ASSERT_NE(pause, nullptr);
  pause->Show();
  Settle();
  ASSERT_TRUE(Click(pause->exitBtn));
  StatisticsPage* results = StatisticsPage::Cached();
  ASSERT_NE(results, nullptr);
  ASSERT_TRUE(engine->RunUntil([&] { return results->show; }, 60 * 10));
  EXPECT_FALSE(HudOnScreen(hud)) << "the run is over: the HUD goes";
  ASSERT_TRUE(engine->RunUntil([&] { return results->sequenceDone; }, 60 * 30));
  ASSERT_TRUE(Click(results->backToGarageBtn));
  Settle();
  EXPECT_TRUE(MenuStanding());
  EXPECT_FALSE(HudOnScreen(hud));
  EXPECT_FALSE(ChaseCameraOn());
}

}  // namespace
}  // namespace game::menutest
