// The variant row under the stores: a first tap on a colour not owned previews it and arms
// the buy button, a second tap (on the colour or on the buy button) opens the buy dialog;
// owned colours are equipped at once; the pool is reused from store to store.
#include "GarageFixture.h"

namespace game::testing_garage {
namespace {

// Opens the garage on motorbike 0 before each test and keeps its buttons in rows, where rows[i]
// stands for vespa().types[i]. The pointers come from the panel's pool, so a test that redraws the
// row has to fetch them again.
class VariantPanelTest : public GarageFixture {
 protected:
  void SetUp() override {
    GarageFixture::SetUp();
    // A failed assertion in the base SetUp leaves only that function, so this check keeps the
    // garage from being opened on a broken scene.
    if (HasFatalFailure()) return;
    store = OpenGarage();
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->indexNow, 0);
    rows = store->m_TypesItemPanel->ActiveItems();
    ASSERT_EQ(rows.size(), vespa().types.size());
  }
  VehiclesClass::ItemClass& vespa() { return db->VehiclesProfile.Items[0]; }
  // Fires the button's click event directly, without pointer input. The assertion returns from Tap
  // alone: it prevents the null access, but the calling test goes on.
  void Tap(TypeItem* b) {
    ASSERT_NE(b, nullptr);
    b->btn->onClick.Invoke();
  }

  VehicleStorePage* store = nullptr;
  std::vector<TypeItem*> rows;
};

TEST_F(VariantPanelTest, OwnedAndFreeColoursShowTheirCheckOthersTheirPrice) {
  Wait(0.3f);
  EXPECT_TRUE(Active(rows[0]->checkPanel));
  EXPECT_FLOAT_EQ(rows[0]->checkIcon->fillAmount(), 1.f) << "the equipped colour";
  // Starts at 1 because variant 0 is the equipped one. The others show a price, so they start out
  // not owned.
  for (size_t i = 1; i < rows.size(); ++i) {
    EXPECT_FALSE(Active(rows[i]->checkPanel)) << i;
    EXPECT_EQ(rows[i]->priceTxt->text(), std::to_string(vespa().types[i].price)) << i;
  }
}

TEST_F(VariantPanelTest, AFirstTapPreviewsASecondTapBuys) {
  Coins(1000);
  const int price = vespa().types[1].price;
  Tap(rows[1]);
  EXPECT_TRUE(rows[1]->readyToBuy);
  EXPECT_EQ(store->m_TypesItemPanel->ItemSelected(), rows[1]);
  // rfind from position 0 is a starts-with test: it gives 0 when the model's name begins with the
  // variant's resource name, and npos otherwise. A suffix on the name does no harm.
  EXPECT_EQ(ModelName(store->objTempShow).rfind(vespa().types[1].nameInResource, 0), 0u)
      << ModelName(store->objTempShow);
  EXPECT_TRUE(store->buyDialog.active());
  EXPECT_EQ(store->buyDialog.txt->text(), std::to_string(price));
  Wait(0.3f);
  EXPECT_FLOAT_EQ(rows[0]->checkIcon->fillAmount(), 0.f) << "arming empties the equipped colour's mark";
  EXPECT_EQ(vespa().TypeNowIndex(), 0) << "a preview selects nothing";
  EXPECT_FALSE(DialogShowing());

  // The armed colour, not the equipped one, is what the buy button sells: types[1] becomes owned
  // and selected, and its own price leaves the 1000 coins.
  Click(store->buyDialog.btn);  // the second tap, on the buy button
  ASSERT_TRUE(DialogShowing());
  Answer(true);
  EXPECT_TRUE(vespa().types[1].bought);
  EXPECT_EQ(vespa().TypeNowIndex(), 1);
  EXPECT_EQ(Coins(), 1000 - price);
  EXPECT_FALSE(store->buyDialog.active());
  Wait(0.3f);
  EXPECT_FLOAT_EQ(rows[1]->checkIcon->fillAmount(), 1.f);
  EXPECT_TRUE(Active(rows[1]->checkPanel));
}

TEST_F(VariantPanelTest, TheSecondTapOnTheColourItselfOpensTheDialogAndTooFewCoinsKeepItArmed) {
  // One coin short of the price, so the dialog opens but the purchase is refused. The armed state
  // and the preview have to survive, so the player need not start again with a first tap.
  Coins(vespa().types[2].price - 1);
  Tap(rows[2]);
  Tap(rows[2]);
  ASSERT_TRUE(DialogShowing());
  Answer(true);
  EXPECT_FALSE(vespa().types[2].bought);
  EXPECT_EQ(Coins(), vespa().types[2].price - 1);
  EXPECT_TRUE(rows[2]->readyToBuy) << "still armed";
  EXPECT_EQ(ModelName(store->objTempShow).rfind(vespa().types[2].nameInResource, 0), 0u)
      << "the preview stays";
}

TEST_F(VariantPanelTest, AnOwnedColourIsEquippedWithOneTapAndStoredForTheNextRun) {
  vespa().types[2].bought = true;
  // The flag was set behind the store's back. InitItemData redraws the row from the item, and rows
  // is read again because it may hold other buttons afterwards.
  store->InitItemData();
  rows = store->m_TypesItemPanel->ActiveItems();
  Tap(rows[2]);
  EXPECT_FALSE(DialogShowing());
  EXPECT_EQ(vespa().TypeNowIndex(), 2);
  // The -1 default tells a missing key from a stored choice, so the check passes only if the tap
  // wrote 2.
  EXPECT_EQ(platform::PlayerPrefs::GetInt(vespa().TypeIndexKey(), -1), 2);
  EXPECT_EQ(ModelName(store->objTempShow).rfind(vespa().types[2].nameInResource, 0), 0u);
  Wait(0.3f);
  EXPECT_FLOAT_EQ(rows[2]->checkIcon->fillAmount(), 1.f);
}

// Walks to motorbike 1 and back. Were there 5 colours there and 3 here, the active buttons would
// go 5, then 3, while m_items stays at 5: surplus buttons are kept, not destroyed, and a returning
// button must have lost its armed state.
TEST_F(VariantPanelTest, ThePoolIsReusedAcrossStores) {
  TypesItemPanel* bikes = store->m_TypesItemPanel.get();
  // A motorbike with more colours than the first one.
  db->VehiclesProfile.Items[1].types[0].bought = true;
  Click(store->rightArrow);
  EXPECT_EQ(bikes->ActiveItems().size(), db->VehiclesProfile.Items[1].types.size());
  Click(store->leftArrow);
  EXPECT_EQ(bikes->ActiveItems().size(), vespa().types.size()) << "a redraw starts from an empty row";
  EXPECT_EQ(bikes->m_items.size(), db->VehiclesProfile.Items[1].types.size()) << "buttons are pooled";
  for (TypeItem* b : bikes->ActiveItems()) EXPECT_FALSE(b->readyToBuy);
}

}  // namespace
}  // namespace game::testing_garage
