// Pages and panels as the game drives them: found in the scene or built from "Pages/", shown
// and hidden with their animations on real-time waits (the game may be paused), the page
// changer's current and previous page, and the back stack through back buttons and the key.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "foundation/utility/BackManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "ui/framework/PopUp.h"
#include "ui/framework/UIHelper.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPage.h"
#include "ui/menus/SettingsPopUp.h"

namespace game::uitest {

// What the probes did, in order, across every probe of a test.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// A full page that counts its end hooks; N makes distinct page classes.
template <int N>
class ProbePage : public UIPage<ProbePage<N>> {
 public:
  std::string label = "Page" + std::to_string(N);
  int showEnds = 0, hideEnds = 0;
  void Show() override {
    Log().push_back(label + ".Show");
    UIPageBase::Show();
  }
  void Hide() override {
    Log().push_back(label + ".Hide");
    UIPageBase::Hide();
  }
  void ShowEndAnimation() override {
    ++showEnds;
    UIPageBase::ShowEndAnimation();
  }
  void HideEndAnimation() override { ++hideEnds; }
};

template <int N>
class ProbePanel : public UIPageMinimal<ProbePanel<N>> {
 public:
  int showEnds = 0, hideEnds = 0;
  void ShowEndAnimation() override { ++showEnds; }
  void HideEndAnimation() override { ++hideEnds; }
};

using Page0 = ProbePage<0>;
using Page1 = ProbePage<1>;
using Page2 = ProbePage<2>;
using Page3 = ProbePage<3>;
using Panel0 = ProbePanel<0>;

}  // namespace game::uitest

NL_REGISTER_COMPONENT(game::uitest::Page0, "ProbePage");

namespace game::uitest {
namespace {

using platform::GameObject;

class PageTest : public UiFixture {
 protected:
  std::vector<std::pair<PagesEnum, PageRegistry::Saved>> replaced;

  void WriteTemplates() override {
    // A page whose animated root holds its content and a back button whose caption is found.
    resDir.Write("TestPages/Probe.json", R"({
      "name": "Probe",
      "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                      { "type": "ProbePage", "animator": {"$ref": "Root"}, "backBtn": {"$ref": "Root/Content/Back"} } ],
      "children": [ { "name": "Root", "active": false,
        "components": [ { "type": "RectTransform" },
                        { "type": "Animator", "runtimeAnimatorController": "UI/Anim/Page", "updateMode": "UnscaledTime" } ],
        "children": [ { "name": "Content", "components": [ { "type": "RectTransform" } ],
          "children": [ { "name": "Back", "components": [ { "type": "RectTransform" }, { "type": "Image" }, { "type": "Button" } ],
                          "children": [ { "name": "Label", "components": [ { "type": "Text", "text": "<" } ] } ] } ] } ] } ]
    })");
  }

  void SetUp() override {
    UiFixture::SetUp();
    Log().clear();
  }
  void TearDown() override {
    for (auto& [page, saved] : replaced) PageRegistry::Restore(page, saved);
    UiFixture::TearDown();
  }

  // A page or panel made in code: its animator on "Root", which scales "Root/Content".
  template <class T>
  T* Make(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    GameObject* root = GameObject::Create("Root", go->transform());
    GameObject::Create("Content", root->transform());
    auto* anim = root->AddComponent<platform::Animator>();
    anim->set_updateMode(platform::AnimatorUpdateMode::UnscaledTime);
    anim->set_runtimeAnimatorController("UI/Anim/Page");
    root->SetActive(false);
    T* page = go->AddComponent<T>();
    page->animator.Reset(anim);
    return page;
  }

  void Register(PagesEnum page, UIPageCore* screen) {
    platform::Ref<UIPageCore> ref(screen);
    replaced.emplace_back(page, PageRegistry::Replace(page, [ref] { return ref.get(); }));
  }

  static bool Visible(UIPageCore* page) { return page->AnimatorObject()->activeInHierarchy(); }
};

// ---------------------------------------------------------------- lookup

TEST_F(PageTest, ADialogIsBuiltFromItsTemplateUnderTheUICanvasOnce) {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<platform::Canvas>();
  PopUp* popup = PopUp::Instance();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->transform()->parent(), canvas->transform());
  EXPECT_EQ(popup->transform()->localScale(), platform::Vector3(1, 1, 1));
  EXPECT_EQ(popup->transform()->localPosition(), platform::Vector3(0, 0, 0));
  EXPECT_EQ(PopUp::Instance(), popup);
  EXPECT_EQ(platform::FindObjectsOfType<PopUp>(true).size(), 1u);
  EXPECT_FALSE(popup->show);
  EXPECT_FALSE(Visible(popup));
}

TEST_F(PageTest, AScreenStandingInTheSceneIsFoundNotBuilt) {
  // Inactive objects count: a page hidden in the scene is still the page.
  GameObject* placed = platform::Resources::Instantiate("Pages/PopUp");
  ASSERT_NE(placed, nullptr);
  placed->SetActive(false);
  EXPECT_EQ(PopUp::Instance(), placed->GetComponent<PopUp>());
  EXPECT_EQ(platform::FindObjectsOfType<PopUp>(true).size(), 1u);

  // A page without a resource name is only ever found.
  EXPECT_EQ(Page0::Instance(), nullptr);
  GameObject* probe = platform::Resources::Instantiate("TestPages/Probe");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(Page0::Instance(), probe->GetComponent<Page0>());
}

TEST_F(PageTest, ResourceNamesFollowTheFixedTable) {
  const std::pair<const char*, const char*> cases[] = {
      {"MainMenuPage", "MainMenu"},
      {"VehicleStorePage", "Garage"},
      {"ProgressMap", "SelectMap"},
      {"LeaderboardPopUp", "LeaderboardPopUp"},
      {"PopUp", "PopUp"},
      {"HUDPage", "HUD"},
      {"StatisticsPage", ""},
      {"LoginRegister", ""},
      {"ProbePage", ""},
  };
  for (const auto& [cls, path] : cases) EXPECT_EQ(UIPageCore::GetPathByName(cls), path) << cls;
  EXPECT_EQ(UIPageCore::GetPathByType(typeid(PopUp)), "PopUp");
}

// ---------------------------------------------------------------- animations

TEST_F(PageTest, PagesAnimateOnRealTimeWhileTheGameIsPaused) {
  Page1* page = Make<Page1>("Page");
  TimeManager::Pause();
  ASSERT_EQ(platform::Time::timeScale(), 0.f);

  page->Show();
  EXPECT_TRUE(page->show);
  EXPECT_TRUE(Visible(page));
  EXPECT_TRUE(page->animator->GetCurrentAnimatorStateInfo(0).IsName("Show"));
  RunReal(0.6);
  EXPECT_EQ(page->showEnds, 0);
  RunReal(0.15);
  EXPECT_EQ(page->showEnds, 1);
  EXPECT_TRUE(page->activated());
  // The unscaled animator ran its show to the end.
  EXPECT_NEAR(page->AnimatorObject()->transform()->Find("Content")->localScale().x, 1.f, 1e-4);

  page->Hide();
  EXPECT_FALSE(page->show);
  EXPECT_TRUE(Visible(page));  // until the hide animation is over
  RunReal(0.75);
  EXPECT_FALSE(Visible(page));
  EXPECT_EQ(page->hideEnds, 1);

  // Ignored: hiding a hidden page, showing a shown one twice.
  page->Hide();
  page->Show();
  page->Show();
  RunReal(1.0);
  EXPECT_EQ(page->hideEnds, 1);
  EXPECT_EQ(page->showEnds, 2);
  TimeManager::Resume();
}

TEST_F(PageTest, AHideWithinTheShowStopsItAndThePageEndsHidden) {
  Page1* page = Make<Page1>("Page");
  page->Show();
  RunReal(0.3);
  page->Hide();
  RunReal(1.0);
  EXPECT_EQ(page->showEnds, 0);
  EXPECT_EQ(page->hideEnds, 1);
  EXPECT_FALSE(Visible(page));
}

TEST_F(PageTest, AShowDuringAHideLetsTheHideEndAndThenRestoresThePage) {
  Page1* page = Make<Page1>("Page");
  page->Show();
  RunReal(1.0);
  page->Hide();
  RunReal(0.3);
  page->Show();
  RunReal(0.45);  // the hide's 0.7 s are over: it switched the page off
  EXPECT_FALSE(Visible(page));
  EXPECT_TRUE(page->show);
  EXPECT_EQ(page->hideEnds, 1);
  RunReal(0.3);  // 0.7 s after the show began its end puts the page back
  EXPECT_TRUE(Visible(page));
  EXPECT_EQ(page->showEnds, 2);
}

TEST_F(PageTest, APanelShownDuringItsHideStopsTheHide) {
  Panel0* panel = Make<Panel0>("Panel");
  panel->Show();
  RunReal(1.0);
  EXPECT_EQ(panel->showEnds, 1);
  panel->Hide();
  RunReal(0.3);
  panel->Show();
  RunReal(1.0);
  EXPECT_TRUE(Visible(panel));
  EXPECT_EQ(panel->hideEnds, 0);
  EXPECT_EQ(panel->showEnds, 2);
  EXPECT_FLOAT_EQ(UIPageMinimalBase::Truncate(12.3456f, 2), 12.34f);
  EXPECT_FLOAT_EQ(UIPageMinimalBase::Truncate(-1.999f, 1), -1.9f);
}

// ---------------------------------------------------------------- navigation

TEST_F(PageTest, ChangingPagesHidesTheCurrentAndShowsTheNext) {
  Page0* menu = Make<Page0>("Menu");
  Page1* garage = Make<Page1>("Garage");
  Page2* hud = Make<Page2>("Hud");
  Page3* riders = Make<Page3>("Riders");
  menu->label = "MainMenu";
  garage->label = "Garage";
  hud->label = "HUD";
  riders->label = "CharacterStore";
  Register(PagesEnum::MainMenu, menu);
  Register(PagesEnum::Garage, garage);
  Register(PagesEnum::HUD, hud);
  Register(PagesEnum::CharacterStore, riders);
  RecordAnalytics();

  PageChanger::ChangePage(PagesEnum::MainMenu);
  PageChanger::ChangePage(PagesEnum::Garage);
  EXPECT_EQ(Log(), (std::vector<std::string>{"MainMenu.Show", "MainMenu.Hide", "Garage.Show"}));
  EXPECT_EQ(OpenedPages(), (std::vector<std::string>{"MotorStore"}));
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::Garage);
  EXPECT_EQ(PageChanger::PreviusPage, PagesEnum::None);

  // A number without a page hides the current one and shows nothing; leaving it hides
  // nothing.
  Log().clear();
  PageChanger::ChangePage(PagesEnum::Popup);
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::Popup);
  PageChanger::ChangePage(PagesEnum::HUD);
  EXPECT_EQ(Log(), (std::vector<std::string>{"Garage.Hide", "HUD.Show"}));

  // A reward stage over the HUD leaves the HUD up.
  GameObject::Create("UIManager")->AddComponent<UIManager>()->isShowingRewardStage = true;
  Log().clear();
  PageChanger::ChangePage(PagesEnum::CharacterStore);
  EXPECT_EQ(Log(), (std::vector<std::string>{"CharacterStore.Show"}));
  EXPECT_EQ(OpenedPages(), (std::vector<std::string>{"MotorStore", "CharacterStore"}));
  EXPECT_TRUE(hud->show);
}

TEST_F(PageTest, OpenPopUpsStackOverThePageAndCloseInAnyOrder) {
  Panel0* settings = Make<Panel0>("Settings");
  ProbePanel<1>* dialog = Make<ProbePanel<1>>("Dialog");
  ProbePanel<2>* pause = Make<ProbePanel<2>>("Pause");
  Register(PagesEnum::Settings, settings);
  Register(PagesEnum::Popup, dialog);
  RecordAnalytics();
  auto open = [](PagesEnum page, UIPageCore* panel) {
    PageChanger::ChangePagePopUp(page);
    panel->Show();
  };
  auto expectPages = [](PagesEnum current, PagesEnum previous) {
    EXPECT_EQ(PageChanger::CurrentPage, current);
    EXPECT_EQ(PageChanger::PreviusPage, previous);
  };
  PageChanger::ChangePage(PagesEnum::MainMenu);

  // A dialog from the settings: closing it gives the settings back, closing those the menu.
  open(PagesEnum::Settings, settings);
  expectPages(PagesEnum::Settings, PagesEnum::MainMenu);
  open(PagesEnum::Popup, dialog);
  expectPages(PagesEnum::Popup, PagesEnum::Settings);
  dialog->Hide();
  expectPages(PagesEnum::Settings, PagesEnum::MainMenu);
  settings->Hide();
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::MainMenu);
  EXPECT_TRUE(PageChanger::OpenPopUps().empty());

  // Closed the other way round: the dialog stays current until it closes too.
  open(PagesEnum::Settings, settings);
  open(PagesEnum::Popup, dialog);
  settings->Hide();
  expectPages(PagesEnum::Popup, PagesEnum::MainMenu);
  // A dialog shown again while open is marked once.
  open(PagesEnum::Popup, dialog);
  EXPECT_EQ(PageChanger::OpenPopUps(), std::vector<PagesEnum>{PagesEnum::Popup});
  dialog->Hide();
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::MainMenu);

  // A panel shown over a full page without a number (the pause panel over the HUD) changes
  // nothing when it closes.
  PageChanger::ChangePage(PagesEnum::HUD);
  pause->Show();
  pause->Hide();
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::HUD);
  EXPECT_EQ(OpenedPages(), (std::vector<std::string>{"Settings", "Settings"}));
}

TEST_F(PageTest, ThePanelOfTheHeaderSettingsButtonOpensAndClosesWithTheBackKey) {
  RecordAnalytics();
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<platform::Canvas>();
  GameObject* header = GameObject::Create("Header");
  GameObject* button = GameObject::Create("SettingsButton", header->transform());
  auto* settingsBtn = button->AddComponent<platform::Button>();
  GameObject* shell = GameObject::Create("Shell");
  shell->SetActive(false);
  auto* ui = shell->AddComponent<UIManager>();
  ui->settingsBtn.Reset(settingsBtn);
  shell->SetActive(true);

  PageChanger::CurrentPage = PagesEnum::MainMenu;
  // A page number without a panel opens nothing, so nothing reports an opening.
  Register(PagesEnum::Profile, nullptr);
  EXPECT_FALSE(PageChanger::OpenPopUp(PagesEnum::Profile));
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::MainMenu);
  EXPECT_TRUE(OpenedPages().empty());

  // The shipped settings panel, built from its template by the button.
  settingsBtn->onClick.Invoke();
  SettingsPopUp* settings = SettingsPopUp::Cached();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->transform()->parent(), canvas->transform());
  EXPECT_TRUE(settings->show);
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::Settings);
  EXPECT_EQ(OpenedPages(), (std::vector<std::string>{"Settings"}));
  ASSERT_EQ(BackManager::Instance()->actions.size(), 1u);

  PressBack();
  EXPECT_FALSE(settings->show);
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::MainMenu);
  EXPECT_FALSE(BackManager::Instance()->HaveAction());

  // On the main menu the back key asks whether to quit; no just closes the dialog.
  PressBack();
  PopUp* popup = PopUp::Cached();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->show);
  EXPECT_EQ(popup->messageTxt->text(), UIHelper::TextOf("popExitGame"));
  EXPECT_TRUE(popup->answerBtnsRoot->activeSelf());
  popup->noBtn->onClick.Invoke();
  RunReal(0.8);
  EXPECT_FALSE(popup->show);
  EXPECT_FALSE(platform::Application::quitRequested());
  PressBack();
  popup->yesBtn->onClick.Invoke();
  RunReal(0.8);
  EXPECT_TRUE(platform::Application::quitRequested());
}

TEST_F(PageTest, TheProfileButtonOpensTheRightPanel) {
  Panel0* profile = Make<Panel0>("Profile");
  ProbePanel<1>* registration = Make<ProbePanel<1>>("Register");
  ProbePanel<2>* shop = Make<ProbePanel<2>>("Shop");
  Register(PagesEnum::Profile, profile);
  Register(PagesEnum::Register, registration);
  Register(PagesEnum::Shop, shop);
  RecordAnalytics();
  GameObject* shell = GameObject::Create("Shell");
  shell->SetActive(false);
  auto* ui = shell->AddComponent<UIManager>();
  ui->profileBtn.Reset(GameObject::Create("ProfileButton")->AddComponent<platform::Button>());
  ui->storeBtn.Reset(GameObject::Create("StoreButton")->AddComponent<platform::Button>());
  shell->SetActive(true);
  PageChanger::CurrentPage = PagesEnum::MainMenu;

  // Not registered with the backend: the no-internet dialog and nothing else.
  ui->profileBtn->onClick.Invoke();
  ASSERT_NE(PopUp::Cached(), nullptr);
  EXPECT_EQ(PopUp::Cached()->messageTxt->text(), UIHelper::TextOf("popInternetConncetion"));
  EXPECT_FALSE(profile->show || registration->show);
  PopUp::Cached()->Hide();

  db->Profile.userName = "player-1";
  ui->profileBtn->onClick.Invoke();
  EXPECT_TRUE(registration->show);
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::Register);
  BackManager::Instance()->ApplyBack();
  EXPECT_FALSE(registration->show);

  db->Profile.name = "Sara";
  ui->profileBtn->onClick.Invoke();
  EXPECT_TRUE(profile->show);
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::Profile);
  BackManager::Instance()->ApplyBack();

  ui->storeBtn->onClick.Invoke();
  EXPECT_TRUE(shop->show);
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::Shop);
  EXPECT_EQ(ShopEntries(), (std::vector<std::string>{"Menu"}));
  EXPECT_EQ(BackManager::Instance()->actions.size(), 1u);
}

TEST_F(PageTest, APageBackButtonRunsTheBackStackAndGetsItsCaption) {
  GameObject* probe = platform::Resources::Instantiate("TestPages/Probe");
  ASSERT_NE(probe, nullptr);
  Page0* page = probe->GetComponent<Page0>();
  ASSERT_TRUE(page->backTxt);
  EXPECT_EQ(page->backTxt->text(), UIHelper::TextOf("Back"));
  ASSERT_TRUE(page->backTxt->font());
  EXPECT_TRUE(page->backTxt->font()->bold());

  std::vector<std::string> ran;
  BackManager* back = BackManager::Instance();
  back->AddAction([&] { ran.push_back("first"); });
  back->AddAction([&] { ran.push_back("second"); });
  page->backBtn->onClick.Invoke();
  EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
  EXPECT_EQ(back->actions.size(), 1u);
}

}  // namespace
}  // namespace game::uitest
