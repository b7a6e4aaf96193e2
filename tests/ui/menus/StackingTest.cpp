// What lies on top of the shipped UI: the page or pop-up shown last is drawn over the rest and
// alone takes taps; what it covers answers no tap, even where it has a button; closing it gives
// back what was there, through any number of pop-ups. Driven by taps through the event system.
#include <algorithm>
#include <string>

#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "tests/ui/menus/MenuFixture.h"
#include "ui/framework/ScreenStack.h"
#include "ui/garage/CharacterStorePage.h"
#include "ui/garage/VehicleStorePage.h"
#include "ui/menus/SettingsPopUp.h"
#include "ui/popups/LoginRegister.h"
#include "ui/popups/StorePopUp.h"

namespace game::menutest {
namespace {

class StackingTest : public MenuFixture {
 protected:
  // The object a tap at the centre of `button` reaches, or null.
  platform::GameObject* HitAt(const platform::Ref<platform::Button>& button) {
    engine->RunFrames(1);
    platform::Vector2 centre;
    if (!button || !platform::UITest::ScreenCenter(PathOf(button->gameObject()), centre)) return nullptr;
    return platform::EventSystem::current()->RaycastTop(centre);
  }
  // A tap at `button` reaches something of `screen`.
  bool Reaches(const platform::Ref<platform::Button>& button, UIPageCore* screen) {
    platform::GameObject* hit = HitAt(button);
    return hit && screen && hit->transform()->IsChildOf(screen->transform());
  }
  // The button of a page that is covered answers no tap.
  void ExpectCovered(const platform::Ref<platform::Button>& button) {
    ASSERT_TRUE(button && button->gameObject()->activeInHierarchy());
    EXPECT_FALSE(Click(button)) << PathOf(button->gameObject()) << " answered through what covers it";
  }
  void SetUp() override {
    MenuFixture::SetUp();
    Settle();  // the menu's own show ends by emptying the back stack
  }
  static PopUp* Dialog() { return PopUp::Cached(); }
  static bool Shown(UIPageCore* screen) { return screen && screen->show; }
};

TEST_F(StackingTest, AfterADialogFromAPopUpTheGarageReplacesTheMenu) {
  // A player without a backend account taps the leaderboard: the board opens nothing but the
  // no-internet dialog over the menu.
  ASSERT_TRUE(Click(menu->leaderBoardBtn));
  Settle();
  ASSERT_TRUE(Shown(Dialog()));
  EXPECT_EQ(screens::Top(), Dialog());
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::Popup);
  ExpectCovered(menu->garageBtn);
  ExpectCovered(UIManager::Instance()->settingsBtn);
  EXPECT_FALSE(Shown(VehicleStorePage::Cached()));

  ASSERT_TRUE(Click(Dialog()->okBtn));
  Settle();
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::MainMenu);
  EXPECT_EQ(screens::Top(), menu);

  ASSERT_TRUE(Click(menu->garageBtn));
  EXPECT_FALSE(menu->show) << "the garage hides the menu";
  Settle();
  VehicleStorePage* garage = VehicleStorePage::Cached();
  ASSERT_TRUE(Shown(garage));
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::Garage);
  EXPECT_FALSE(menu->AnimatorObject()->activeInHierarchy());
  EXPECT_EQ(screens::Top(), garage);
  BackKey();
  Settle();
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::MainMenu);
  EXPECT_TRUE(menu->activated());
}

TEST_F(StackingTest, TheHeaderSettingsOpenOverTheMenuAndADialogOverThemGivesThemBack) {
  UIManager* ui = UIManager::Instance();
  ASSERT_TRUE(Click(ui->settingsBtn));
  Settle();
  SettingsPopUp* settings = SettingsPopUp::Cached();
  ASSERT_TRUE(Shown(settings)) << "the header's settings button opens the settings";
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::Settings);
  EXPECT_EQ(BackDepth(), 1u);
  EXPECT_EQ(screens::Top(), settings);
  ExpectCovered(menu->playMultiplayerBtn);
  EXPECT_EQ(manager->gameMode, Manager::GameType::TimeTrial);
  const bool muted = settings->AudioMute;
  ASSERT_TRUE(Click(settings->sfxBtn));
  EXPECT_NE(settings->AudioMute, muted);

  // A dialog over the settings (the exit question of the back key's empty stack needs the
  // menu, so any dialog will do: the no-internet one).
  UIHelper::Instance()->ShowInternetConncetion(nullptr);
  Settle();
  EXPECT_EQ(screens::Top(), Dialog());
  EXPECT_FALSE(Click(settings->sfxBtn)) << "the settings under the dialog";
  ASSERT_TRUE(Click(Dialog()->okBtn));
  Settle();
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::Settings);
  EXPECT_EQ(screens::Top(), settings);
  ASSERT_TRUE(Click(settings->sfxBtn));
  EXPECT_EQ(settings->AudioMute, muted);

  BackKey();
  Settle();
  EXPECT_FALSE(settings->show);
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::MainMenu);
  ASSERT_TRUE(Click(menu->characterBtn));
  Settle();
  EXPECT_TRUE(Shown(CharacterStorePage::Cached()));
}

TEST_F(StackingTest, TheRegistrationFormStandsOverTheMenuAndTakesItsTaps) {
  db->Profile.userName = "rider-1";  // registered with the backend, no nickname yet
  ASSERT_TRUE(Click(UIManager::Instance()->profileBtn));
  Settle();
  LoginRegister* form = LoginRegister::Cached();
  ASSERT_TRUE(Shown(form));
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::Register);
  EXPECT_EQ(screens::Top(), form);
  EXPECT_TRUE(Reaches(form->registerBtn, form)) << "the form's own button is on top";
  ExpectCovered(menu->characterBtn);
  ExpectCovered(menu->weaponBtn);
  EXPECT_FALSE(Shown(CharacterStorePage::Cached()));
  BackKey();
  Settle();
  EXPECT_FALSE(form->show);
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::MainMenu);
  EXPECT_EQ(screens::Top(), menu);
}

TEST_F(StackingTest, TheShopOpenedFromTheRiderStoreCoversItUntilItCloses) {
  CharactersClass& riders = db->CharactersProfile;
  int rider = -1;
  for (size_t i = 0; i < riders.Items.size() && rider < 0; ++i)
    if (!riders.Items[i].freeOrBoughtItem()) rider = static_cast<int>(i);
  ASSERT_GE(rider, 0);
  // At the rider's level, without the coins.
  const int level = riders.Items[static_cast<size_t>(rider)].neededLevel;
  const auto& steps = db->CurrencyProfile.levelsStep;
  db->CurrencyProfile.Score.SetValue(level <= 1 ? 0 : steps[static_cast<size_t>(level - 2)] + 1);
  ASSERT_EQ(db->CurrencyProfile.CurrentXPLevel(), std::max(level, 1));
  db->CurrencyProfile.Coin.SetValue(0);
  // The shop was opened once from the menu, so it stands in the canvas before the store.
  ASSERT_TRUE(Click(menu->shopBtn));
  Settle();
  BackKey();
  Settle();
  ASSERT_FALSE(StorePopUp::Cached()->show);

  ASSERT_TRUE(Click(menu->characterBtn));
  Settle();
  CharacterStorePage* store = CharacterStorePage::Cached();
  ASSERT_TRUE(Shown(store));
  while (store->indexNow < rider) ASSERT_TRUE(Click(store->rightArrow));
  ASSERT_TRUE(Click(store->buyDialog.btn));
  Settle();
  ASSERT_TRUE(Click(Dialog()->yesBtn));
  Settle();
  // Too few coins: the dialog offers the shop, and its OK opens it.
  ASSERT_TRUE(Shown(Dialog()));
  ASSERT_TRUE(Click(Dialog()->okBtn));
  Settle();
  StorePopUp* shop = StorePopUp::Cached();
  ASSERT_TRUE(Shown(shop));
  EXPECT_EQ(screens::Top(), shop);
  const int index = store->indexNow;
  ExpectCovered(store->leftArrow);
  ExpectCovered(store->buyDialog.btn);
  EXPECT_EQ(store->indexNow, index);
  EXPECT_FALSE(Shown(Dialog()));

  BackKey();
  Settle();
  EXPECT_FALSE(shop->show);
  EXPECT_EQ(screens::Top(), store);
  EXPECT_EQ(PageChanger::CurrentPage, PagesEnum::CharacterStore);
  ASSERT_TRUE(Click(store->leftArrow));
  EXPECT_EQ(store->indexNow, index - 1);
}

}  // namespace
}  // namespace game::menutest
