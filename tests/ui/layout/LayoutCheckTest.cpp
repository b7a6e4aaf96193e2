// The layout check: every page and pop-up of the shipped game, opened one after the other
// through the calls its buttons make, in both editions, must stand on top and answer its
// touches, keep its texts and images on screen and inside their parents, show no text over
// another, fit every caption on its lines without breaking a word, leave no placeholder
// unfilled and, in the Persian edition, read in shaped Persian.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "foundation/utility/Utf8Text.h"
#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "tests/ui/menus/MenuFixture.h"
#include "ui/garage/CharacterStorePage.h"
#include "ui/garage/VehicleStorePage.h"
#include "ui/garage/WeaponStorePage.h"
#include "ui/hud/HUDPage.h"
#include "ui/menus/PauseGamePopUp.h"
#include "ui/menus/ProgressMap.h"
#include "ui/menus/SelectEnvPage.h"
#include "ui/menus/SettingsPopUp.h"
#include "ui/menus/StatisticsPage.h"
#include "ui/popups/LeaderboardPopUp.h"
#include "ui/popups/LoginRegister.h"
#include "ui/popups/ProfilePopUp.h"
#include "ui/popups/StatisticPopUp.h"
#include "ui/popups/StorePopUp.h"

namespace game::menutest {
namespace {

namespace fs = std::filesystem;
using platform::GameObject;
using platform::Rect;

// Latin words a Persian screen keeps: the game's, its maker's and the two networks' names,
// the speed unit and the time trial's fixed " Dif" and " Time" readouts.
const std::set<std::u32string> kKeptLatin = {U"nitrolane", U"Zelvar", U"Telegram", U"Instagram",
                                             U"km",        U"h",      U"Dif",      U"Time"};
// The marks of the maker's other games (Gravelstorm 1 and 2, Tessaroo, Brindlecourt,
// Flintmarrow) on the settings' more-games buttons: names, kept only as a whole caption.
const std::set<std::string> kGameMarks = {"G1", "G2", "T", "B", "F"};

bool Under(GameObject* go, GameObject* root) {
  return go && root && go->transform()->IsChildOf(root->transform());
}

bool Contains(const Rect& outer, const Rect& inner, float slack = 1.5f) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
         inner.x + inner.width <= outer.x + outer.width + slack &&
         inner.y + inner.height <= outer.y + outer.height + slack;
}

bool Overlap(const Rect& a, const Rect& b, float slack = 2.f) {
  return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
         b.y + slack < a.y + a.height;
}

std::string Str(const Rect& r) {
  std::ostringstream s;
  s << "(" << r.x << ", " << r.y << ", " << r.width << "x" << r.height << ")";
  return s.str();
}

// Shown, drawn and not clipped away by a mask or scroll view above it (their content may
// run past the view by design).
bool Visible(platform::Graphic* g) {
  if (!g || !g->isActiveAndEnabled() || g->color().a <= 0.01f) return false;
  for (platform::Transform* t = g->transform(); t; t = t->parent()) {
    platform::GameObject* o = t->gameObject();
    if (auto* group = o->GetComponent<platform::CanvasGroup>(); group && group->alpha() <= 0.01f)
      return false;
  }
  return true;
}

bool Clipped(platform::Graphic* g) {
  for (platform::Transform* t = g->transform()->parent(); t; t = t->parent()) {
    GameObject* o = t->gameObject();
    if (o->GetComponent<platform::Mask>() || o->GetComponent<platform::RectMask2D>() ||
        o->GetComponent<platform::ScrollRect>())
      return true;
  }
  return false;
}

// The box the text's glyphs cover on screen (top-left pixels); empty without ink.
Rect InkBox(platform::Text* text) {
  const platform::TextLayout& layout = text->CurrentLayout();
  if (layout.glyphs.empty() || text->usedFontSize() <= 0) return {};
  const Rect screen = text->rectTransform()->GetScreenRect();
  const float units = text->rectTransform()->rect().width;
  if (units <= 0) return {};
  // Layout pixels per canvas unit, and screen pixels per canvas unit.
  const float layoutScale = static_cast<float>(layout.pixelSize) / static_cast<float>(text->usedFontSize());
  const float k = (screen.width / units) / layoutScale;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const platform::PlacedGlyph& g : layout.glyphs) {
    x0 = std::min(x0, g.x);
    y0 = std::min(y0, g.y);
    x1 = std::max(x1, g.x + g.width);
    y1 = std::max(y1, g.y + g.height);
  }
  return {screen.x + x0 * k, screen.y + y0 * k, (x1 - x0) * k, (y1 - y0) * k};
}

// A nickname as a Persian player types it.
const char* const kNickname = "ماهان";

class LayoutCheck : public MenuFixture, public ::testing::WithParamInterface<bool> {
 protected:
  testsupport::TempDir edition;
  std::vector<std::string> findings;
  std::string page;

  bool EnglishEdition() const { return GetParam(); }
  // The English edition plays in quick-play mode: its menu starts a race by itself.
  bool StartedUp() override {
    return EnglishEdition() ? PageChanger::CurrentPage == PagesEnum::HUD : MenuStanding();
  }

  // The English content as scripts/make-edition.sh makes it: the shipped resources with
  // the database's edition setting switched.
  std::string ResourcesDir() override {
    if (!EnglishEdition()) return NL_RESOURCES_DIR;
    const fs::path real(NL_RESOURCES_DIR), out(edition.path());
    for (const auto& entry : fs::directory_iterator(real))
      if (entry.path().filename() != "Managers")
        fs::create_symlink(entry.path(), out / entry.path().filename());
    fs::create_directory(out / "Managers");
    for (const auto& entry : fs::directory_iterator(real / "Managers"))
      if (entry.path().filename() != "DatabaseManager.json")
        fs::create_symlink(entry.path(), out / "Managers" / entry.path().filename());
    std::ifstream in(real / "Managers" / "DatabaseManager.json");
    platform::json doc = platform::json::parse(in);
    for (auto& c : doc["components"])
      if (c.value("type", "") == "DatabaseManager") c["settings"]["language"] = "English";
    std::ofstream(out / "Managers" / "DatabaseManager.json") << doc.dump(1);
    return out.string();
  }

  void Finding(GameObject* go, const std::string& what) {
    findings.push_back(page + ": " + PathOf(go) + ": " + what);
  }

  // Back to the menu the way a player gets there: a question's "no", a message's only
  // button (the update dialogs take no back key), else the back key.
  void ToMenu() {
    auto shown = [](const platform::Ref<platform::Button>& b) { return b && b->isActiveAndEnabled(); };
    for (int i = 0; i < 6 && (!MenuStanding() || PopUp::IsShowing()); ++i) {
      PopUp* dialog = PopUp::IsShowing() ? PopUp::Cached() : nullptr;
      if (dialog && shown(dialog->noBtn))
        Click(dialog->noBtn);
      else if (dialog && shown(dialog->okBtn))
        Click(dialog->okBtn);
      else
        BackKey();
      Settle();
    }
    ASSERT_TRUE(MenuStanding()) << page << ": the back key does not lead to the menu";
  }

  // A campaign race of the level the map selects, started with its play button; true once
  // its intro stands.
  bool PlayFromMap(HUDPage*& hud) {
    if (!Click(menu->playLevelBtn)) return false;
    Settle();
    if (!Click(ProgressMap::Cached()->buttonPlay)) return false;
    hud = HUDPage::Cached();
    return hud && engine->RunUntil(
                      [&] { return hud->raceInfo.root && hud->raceInfo.root->activeInHierarchy(); }, 600);
  }

  // A race left through the pause pop-up that the back key opens.
  void LeaveRace() {
    BackKey();
    Settle();
    if (PauseGamePopUp* pause = PauseGamePopUp::Cached(); pause && pause->show) Click(pause->exitBtn);
    Settle();
    ToMenu();
  }

  // Every check over what stands on screen with `root` shown on top; `shell` (the header
  // bar over full pages) may stand beside it.
  // A toast (not modal) leaves what lies under it answering, and its texts must not cover
  // those of `shell`.
  void Check(const std::string& name, GameObject* root, GameObject* shell = nullptr, bool modal = true) {
    page = name;
    if (!root || !root->activeInHierarchy()) {
      findings.push_back(name + ": the page is not shown");
      return;
    }
    if (platform::UISystem* ui = platform::UISystem::Current()) ui->UpdateLayout();
    const Rect screen{0, 0, static_cast<float>(platform::Screen::width()),
                      static_cast<float>(platform::Screen::height())};
    CheckTouches(root, shell, modal);
    std::vector<platform::Text*> texts;
    auto mine = [&](GameObject* go) { return Under(go, root) || Under(go, shell); };
    for (platform::Image* img : platform::FindObjectsOfType<platform::Image>()) {
      if (!mine(img->gameObject()) || !Visible(img) || Clipped(img)) continue;
      CheckPlacement(img->gameObject(), img->rectTransform()->GetScreenRect(), screen);
    }
    for (platform::Text* t : platform::FindObjectsOfType<platform::Text>()) {
      if (!mine(t->gameObject()) || !Visible(t) || t->text().empty()) continue;
      CheckText(t, screen);
      if (!Clipped(t)) texts.push_back(t);
    }
    for (size_t i = 0; i < texts.size(); ++i)
      for (size_t j = i + 1; j < texts.size(); ++j) {
        const Rect a = InkBox(texts[i]), b = InkBox(texts[j]);
        if (a.width > 0 && b.width > 0 && Overlap(a, b))
          Finding(texts[i]->gameObject(), "overlaps " + PathOf(texts[j]->gameObject()));
      }
  }

  // A touch at the centre of each shown button reaches it; no button of what lies under
  // the page takes one.
  void CheckTouches(GameObject* root, GameObject* shell, bool modal) {
    platform::EventSystem* events = platform::EventSystem::current();
    ASSERT_NE(events, nullptr);
    for (platform::Button* b : platform::FindObjectsOfType<platform::Button>()) {
      GameObject* go = b->gameObject();
      const Rect r = b->GetComponent<platform::RectTransform>()->GetScreenRect();
      if (r.width <= 0 || r.height <= 0) continue;
      const platform::Vector2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
      // A button scrolled out of its view is not there to touch.
      if (!OnScreenInView(b, c)) continue;
      GameObject* hit = events->RaycastTop(c);
      const bool reaches = hit && hit->transform()->IsChildOf(go->transform());
      if (Under(go, root)) {
        if (!reaches) Finding(go, "a touch at its centre reaches " + (hit ? PathOf(hit) : "nothing"));
      } else if (modal && !Under(go, shell) && reaches) {
        Finding(go, "lies under the page and still takes a touch");
      }
    }
  }

  static bool OnScreenInView(platform::Button* b, const platform::Vector2& c) {
    if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(platform::Screen::width()) ||
        c.y > static_cast<float>(platform::Screen::height()))
      return false;
    for (platform::Transform* t = b->transform()->parent(); t; t = t->parent()) {
      GameObject* o = t->gameObject();
      if (!o->GetComponent<platform::Mask>() && !o->GetComponent<platform::RectMask2D>() &&
          !o->GetComponent<platform::ScrollRect>())
        continue;
      const Rect v = o->GetComponent<platform::RectTransform>()->GetScreenRect();
      if (c.x < v.x || c.y < v.y || c.x > v.x + v.width || c.y > v.y + v.height) return false;
    }
    return true;
  }

  void CheckPlacement(GameObject* go, const Rect& r, const Rect& screen) {
    if (r.width <= 0 || r.height <= 0) return;
    if (!Contains(screen, r)) Finding(go, "runs off the screen " + Str(r));
    if (go->GetComponent<platform::Graphic>() && Clipped(go->GetComponent<platform::Graphic>())) return;
    platform::Transform* parent = go->transform()->parent();
    auto* pr = parent ? parent->gameObject()->GetComponent<platform::RectTransform>() : nullptr;
    if (!pr) return;
    const Rect p = pr->GetScreenRect();
    if (p.width > 0 && p.height > 0 && !Contains(p, r))
      Finding(go, "runs out of its parent " + Str(r) + " in " + Str(p));
  }

  void CheckText(platform::Text* t, const Rect& screen) {
    GameObject* go = t->gameObject();
    const std::string& s = t->text();
    if (s.find("{0}") != std::string::npos || s.find("{1}") != std::string::npos)
      Finding(go, "shows a raw placeholder: " + s);
    const platform::TextLayout& layout = t->CurrentLayout();
    const Rect box = t->rectTransform()->GetScreenRect();
    const Rect ink = InkBox(t);
    if (layout.truncated) Finding(go, "drops lines that do not fit: " + s);
    if (ink.width > 0 && !Contains(box, ink, 2.f)) Finding(go, "runs out of its rect " + Str(ink) + ": " + s);
    if (!Clipped(t)) CheckPlacement(go, ink, screen);
    const std::u32string cps = utf8::Decode(s);
    for (size_t li = 1; li < layout.lines.size(); ++li) {
      const size_t at = layout.lines[li].first;
      if (at == 0 || at > cps.size()) continue;
      const char32_t before = cps[at - 1];
      if (before != U' ' && before != U'\n' && before != U'\r' && cps[at] != U' ')
        Finding(go, "breaks inside a word: " + s);
    }
    if (!EnglishEdition() && !kGameMarks.count(s)) CheckPersian(go, cps, s);
  }

  // Shaped Persian apart from numbers, symbols and the kept Latin words.
  void CheckPersian(GameObject* go, const std::u32string& cps, const std::string& s) {
    bool forms = false, letters = false;
    std::u32string word;
    auto endWord = [&] {
      if (!word.empty() && !kKeptLatin.count(word)) Finding(go, "Latin in the Persian edition: " + s);
      word.clear();
    };
    for (char32_t c : cps) {
      if ((c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)) forms = true;
      if (c >= 0x0621 && c <= 0x06EF) letters = true;
      if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'))
        word += c;
      else
        endWord();
    }
    endWord();
    if (letters && !forms) Finding(go, "Persian that is not shaped: " + s);
  }

  void Report() {
    std::string all;
    for (const std::string& f : findings) all += "\n  " + f;
    EXPECT_TRUE(findings.empty()) << findings.size() << " findings:" << all;
  }

  GameObject* Header() {
    UIManager* ui = UIManager::Instance();
    return ui && ui->headerAnimator ? ui->headerAnimator->gameObject() : nullptr;
  }

  template <class T>
  static GameObject* RootOf() {
    T* p = T::Cached();
    return p ? p->AnimatorObject() : nullptr;
  }
};

TEST_P(LayoutCheck, EveryMenuPageAndPopUpStandsOnTopAndReadsInItsEdition) {
  if (EnglishEdition())
    GTEST_SKIP() << "the English edition's menu starts a race by itself: its pages are the run's";
  UIManager* ui = UIManager::Instance();
  ASSERT_NE(ui, nullptr);
  // A registered player with a nickname reaches the profile and the leaderboard.
  db->Profile.userName = "player1";
  db->Profile.name = kNickname;
  ui->UpdateHeader();
  Settle();
  Check("main menu", RootOf<MainMenuPage>(), Header());

  struct Entry {
    const char* name;
    std::function<bool()> open;
    std::function<GameObject*()> root;
    bool header;  // a full page under the header bar
  };
  const std::vector<Entry> entries = {
      {"garage", [&] { return Click(menu->garageBtn); }, RootOf<VehicleStorePage>, true},
      {"rider store", [&] { return Click(menu->characterBtn); }, RootOf<CharacterStorePage>, true},
      {"weapon store", [&] { return Click(menu->weaponBtn); }, RootOf<WeaponStorePage>, true},
      {"environment picker", [&] { return Click(menu->playTimetrialBtn); }, RootOf<SelectEnvPage>, true},
      {"level map", [&] { return Click(menu->playLevelBtn); }, RootOf<ProgressMap>, true},
      {"leaderboard", [&] { return Click(menu->leaderBoardBtn); }, RootOf<LeaderboardPopUp>, false},
      {"settings", [&] { return Click(ui->settingsBtn); }, RootOf<SettingsPopUp>, false},
      {"shop", [&] { return Click(ui->storeBtn); }, RootOf<StorePopUp>, false},
      {"profile", [&] { return Click(ui->profileBtn); }, RootOf<ProfilePopUp>, false},
      {"registration",
       [&] {
         db->Profile.name.clear();
         const bool clicked = Click(ui->profileBtn);
         db->Profile.name = kNickname;
         return clicked;
       },
       RootOf<LoginRegister>, false},
      {"exit dialog",
       [&] {
         BackKey();
         return true;
       },
       RootOf<PopUp>, false},
      {"update dialog", [&] { return menu->ShowNormalUpdateMessage(false), true; }, RootOf<PopUp>, false},
      {"forced update dialog", [&] { return menu->ShowNormalUpdateMessage(true), true; }, RootOf<PopUp>,
       false},
  };
  for (const Entry& e : entries) {
    page = e.name;
    if (!e.open()) findings.push_back(page + ": its button does not take the touch");
    Settle();
    Check(e.name, e.root(), e.header ? Header() : nullptr);
    ToMenu();
    if (HasFatalFailure()) break;
  }

  Report();
}

TEST_P(LayoutCheck, EveryPageOfARunStandsOnTopAndReadsInItsEdition) {
  if (EnglishEdition()) {
    // The quick race its menu started: its intro, which names the level, the HUD past the
    // intro, and the pause pop-up.
    HUDPage* hud = HUDPage::Cached();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(
        engine->RunUntil([&] { return hud->raceInfo.root && hud->raceInfo.root->activeInHierarchy(); }, 120));
    engine->RunFor(0.5);
    Check("race intro", hud->raceInfo.root.get(), hud->AnimatorObject(), false);
    const std::string title = hud->raceInfo.Title->text();
    EXPECT_EQ(title.rfind("Level " + std::to_string(db->levelManager.levelIndex + 1), 0), 0u) << title;
    engine->RunFor(6.0);
    Check("HUD", hud->AnimatorObject());
    ASSERT_TRUE(Click(hud->pauseGameBtn));
    Settle();
    Check("pause", RootOf<PauseGamePopUp>());
    Report();
    return;
  }
  // A campaign race from the level map: its intro.
  page = "race intro";
  HUDPage* intro = nullptr;
  if (PlayFromMap(intro)) {
    engine->RunFor(0.5);
    Check("race intro", intro->raceInfo.root.get(), intro->AnimatorObject(), false);
  } else {
    findings.push_back("race intro: a campaign race shows no intro");
  }
  LeaveRace();

  // The chapter's boss fight, for a player whose progress reached it (the map selects the
  // furthest level): the HUD past the intro and the count-down, under the chapter's title and
  // with the boss timer shown.
  page = "boss fight";
  db->levelManager.recordChapterIndex = 0;
  db->levelManager.recordLevelIndex = db->levelManager.ChapterLength() - 1;
  ASSERT_TRUE(PlayFromMap(intro));
  ASSERT_TRUE(engine->RunUntil([&] { return !intro->raceInfo.root->activeInHierarchy(); }, 900));
  engine->RunFor(7.0);
  EXPECT_TRUE(intro->bossFight.root && intro->bossFight.root->activeInHierarchy()) << "no boss timer";
  Check("boss fight", intro->AnimatorObject());
  LeaveRace();

  // A time trial: the HUD, the check-point toast (as a toll shows it), the pause pop-up and
  // the results page of the run left through it.
  page = "time trial";
  ASSERT_TRUE(Click(menu->playTimetrialBtn));
  Settle();
  ASSERT_TRUE(Click(SelectEnvPage::Cached()->items[0]));
  engine->RunFor(6.0);
  HUDPage* hud = HUDPage::Cached();
  ASSERT_NE(hud, nullptr);
  Check("HUD", hud->AnimatorObject());
  {
    // What the first toll of a time trial shows, shown without an error.
    platform::LogCapture log;
    manager->GameTimeTrialDistanceScore();
    engine->RunFor(0.5);
    for (const auto& line : log.lines())
      if (line.level == platform::LogLevel::Error) findings.push_back("check point: logs " + line.text);
  }
  Check("check point", RootOf<StatisticPopUp>(), hud->AnimatorObject(), false);
  ASSERT_TRUE(Click(hud->pauseGameBtn));
  Settle();
  PauseGamePopUp* pause = PauseGamePopUp::Cached();
  ASSERT_NE(pause, nullptr);
  Check("pause", pause->AnimatorObject());
  ASSERT_TRUE(Click(pause->exitBtn));
  StatisticsPage* results = StatisticsPage::Cached();
  ASSERT_NE(results, nullptr);
  ASSERT_TRUE(engine->RunUntil([&] { return results->show && results->sequenceDone; }, 60 * 30));
  Check("results", results->AnimatorObject(), Header());

  Report();
}

INSTANTIATE_TEST_SUITE_P(Editions, LayoutCheck, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "English" : "Persian");
                         });

}  // namespace
}  // namespace game::menutest
