// The HUD's race panels drawn on the GL backend (offscreen) in both editions, the way a
// player meets them in a race: the race intro, the continue offer after a death with the
// not-enough-coins dialog over it, and the quick-play result. Each panel must stand inside
// the screen with its texts filled and every Persian text shaped for display (no bare
// Arabic-block letters reach the screen), and the intro draws both its icons. NL_HUD_PNG=<prefix> saves
// <prefix>_<panel>_<fa|en>.png.
#include <cstdlib>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "platform/render/Font.h"
#include "platform/render/GLBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/runtime/StandardSystems.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/OffscreenGL.h"
#include "ui/framework/PopUp.h"

namespace game::testing_hud {
namespace {

class HudPicture : public HudTest, public ::testing::WithParamInterface<bool> {
 protected:
  static inline platform::GameWindow* window_ = nullptr;

  static void SetUpTestSuite() { window_ = platform::GameWindow::Offscreen(450, 800).release(); }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }

  // The HUD fixture's game scene on the test road, on an engine that draws into the window.
  void SetUp() override {
    NL_REQUIRE_GL_WINDOW(window_);
    ASSERT_NO_FATAL_FAILURE(WriteTestRoadScene("HudPicture"));
    platform::SeedRun(seed);
    engine = std::make_unique<platform::Engine>(resDir.path());
    platform::StandardSystemsOptions o;
    o.renderer = std::make_unique<platform::GLBackend>(*window_);
    platform::AddStandardSystems(*engine, std::move(o));
    ASSERT_NO_FATAL_FAILURE(LoadScene("Scenes/HudPicture"));
    db = DatabaseManager::Instance();
    ASSERT_NE(db, nullptr);
    db->Profile.ABtest = "A";
    db->settings.language = English() ? Settings::Language::English : Settings::Language::Farsi;
    engine->RunFrames(1);
    hud = HUDPage::Instance();
    ASSERT_NE(hud, nullptr);
  }

  static bool English() { return GetParam(); }

  // Draws a frame and saves it when asked to.
  void Picture(const std::string& panel) {
    engine->RunFrames(2);
    if (const char* out = std::getenv("NL_HUD_PNG")) {
      auto* render = engine->GetSystem<platform::RenderSystem>();
      ASSERT_NE(render, nullptr);
      EXPECT_TRUE(
          render->SaveScreenshot(std::string(out) + "_" + panel + (English() ? "_en.png" : "_fa.png")));
    }
  }

  static void InsideScreen(platform::GameObject* go) {
    auto* rt = go->GetComponent<platform::RectTransform>();
    ASSERT_NE(rt, nullptr);
    const platform::Rect r = rt->GetScreenRect();
    EXPECT_GE(r.x, -1.f) << go->name;
    EXPECT_GE(r.y, -1.f) << go->name;
    EXPECT_LE(r.x + r.width, platform::Screen::width() + 1.f) << go->name;
    EXPECT_LE(r.y + r.height, platform::Screen::height() + 1.f) << go->name;
  }

  // Every active text under `root`: the filled ones counted, each inside the screen, and
  // none with Persian letters left as typed (shaped text carries presentation forms; a
  // letter that joins nothing may stay in its base form).
  static int CheckTexts(platform::GameObject* root) {
    int filled = 0;
    for (platform::Text* t : root->GetComponentsInChildren<platform::Text>(false)) {
      if (!t->isActiveAndEnabled() || t->text().empty()) continue;
      ++filled;
      InsideScreen(t->gameObject());
      int letters = 0, forms = 0;
      for (char32_t c : platform::DecodeUtf8(t->text())) {
        if (c >= 0x0621 && c <= 0x06D3) ++letters;
        if (c >= 0xFB50 && c <= 0xFEFC) ++forms;
      }
      EXPECT_FALSE(letters >= 2 && forms == 0)
          << "Persian text not shaped for display: \"" << t->text() << "\" (" << t->gameObject()->name << ")";
    }
    return filled;
  }

  void OpenRace() {
    db->levelManager.levelIndex = 2;  // past the first level and its tutorial dialogs
    db->settings.LevelMode = false;
    manager->raceIndex = 2;
    manager->gameMode = Manager::GameType::Race;
    manager->OpenGame();
    ASSERT_TRUE(manager->RaceGame);
  }
};

TEST_P(HudPicture, TheRaceIntroShowsTheRaceItsRewardAndTheProgress) {
  OpenRace();
  platform::GameObject* intro = hud->raceInfo.root.get();
  ASSERT_NE(intro, nullptr);
  // A new player's first round waits 8 s before its intro.
  ASSERT_TRUE(engine->RunUntil([&] { return intro->activeInHierarchy(); }, 60 * 10)) << "the intro comes";
  engine->RunFor(0.8);  // its show animation
  Picture("intro");
  InsideScreen(intro);
  EXPECT_GE(CheckTexts(intro), 3) << "title, description and reward";
  EXPECT_FALSE(hud->raceInfo.Title->text().empty());
  for (platform::Image* icon : {hud->raceInfo.ICON.get(), hud->raceInfo.chapterIcon.get()}) {
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon->sprite().GetTexture(), nullptr) << "the race's and the chapter's icons are drawn";
  }
}

TEST_P(HudPicture, TheContinueOfferAndTheCoinsDialogOverIt) {
  OpenRace();
  engine->RunFor(1.0);
  db->CurrencyProfile.Coin.SetValue(0);
  bike->playerHealth = 0.f;
  manager->GameOver(3, 0);
  engine->RunFor(1.6);
  ASSERT_TRUE(hud->continuePannel.isShowing);
  platform::GameObject* offer = hud->continuePannel.root.get();
  ASSERT_NE(offer, nullptr);
  Picture("continue");
  InsideScreen(offer);
  EXPECT_GE(CheckTexts(offer), 2) << "the count and the price";

  hud->continuePannel.Continue();  // too few coins: the dialog says so
  engine->RunFor(0.8);
  PopUp* dialog = PopUp::Cached();
  ASSERT_TRUE(dialog && PopUp::IsShowing());
  Picture("dialog");
  ASSERT_TRUE(dialog->animator);
  InsideScreen(dialog->animator->gameObject());
  EXPECT_GE(CheckTexts(dialog->animator->gameObject()), 2) << "the message and its button";
}

TEST_P(HudPicture, TheQuickPlayResultShowsTheOutcomeAndTheReward) {
  OpenRace();
  engine->RunFor(1.0);
  db->levelManager.levelIndex = 1;  // a win that completes no chapter: the panel itself
  hud->fastResultPopup.Show(true, 150);
  platform::GameObject* result = hud->fastResultPopup.root.get();
  ASSERT_NE(result, nullptr);
  engine->RunFor(0.8);
  ASSERT_TRUE(result->activeInHierarchy());
  Picture("result");
  InsideScreen(result);
  EXPECT_GE(CheckTexts(result), 3) << "header, description and reward";
}

INSTANTIATE_TEST_SUITE_P(Editions, HudPicture, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "English" : "Persian"; });

}  // namespace
}  // namespace game::testing_hud
