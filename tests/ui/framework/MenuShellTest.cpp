// The menu shell on the shipped game scene: Base(true/false) switches between the menu
// (garage stage, menu room, chase camera off, time running) and a run, and the header
// shows the player's coins, score, level and name in each edition.
#include <fstream>
#include <string>

#include "UiFixture.h"
#include "foundation/utility/BackManager.h"
#include "foundation/utility/PersianTextFixHelper.h"
#include "foundation/utility/StringHelper.h"
#include "gameplay/camera/CameraController.h"
#include "gameplay/run/Manager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/framework/UIManager.h"

namespace game::uitest {
namespace {

using platform::GameObject;
using platform::json;

// Works on a copy of the shipped scene with a shell added, so the real file stays as it is. Each
// test calls LoadShell itself, which lets it choose the edition before the scene starts.
class MenuShellTest : public UiFixture {
 protected:
  UIManager* ui = nullptr;

  void WriteTemplates() override {
    // The shipped game scene with a menu shell whose header has its texts and buttons.
    std::ifstream in(std::string(NL_RESOURCES_DIR) + "/Scenes/Game.json");
    // With exceptions turned off, bad or empty input gives a discarded value, which the next line
    // reports as a test failure.
    json scene = json::parse(in, nullptr, false);
    ASSERT_FALSE(scene.is_discarded());
    // json::array is spelled out because nlohmann reads a braced list of string-and-value pairs as
    // an object, while the components must be a list.
    auto text = [](const char* name) {
      return json{{"name", name}, {"components", json::array({{{"type", "Text"}}})}};
    };
    auto button = [](const char* name) {
      return json{{"name", name}, {"components", json::array({{{"type", "Image"}}, {{"type", "Button"}}})}};
    };
    json header = {
        {"name", "Header"},
        {"children", json::array({text("Coins"),
                                  text("Score"),
                                  text("Name"),
                                  text("Level"),
                                  {{"name", "Bar"}, {"components", json::array({{{"type", "Image"}}})}},
                                  button("Settings"),
                                  button("Store"),
                                  button("Profile")})}};
    json garage = {{"name", "Garage"}};
    scene["objects"].push_back(header);
    scene["objects"].push_back(garage);
    // Each $ref finds its object by its path of names in the scene, so a header child renamed
    // above has to be renamed here too.
    scene["objects"].push_back({{"name", "UIManager"},
                                {"components", json::array({{{"type", "UIManager"},
                                                             {"coinTxt", {{"$ref", "Header/Coins"}}},
                                                             {"scoreTxt", {{"$ref", "Header/Score"}}},
                                                             {"ProfileName", {{"$ref", "Header/Name"}}},
                                                             {"LevelText", {{"$ref", "Header/Level"}}},
                                                             {"LevelSlider", {{"$ref", "Header/Bar"}}},
                                                             {"settingsBtn", {{"$ref", "Header/Settings"}}},
                                                             {"storeBtn", {{"$ref", "Header/Store"}}},
                                                             {"profileBtn", {{"$ref", "Header/Profile"}}},
                                                             {"garageRoot", {{"$ref", "Garage"}}}}})}});
    // LoadShell lists this scene under the same path without the extension.
    resDir.Write("Scenes/ShellTest.json", scene.dump());
  }

  void LoadShell() {
    engine->scenes().SetBuildList({"Scenes/ShellTest"});
    ASSERT_TRUE(engine->scenes().LoadScene(0));
    engine->RunFrames(2);  // the run manager's start-up brings the menu up
    ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
  }
  // A missing camera and a switched-off one both count as off.
  static bool ChaseCameraOn() {
    CameraController* chase = CameraController::Instance();
    return chase && chase->gameObject()->activeSelf();
  }
};

// Goes from menu to run and back, checking at each turn what has to change together: the room, the
// garage stage, the chase camera, the back stack and the time scale.
TEST_F(MenuShellTest, TheMenuAndARunTakeTurns) {
  LoadShell();
  EXPECT_TRUE(ui->isShowingMenu);
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::MainMenu);
  EXPECT_TRUE(ui->garageRoot->activeSelf());
  ASSERT_NE(ui->MainMenuRoom(), nullptr);
  // Held as a Ref, which empties when the room is destroyed; a raw pointer could not show that.
  platform::Ref<GameObject> room(ui->MainMenuRoom());
  // The search includes inactive objects, since in the menu the chase camera exists but is
  // switched off.
  ASSERT_NE(platform::FindObjectOfType<CameraController>(true), nullptr);
  EXPECT_FALSE(platform::FindObjectOfType<CameraController>(true)->gameObject()->activeSelf());

  // Twice in a row: the same room.
  ui->Base(true);
  EXPECT_EQ(ui->MainMenuRoom(), room.get());

  // Leaves an action on the stack, so that the return to the menu can be seen to clear it.
  BackManager::Instance()->AddAction([] {});
  ui->Base(false);
  // Gives the old room's destruction a frame to take effect before the Ref is tested.
  engine->RunFrames(1);
  EXPECT_FALSE(ui->isShowingMenu);
  EXPECT_FALSE(room);
  EXPECT_TRUE(ChaseCameraOn());
  EXPECT_FALSE(ui->garageRoot->activeSelf());

  // Back to the menu from a run left paused: a new room, an empty back stack, time running.
  TimeManager::Pause();
  // The game is still paused here, so the time scale of 1 checked below has to come from this
  // call.
  ui->Base(true);
  EXPECT_NE(ui->MainMenuRoom(), nullptr);
  EXPECT_FALSE(BackManager::Instance()->HaveAction());
  EXPECT_EQ(platform::Time::timeScale(), 1.f);
  EXPECT_FALSE(ChaseCameraOn());
}

// Expected values come from the profile and the game's own formatter, so the test checks that each
// value reaches its text, not how it is formatted.
TEST_F(MenuShellTest, TheHeaderShowsThePlayerInEachEdition) {
  LoadShell();
  db->CurrencyProfile.Coin.SetValue(12345);
  ui->UpdateHeader();
  EXPECT_EQ(ui->coinTxt->text(), StringHelper::MoneyFormat(12345));
  EXPECT_EQ(ui->scoreTxt->text(), std::to_string(db->CurrencyProfile.Score.Value()));
  EXPECT_EQ(ui->LevelText->text(), std::to_string(db->CurrencyProfile.CurrentXPLevel()));
  EXPECT_FLOAT_EQ(ui->GetLevelSlider(), db->CurrencyProfile.currentXPLevelComplete());
  // No name is set yet, so the guest label appears: the Persian one here, "Guest" after the switch
  // below.
  EXPECT_EQ(ui->ProfileName->text(), UIManager::PersianGuestLabel);

  English(true);
  ui->UpdateHeader();
  EXPECT_EQ(ui->ProfileName->text(), "Guest");

  English(false);
  db->Profile.name = "\u0639\u0644\u06CC";
  ui->UpdateHeader();
  // A Persian name has to be shaped for display first; the raw string would show unjoined letters
  // in the wrong order.
  EXPECT_EQ(ui->ProfileName->text(), PersianTextFixHelper::ToPersian(db->Profile.name, 50));
  // 2 lies above the slider's full mark and reads back as 1.
  ui->SetLevelSlider(2.f);
  EXPECT_FLOAT_EQ(ui->GetLevelSlider(), 1.f);
  // The Persian edition's header buttons take touches.
  EXPECT_TRUE(ui->settingsBtn->interactable());
}

TEST_F(MenuShellTest, TheEnglishEditionsHeaderButtonsTakeNoTouches) {
  // Set before the scene loads, so the shell already starts up in English; the test above finds
  // the settings button live after a Persian start.
  English(true);
  LoadShell();
  EXPECT_FALSE(ui->settingsBtn->interactable());
  EXPECT_FALSE(ui->storeBtn->interactable());
  EXPECT_FALSE(ui->profileBtn->interactable());
}

}  // namespace
}  // namespace game::uitest
