// The three garage stores on the UI scene: buying through the confirming dialog (the coins
// are tested by the dialog when the player answers), the item captured when the dialog
// opens, locks, equipping, upgrades, and rewarded videos that unlock items step by step.
#include <algorithm>
#include <string>

#include "GarageFixture.h"
#include "foundation/utility/Utf8Text.h"
#include "platform/core/Time.h"

namespace game::testing_garage {
namespace {

// Both helpers return references into db, so a test can change an item's state directly and the
// store sees the change when it next draws that item.
class StoreTest : public GarageFixture {
 protected:
  VehiclesClass& bikes() { return db->VehiclesProfile; }
  VehiclesClass::ItemClass& bike(int i) { return bikes().Items[static_cast<size_t>(i)]; }
};

// Follows one purchase from offer to ownership. An unowned motorbike shows its price but neither
// upgrades nor colours; after the answer 2000 - 1500 leaves 500, variant 0 is owned and selected,
// and the two hidden parts appear.
TEST_F(StoreTest, BuyingAMotorbikeChargesItsBasePriceAndEquipsIt) {
  Coins(2000);
  VehicleStorePage* store = OpenGarage();
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(store->indexNow, 0);
  Click(store->rightArrow);
  ASSERT_EQ(store->indexNow, 1);
  ASSERT_FALSE(bike(1).freeOrBoughtItem());
  EXPECT_TRUE(store->buyDialog.active());
  EXPECT_EQ(store->buyDialog.txt->text(), "1500");
  EXPECT_FALSE(Active(store->upgradeBtn.groupObject));
  EXPECT_TRUE(store->m_TypesItemPanel->ActiveItems().empty()) << "no colours for a motorbike not owned";

  Click(store->buyDialog.btn);
  // The click on the buy button only opens the dialog. The charge belongs to the answer, so the
  // balance is read once before it and once after.
  EXPECT_EQ(Coins(), 2000) << "nothing is paid before the player answers";
  Answer(true);
  EXPECT_EQ(Coins(), 500);
  EXPECT_TRUE(bike(1).types[0].bought);
  EXPECT_EQ(bikes().Index(), 1) << "the bought motorbike is equipped";
  EXPECT_EQ(bike(1).TypeNowIndex(), 0);
  EXPECT_FALSE(store->buyDialog.active());
  EXPECT_TRUE(Active(store->upgradeBtn.groupObject));
  EXPECT_EQ(store->m_TypesItemPanel->ActiveItems().size(), bike(1).types.size());
}

TEST_F(StoreTest, TooFewCoinsAtTheAnswerBringTheCoinsDialogAndBuyNothing) {
  // One coin short of the 1500 that this motorbike costs, so the coin test is checked right at its
  // edge.
  Coins(1499);
  VehicleStorePage* store = OpenGarage();
  Click(store->rightArrow);
  Click(store->buyDialog.btn);
  Answer(true);
  EXPECT_EQ(Coins(), 1499);
  EXPECT_FALSE(bike(1).types[0].bought);
  EXPECT_EQ(bikes().Index(), 0);
  EXPECT_TRUE(DialogShowing()) << "the not-enough-coins dialog follows";
}

// Guards the rule that the purchase uses the item captured when the dialog opened, not indexNow at
// the moment of paying. The arrow moves the store from motorbike 1 to 2 in between, and a purchase
// that read indexNow late would charge for and unlock motorbike 2.
TEST_F(StoreTest, AnArrowPressedWhileTheDialogHidesDoesNotChangeWhatIsBought) {
  Coins(5000);
  Level(2);  // the third motorbike needs level 2: it would be buyable too
  VehicleStorePage* store = OpenGarage();
  Click(store->rightArrow);
  Click(store->buyDialog.btn);
  // Answers the dialog directly, with no wait, so the arrow click below lands before the dialog
  // has gone.
  PopUp::Cached()->Answer(true);
  Click(store->rightArrow);  // during the dialog's hide animation
  Wait(0.8f);
  EXPECT_TRUE(bike(1).types[0].bought);
  EXPECT_FALSE(bike(2).types[0].bought);
  EXPECT_EQ(Coins(), 5000 - bike(1).types[0].price) << "the price of what was bought";
  EXPECT_EQ(store->indexNow, 2) << "the store still shows where the player went";
  EXPECT_TRUE(store->buyDialog.active()) << "and that motorbike is still for sale";
}

// The player's level is left as the fixture sets it, below the 2 that this motorbike needs. The
// lock then takes the place of the buy button, while the video offer stays open as another way to
// get the motorbike.
TEST_F(StoreTest, AMotorbikeAboveThePlayersLevelShowsTheLockAndItsVideoOffer) {
  VehicleStorePage* store = OpenGarage();
  Click(store->rightArrow);
  Click(store->rightArrow);
  ASSERT_EQ(store->indexNow, 2);
  ASSERT_EQ(bike(2).neededLevel, 2);
  EXPECT_TRUE(store->lockDialog.active());
  EXPECT_FALSE(store->buyDialog.active());
  EXPECT_FALSE(Active(store->upgradeBtn.groupObject));
  // Looks for the ASCII digit, so the level has to appear in the label as '2' and not as a Persian
  // digit.
  EXPECT_NE(store->lockDialog.txt->text().find('2'), std::string::npos) << store->lockDialog.txt->text();
  EXPECT_TRUE(Active(store->freeRoundRoot));
  EXPECT_NE(store->freeRoundText->text().find('3'), std::string::npos) << "three videos left";
}

// The level is raised to the needed 2 first, so the lock plays no part and ownership comes from
// the videos alone.
TEST_F(StoreTest, WatchedVideosUnlockTheMotorbikeStepByStep) {
  VideoZone();
  Level(2);
  VehicleStorePage* store = OpenGarage();
  Click(store->rightArrow);
  Click(store->rightArrow);
  ASSERT_EQ(bike(2).adNeeded, 3);
  // One video a pass: adSeen goes 1, 2, 3, and the third reaches adNeeded. The button has to be
  // back at the start of the next pass, or the loop stops there.
  for (int watched = 1; watched <= 3; ++watched) {
    ASSERT_TRUE(Active(store->freeRoundButton)) << watched;
    Click(store->freeRoundButton);
    EXPECT_TRUE(store->adVideoProccessing);
    EXPECT_TRUE(Active(store->freeRoundMessage));
    // Read after the click, so the running request is already counted and the extra call has to
    // leave the number unchanged.
    const int requests = platform::sdk::AdNetwork::requestCount();
    store->ShowAdFreeRound();  // a second request while one runs does nothing
    EXPECT_EQ(platform::sdk::AdNetwork::requestCount(), requests);
    // The mark clears when the request has run its course. The count of seen videos is read later,
    // after the overlay is closed and a short wait.
    ASSERT_TRUE(engine->RunUntil([&] { return !store->adVideoProccessing; }, 600)) << watched;
    // The player closes the finished video.
    if (platform::sdk::AdNetwork::showing()) platform::sdk::AdNetwork::CloseOverlay();
    Wait(0.2f);
    EXPECT_EQ(bike(2).adSeen, watched);
  }
  // Ownership, equipping and the colour row all follow from the last video, with no dialog and no
  // coins set up.
  EXPECT_TRUE(bike(2).types[0].bought);
  EXPECT_EQ(bikes().Index(), 2);
  EXPECT_FALSE(Active(store->freeRoundRoot));
  EXPECT_EQ(store->m_TypesItemPanel->ActiveItems().size(), bike(2).types.size());
}

TEST_F(StoreTest, UnlockedByVideosButBelowItsLevelTheMotorbikeOffersNoMoreVideos) {
  VehicleStorePage* store = OpenGarage();
  // Set directly on the item after the store has opened. The store stands on motorbike 0 then, so
  // the two arrow clicks draw motorbike 2 with the new state.
  bike(2).adSeen = bike(2).adNeeded;
  bike(2).types[0].bought = true;
  Click(store->rightArrow);
  Click(store->rightArrow);
  // Owning the motorbike does not lift the level lock. With adSeen equal to adNeeded there is no
  // video left to offer, so the lock shows without one.
  EXPECT_TRUE(store->lockDialog.active());
  EXPECT_FALSE(Active(store->freeRoundRoot));
}

// A request is started and the store is hidden before it ends. The late reward must not count
// towards the motorbike, and the message shown during the request must not remain when the store
// opens again.
TEST_F(StoreTest, AVideoRewardForAHiddenStoreIsDropped) {
  VideoZone();
  Level(2);
  VehicleStorePage* store = OpenGarage();
  Click(store->rightArrow);
  Click(store->rightArrow);
  Click(store->freeRoundButton);
  store->Hide();
  EXPECT_FALSE(store->adVideoProccessing) << "hiding clears the mark";
  // Leaves time for a late reward to arrive, so that adSeen still being 0 means something.
  Wait(1.f);
  EXPECT_EQ(bike(2).adSeen, 0);
  Wait(1.f);
  store->Show();
  Wait(1.f);
  Click(store->rightArrow);
  Click(store->rightArrow);
  EXPECT_TRUE(Active(store->freeRoundButton)) << "the next show restores the video button";
  EXPECT_FALSE(Active(store->freeRoundMessage));
}

TEST_F(StoreTest, UpgradesArePaidWithCoinsUntilTheLastLevel) {
  Coins(1000);
  VehicleStorePage* store = OpenGarage();
  VehiclesClass::ItemClass& vespa = bike(0);
  ASSERT_EQ(vespa.upgradeIndex, 0);
  // Kept in a variable because NextUpgradePrice follows upgradeIndex: after the click the same
  // call gives the price of the following level.
  const int price = vespa.NextUpgradePrice();
  ASSERT_GT(price, 0);
  EXPECT_EQ(store->upgradeBtn.priceTxt->text(), std::to_string(price));
  Click(store->upgradeBtn.btn);  // no confirmation
  EXPECT_EQ(vespa.upgradeIndex, 1);
  EXPECT_EQ(Coins(), 1000 - price);
  EXPECT_EQ(store->upgradeBtn.priceTxt->text(), std::to_string(vespa.NextUpgradePrice()));

  // One coin too few, so the click brings up a dialog and the level stays at 1.
  Coins(vespa.NextUpgradePrice() - 1);
  Click(store->upgradeBtn.btn);
  EXPECT_EQ(vespa.upgradeIndex, 1) << "too few coins";
  EXPECT_TRUE(DialogShowing());

  // Jumps to one below the last level, so a single click crosses the boundary after which nothing
  // is left to buy.
  vespa.upgradeIndex = vespa.LastUpgradeLevel() - 1;
  Coins(100000);
  Click(store->upgradeBtn.btn);
  EXPECT_EQ(vespa.upgradeIndex, vespa.LastUpgradeLevel());
  EXPECT_TRUE(Active(store->upgradeBtn.upgradeRootFull));
  EXPECT_FALSE(Active(store->upgradeBtn.upgradeRoot));
  EXPECT_FALSE(store->upgradeBtn.btn->interactable());
  // The stat bars are read half a second after the upgrade, as the fill need not be at its final
  // value in the same frame.
  Wait(0.5f);
  // The fill is the stat as a share of maxValue: a speed of 120 with a maxValue of 200 would fill
  // 0.6 of the bar.
  EXPECT_NEAR(store->SpeedState.StateSlider->fillAmount(), vespa.Speed() / store->SpeedState.maxValue, 1e-3f);
  EXPECT_FLOAT_EQ(store->SpeedState.StateUpgradeSlider->fillAmount(), 0.f) << "no overlay at the last level";
}

// While an upgrade is left, the overlay bar reaches to the fully upgraded value over maxValue, not
// to that of the next level. At the last level it is empty, as the upgrade test checks.
TEST_F(StoreTest, TheStatBarsShowTheUpgradeOverlayWhileAnUpgradeIsLeft) {
  VehicleStorePage* store = OpenGarage();
  Wait(0.5f);
  const VehiclesClass::ItemClass& vespa = bike(0);
  ASSERT_TRUE(vespa.HaveUpgrade());
  EXPECT_NEAR(store->SpeedState.StateUpgradeSlider->fillAmount(),
              vespa.SpeedFull() / store->SpeedState.maxValue, 1e-3f);
  EXPECT_NEAR(store->BodyPowerState.StateUpgradeSlider->fillAmount(),
              vespa.BodyPowerFull() / store->BodyPowerState.maxValue, 1e-3f);
}

// Camera index 0 is the store's view and 2 the orbit view. Entering orbit hides the store's root,
// so the back key is what brings both the view and the buttons back. Hiding the store then sends
// the camera to indexStarter, so no store view is left behind.
TEST_F(StoreTest, TheOrbitViewTurnsTheCameraAndTheBackKeyReturns) {
  VehicleStorePage* store = OpenGarage();
  CameraGarageController* cam = CameraGarageController::Instance();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->IndexNow(), 0);
  Click(store->orbitModeBtn);
  EXPECT_EQ(cam->IndexNow(), 2);
  EXPECT_FALSE(Active(store->root));
  BackManager::Instance()->ApplyBack();
  EXPECT_EQ(cam->IndexNow(), 0);
  EXPECT_TRUE(Active(store->root));
  store->Hide();
  EXPECT_EQ(cam->IndexNow(), cam->indexStarter);
}

TEST_F(StoreTest, TheMotorbikesNameIsDrawnShapedInPersianAndAsAuthoredInEnglish) {
  VehicleStorePage* store = OpenGarage();
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->nameMotor);
  // Shaped Persian carries the joined letters' presentation forms; the catalogue's text in
  // reading order has none.
  const std::u32string shown = utf8::Decode(store->nameMotor->text());
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](char32_t c) { return c >= 0xFB50 && c <= 0xFEFF; }))
      << store->nameMotor->text();
  EXPECT_NE(store->nameMotor->text(), bike(0).persianName);
  // The name is drawn when an item is shown, so the arrow click is needed for the new language to
  // take effect. It also moves to motorbike 1, hence the different item in the check.
  db->settings.language = Settings::Language::English;
  Click(store->rightArrow);
  EXPECT_EQ(store->nameMotor->text(), bike(1).englishnName);
}

// The same motorbike offers a video in the Persian edition, at the same starting level. The
// language is set before the store opens and is the one thing changed, so the missing offer comes
// from the edition.
TEST_F(StoreTest, InTheEnglishEditionNoStoreOffersAVideo) {
  db->settings.language = Settings::Language::English;
  VehicleStorePage* store = OpenGarage();
  Click(store->rightArrow);
  Click(store->rightArrow);
  ASSERT_FALSE(bike(2).freeOrBoughtItem());
  EXPECT_FALSE(Active(store->freeRoundRoot));
}

TEST_F(StoreTest, ARiderIsBoughtWithTheBaseOutfitsPriceAndAnimatesOnTheStand) {
  CharactersClass& riders = db->CharactersProfile;
  int boy = -1;
  // Has no break, so the last rider that is neither free nor bought and has a video count is
  // taken. The -1 start lets the assertion below catch a catalogue without one.
  for (size_t i = 0; i < riders.Items.size(); ++i)
    if (!riders.Items[i].freeOrBoughtItem() && riders.Items[i].adNeeded > 0) boy = static_cast<int>(i);
  ASSERT_GE(boy, 0);
  // Raised to the rider's own needed level, so the store offers the price instead of the lock.
  Level(riders.Items[static_cast<size_t>(boy)].neededLevel);
  Coins(100000);
  PageChanger::ChangePage(PagesEnum::CharacterStore);
  Wait(0.8f);
  CharacterStorePage* store = CharacterStorePage::Cached();
  ASSERT_NE(store, nullptr);
  while (store->indexNow < boy) Click(store->rightArrow);
  CharactersClass::ItemClass& rider = riders.Items[static_cast<size_t>(boy)];
  EXPECT_EQ(store->buyDialog.txt->text(), std::to_string(rider.types[0].price));

  // A locked rider draws idles 0 or 1 and at most two specials.
  ASSERT_TRUE(store->characterAnim);
  // Twelve samples 3.1 s apart, about 37 s in all, because the idle is drawn by chance and a
  // single reading would prove little.
  for (int i = 0; i < 12; ++i) {
    Wait(3.1f);
    const int idle = store->characterAnim->GetInteger("IdleChance");
    EXPECT_TRUE(idle == 0 || idle == 1) << idle;
  }
  // Checked after the whole run, so it also shows that the number of specials stops growing for a
  // rider not yet owned.
  EXPECT_LE(store->stand.countOfSpecial, 2);

  Click(store->buyDialog.btn);
  Answer(true);
  EXPECT_TRUE(rider.types[0].bought);
  EXPECT_EQ(Coins(), 100000 - rider.types[0].price);
  EXPECT_EQ(riders.Index(), boy);
  // The special buttons belong to owned riders: they are checked once the purchase has gone
  // through.
  EXPECT_TRUE(Active(store->stand.specialBtnsRoot));
}

TEST_F(StoreTest, AWeaponsFreeRoundVideoMakesItUsable) {
  VideoZone();
  WeaponClass& weapons = db->weaponProfile;
  int locked = -1;
  // Takes the first weapon that is locked and allows a free round. The break stops the search
  // there, and -1 means none was found.
  for (size_t i = 0; i < weapons.Items.size(); ++i)
    if (!weapons.Items[i].freeOrBoughtItem() && weapons.Items[i].canPlayFreeRound) {
      locked = static_cast<int>(i);
      break;
    }
  ASSERT_GE(locked, 0);
  PageChanger::ChangePage(PagesEnum::WeaponStore);
  Wait(0.8f);
  WeaponStorePage* store = WeaponStorePage::Cached();
  ASSERT_NE(store, nullptr);
  while (store->indexNow < locked) Click(store->rightArrow);
  ASSERT_TRUE(Active(store->freeRoundRoot));
  Click(store->freeRoundButton);
  ASSERT_TRUE(engine->RunUntil([&] { return !store->adVideoProccessing; }, 600));
  Wait(0.2f);
  const WeaponClass::ItemClass& weapon = weapons.Items[static_cast<size_t>(locked)];
  // One video is enough here, unlike the three for the motorbike. It sets FreeRoundReady,
  // freeOrBoughtItem then accepts the weapon, and it is equipped without any coins being paid.
  EXPECT_TRUE(weapon.FreeRoundReady);
  EXPECT_TRUE(weapon.freeOrBoughtItem());
  EXPECT_EQ(weapons.Index(), locked);
  EXPECT_EQ(store->m_TypesItemPanel->ActiveItems().size(), 1u) << "a weapon row has one button";
  EXPECT_FALSE(Active(store->freeRoundRoot));
}

}  // namespace
}  // namespace game::testing_garage
