// The three item catalogues on the real store: key strings, the usable rule, purchases,
// upgrades and video unlocks with the analytics they report, sorting, fallbacks, clamps.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "DbFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace game::testing_db {
namespace {

using ResourceID = DataHooks::ResourceID;
using ResourceItems = DataHooks::ResourceItems;

// Every analytics call the catalogues make, in order.
struct Recorder {
  // Events and coin sinks go into separate lists, so a test can check the order within each list
  // but not between the two.
  std::vector<std::string> events;
  std::vector<std::tuple<int, ResourceItems, ResourceID>> sinks;
  // The hooks are shared by the whole process and capture this, so the recorder has to stay at its
  // address and outlive the calls it records. A copy would not receive anything, as the hooks
  // would still point at the original.
  Recorder() {
    DataHooks::EventBuyingMoto = [this](const std::string& n) { events.push_back("BuyingMoto:" + n); };
    DataHooks::EventCustomizeMoto = [this](const std::string& n, const std::string& t) {
      events.push_back("CustomizeMoto:" + n + ":" + t);
    };
    DataHooks::EventUpgradeMoto = [this](const std::string& n, const std::string& u) {
      events.push_back("UpgradeMoto:" + n + ":" + u);
    };
    DataHooks::EventUnlockingMoto = [this](const std::string& n) { events.push_back("UnlockMoto:" + n); };
    DataHooks::EventBuyingCharacter = [this](const std::string& n) {
      events.push_back("BuyingCharacter:" + n);
    };
    DataHooks::EventCustomizeCharacter = [this](const std::string& n) {
      events.push_back("CustomizeCharacter:" + n);
    };
    DataHooks::EventBuyingWeapon = [this](const std::string& n) { events.push_back("BuyingWeapon:" + n); };
    DataHooks::ResourceCoinSink = [this](int c, ResourceItems t, ResourceID id) {
      sinks.emplace_back(c, t, id);
    };
  }
};

TEST_F(DbTest, KeyStringsOfAnItemWithTwoVariants) {
  DatabaseManager* db = Start();
  ASSERT_NE(db, nullptr);
  VehiclesClass::ItemClass& bike = db->VehiclesProfile.Items[0];
  // The key is built from the catalogue prefix, the item's key name and the variant's name. These
  // strings are the save format: changing one character, even the doubled underscore, would make
  // stored purchases unreadable.
  EXPECT_EQ(bike.BoughtKey(bike.types[0]), "Vehicle_Bike_Red__Bought");
  EXPECT_EQ(bike.BoughtKey(bike.types[1]), "Vehicle_Bike_Blue__Bought");
  EXPECT_EQ(bike.TypeIndexKey(), "Vehicle_Bike_TypeIndex");
  // The upgrade key has no underscore before its suffix, unlike the type index key.
  EXPECT_EQ(bike.UpgradeIndexKey(), "Vehicle_BikeUpgradeIndex");
  // The {0} is literal text: the variant's place in the bought key stays unfilled, because videos
  // are counted for the item and not for a colour.
  EXPECT_EQ(bike.AdSeenKey(), "Vehicle_Bike_{0}__BoughtadSeen");
  EXPECT_EQ(bike.types[1].KEYlock(), "Blue_Lock");

  bike.AdSeen();
  bike.Purchase(1);
  ASSERT_TRUE(db->VehiclesProfile.Select(0));
  EXPECT_EQ(Text("Vehicle_Bike_Blue__Bought"), "True");
  // Only Blue was purchased, but Red's state is written too, and the upgrade index is stored
  // although no upgrade was made. Booleans are stored as the text True, not as a number.
  EXPECT_EQ(Text("Vehicle_Bike_Red__Bought"), "True");
  EXPECT_EQ(Int("Vehicle_Bike_TypeIndex"), 1);
  EXPECT_EQ(Int("Vehicle_BikeUpgradeIndex"), 0);
  EXPECT_EQ(Int("Vehicle_Bike_{0}__BoughtadSeen"), 1);
  EXPECT_EQ(Int("Vehicle__IndexSelected"), 0);

  CharactersClass::ItemClass& thief = db->CharactersProfile.Items[0];
  EXPECT_EQ(thief.BoughtKey(thief.types[1]), "Character_Thief_B__Bought");
  EXPECT_EQ(thief.AdSeenKey(), "Character_Thief_{0}__BoughtadSeen");
  ASSERT_TRUE(db->CharactersProfile.Select(0));
  EXPECT_EQ(Int("Character__IndexSelected"), 0);

  // A weapon has no variants, so its bought key keeps the unfilled {0}.
  EXPECT_EQ(db->weaponProfile.Items[1].BoughtKey(), "Weapon_Axe_{0}__Bought");
  ASSERT_TRUE(db->weaponProfile.Select(0));
  EXPECT_EQ(Int("Weapon__IndexSelected"), 0);

  // What was written is what the next start reads.
  db = Start();
  EXPECT_TRUE(db->VehiclesProfile.Items[0].types[1].bought);
  EXPECT_EQ(db->VehiclesProfile.Items[0].TypeIndex(), 1);
  EXPECT_EQ(db->VehiclesProfile.Items[0].adSeen, 1);
}

// One row per case of the usable rule. Level 3 needed unless the row says otherwise.
struct UsableCase {
  const char* what;
  char kind;  // 'm' motorbike, 'r' rider, 'w' weapon
  bool baseBought;
  int basePrice;
  int selected;         // selected variant (motorbikes and riders)
  bool selectedBought;  // whether that variant is bought (when not the base)
  int neededLevel;
  int xpLevel;
  bool quickPlay;
  bool testMode;
  bool freeReady;
  bool freeUsed;
  bool usable;
};

// A motorbike needs its base bought, with the level reached or quick play on, or a price of 0 with
// the level reached; quick play does not help a free one. Riders are judged by the selected outfit
// instead of the base, and quick play lifts the level for free riders and weapons as well. An
// open, unused free round passes at any level. Test mode passes motorbikes and weapons but not
// riders.
TEST_F(DbTest, UsableRule) {
  const UsableCase cases[] = {
      {"bike bought below level", 'm', true, 1000, 0, false, 3, 1, false, false, false, false, false},
      {"bike bought below level, quick play", 'm', true, 1000, 0, false, 3, 1, true, false, false, false,
       true},
      {"bike bought at level", 'm', true, 1000, 0, false, 3, 3, false, false, false, false, true},
      {"bike free at level", 'm', false, 0, 0, false, 3, 3, false, false, false, false, true},
      {"bike free below level, quick play", 'm', false, 0, 0, false, 3, 1, true, false, false, false, false},
      {"bike priced, other colour bought", 'm', false, 1000, 1, true, 1, 3, false, false, false, false,
       false},
      {"bike free round open", 'm', false, 1000, 0, false, 3, 1, false, false, true, false, true},
      {"bike free round used", 'm', false, 1000, 0, false, 3, 1, false, false, true, true, false},
      {"bike test mode", 'm', false, 1000, 0, false, 9, 1, false, true, false, false, true},
      {"rider selected outfit bought, base not", 'r', false, 800, 1, true, 1, 1, false, false, false, false,
       true},
      {"rider selected outfit not bought", 'r', true, 0, 2, false, 1, 3, false, false, false, false, false},
      {"rider base free, quick play below level", 'r', false, 0, 0, false, 9, 1, true, false, false, false,
       true},
      {"rider test mode does not apply", 'r', false, 800, 0, false, 1, 3, false, true, false, false, false},
      {"rider free round open", 'r', false, 800, 0, false, 1, 3, false, false, true, false, true},
      {"weapon free, quick play below level", 'w', false, 0, 0, false, 10, 1, true, false, false, false,
       true},
      {"weapon free below level", 'w', false, 0, 0, false, 10, 1, false, false, false, false, false},
      {"weapon bought at level", 'w', true, 700, 0, false, 2, 3, false, false, false, false, true},
      {"weapon priced", 'w', false, 700, 0, false, 1, 3, false, false, false, false, false},
      {"weapon test mode", 'w', false, 700, 0, false, 9, 1, false, true, false, false, true},
      {"weapon free round open", 'w', false, 700, 0, false, 9, 1, false, false, true, false, true},
  };
  DatabaseManager* db = Start();
  ASSERT_NE(db, nullptr);
  // The player's level follows from the score, so a row sets its level through a score: the index
  // is the level, and 301 gives level 3. Entry 0 only fills the slot, as no row asks for level 0.
  const int scoreForLevel[] = {0, 0, 101, 301};
  for (const UsableCase& c : cases) {
    db->testMode = c.testMode;
    db->settings.QuickPlay = c.quickPlay;
    db->CurrencyProfile.Score.SetValue(scoreForLevel[c.xpLevel]);
    bool usable = false;
    if (c.kind == 'm') {
      // Rows of one kind reuse the same item, so every field the rule reads is written again here;
      // one left out would carry over from the row before.
      auto& it = db->VehiclesProfile.Items[1];
      it.types[0].bought = c.baseBought;
      it.types[0].price = c.basePrice;
      it.types[1].bought = c.selected == 1 && c.selectedBought;
      it.typeIndex = c.selected;
      it.neededLevel = c.neededLevel;
      it.FreeRoundReady = c.freeReady;
      it.UsedFreeRound = c.freeUsed;
      usable = it.freeOrBoughtItem();
    } else if (c.kind == 'r') {
      auto& it = db->CharactersProfile.Items[1];
      it.types[0].bought = c.baseBought;
      it.types[0].price = c.basePrice;
      // Riders have more than two outfits. The loop starts after the base and clears the ones not
      // selected, so an outfit bought in an earlier row cannot decide this one.
      for (size_t t = 1; t < it.types.size(); ++t)
        it.types[t].bought = static_cast<int>(t) == c.selected && c.selectedBought;
      it.typeIndex = c.selected;
      it.neededLevel = c.neededLevel;
      it.FreeRoundReady = c.freeReady;
      it.UsedFreeRound = c.freeUsed;
      usable = it.freeOrBoughtItem();
    } else {
      // Weapons have one bought flag and one price, so the row's variant columns are not used.
      auto& it = db->weaponProfile.Items[1];
      it.bought = c.baseBought;
      it.price = c.basePrice;
      it.neededLevel = c.neededLevel;
      it.FreeRoundReady = c.freeReady;
      it.UsedFreeRound = c.freeUsed;
      usable = it.freeOrBoughtItem();
    }
    EXPECT_EQ(usable, c.usable) << c.what;
  }
}

TEST_F(DbTest, MotorbikePurchaseUpgradeAndVideoUnlock) {
  DatabaseManager* db = Start();
  ASSERT_NE(db, nullptr);
  Recorder rec;
  auto& fast = db->VehiclesProfile.Items[1];  // Red 1000, Blue 300; 3 videos unlock it
  ASSERT_EQ(fast.name, "Motor_Pulsar");

  // A colour bought while the base is selected: the sink is the price of that colour.
  fast.Purchase(1);
  fast.Purchase(0);
  // A colour is reported as a customisation with its variant index, the base as a purchase of the
  // motorbike.
  EXPECT_EQ(rec.events,
            (std::vector<std::string>{"CustomizeMoto:Motor_Pulsar:1", "BuyingMoto:Motor_Pulsar"}));
  ASSERT_EQ(rec.sinks.size(), 2u);
  // Variant indices count from 0 and colour identifiers from 1, so variant 1 is Color_2.
  EXPECT_EQ(rec.sinks[0], std::make_tuple(300, ResourceItems::MotorCustomize, ResourceID::Color_2));
  EXPECT_EQ(rec.sinks[1], std::make_tuple(1000, ResourceItems::Motor, ResourceID::Pulsar));
  // A purchase also selects what it bought: index 1 after the colour, then 0 again after the base.
  EXPECT_EQ(fast.TypeIndex(), 0);
  EXPECT_EQ(Text("Vehicle_Fast_Red__Bought"), "True");
  EXPECT_EQ(Text("Vehicle_Fast_Blue__Bought"), "True");

  // Upgrades: prices 0, 100, 200, 300; the sink is the price of the level being bought.
  auto& bike = db->VehiclesProfile.Items[0];
  rec.events.clear();
  rec.sinks.clear();
  db->CurrencyProfile.Coin.SetValue(100);
  EXPECT_EQ(bike.NextUpgradePrice(), 100);
  EXPECT_FALSE(bike.HaveMoneyForUpgrade());  // needs strictly more
  db->CurrencyProfile.Coin.SetValue(101);
  EXPECT_TRUE(bike.HaveMoneyForUpgrade());
  // UpgradePurchase does not check the balance: 101 coins would not cover 100 + 200 + 300, yet all
  // three calls succeed. The caller has to ask HaveMoneyForUpgrade first. The fourth call fails
  // because index 3 is the last of the four levels.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(bike.UpgradePurchase());
  EXPECT_FALSE(bike.UpgradePurchase());
  EXPECT_FALSE(bike.HaveUpgrade());
  EXPECT_FALSE(bike.HaveMoneyForUpgrade());
  // The event names the level being left, 0 to 2, while the sink carries the price of the level
  // being entered, 100 to 300.
  EXPECT_EQ(rec.events, (std::vector<std::string>{"UpgradeMoto:Motor_Vespa:0", "UpgradeMoto:Motor_Vespa:1",
                                                  "UpgradeMoto:Motor_Vespa:2"}));
  ASSERT_EQ(rec.sinks.size(), 3u);
  EXPECT_EQ(rec.sinks[0], std::make_tuple(100, ResourceItems::MotorUpgrade, ResourceID::Vespa));
  EXPECT_EQ(std::get<0>(rec.sinks[2]), 300);
  EXPECT_EQ(Int("Vehicle_BikeUpgradeIndex"), 3);
  EXPECT_FLOAT_EQ(bike.Speed(), 16.f);
  EXPECT_FLOAT_EQ(bike.SpeedFull(), 16.f);
  EXPECT_FLOAT_EQ(bike.HandlingFull(), 8.f);
  EXPECT_FLOAT_EQ(bike.OilCapacity(), 40.f);  // oil is not upgraded
  EXPECT_FLOAT_EQ(bike.OilCapacityFull(), 40.f);

  // Videos: the third of three unlocks the base; no analytics from here.
  rec.events.clear();
  db = Start();
  auto& fresh = db->VehiclesProfile.Items[1];
  // The purchase above was saved and loaded again, so the flag is cleared by hand to give the
  // videos something to unlock. The hooks still point at rec after the restart, which gives the
  // empty event list below its meaning.
  fresh.types[0].bought = false;
  fresh.adNeeded = 3;
  fresh.adSeen = 2;
  // A colour is selected on purpose, to show that the unlock switches back to the base.
  fresh.typeIndex = 1;
  fresh.AdSeen();
  EXPECT_TRUE(fresh.types[0].bought);
  EXPECT_EQ(fresh.TypeIndex(), 0);
  EXPECT_EQ(Int("Vehicle_Fast_{0}__BoughtadSeen"), 3);
  EXPECT_EQ(Text("Vehicle_Fast_Red__Bought"), "True");
  EXPECT_EQ(fresh.adRemainToUnlock(), 0);
  EXPECT_TRUE(rec.events.empty());

  fresh.types[0].bought = false;
  // With no videos needed, the first one brings the count to 1, already past 0. The unlock
  // therefore has to test for at least the needed number; a test for equality would never match.
  fresh.adNeeded = 0;
  fresh.adSeen = 0;
  fresh.AdSeen();
  EXPECT_TRUE(fresh.types[0].bought);

  // UnlockItem reports the unlock, whereas AdSeen reaches the same state without an event.
  fresh.UnlockItem(0);
  EXPECT_EQ(rec.events, std::vector<std::string>{"UnlockMoto:Motor_Pulsar"});
}

TEST_F(DbTest, RiderAndWeaponPurchases) {
  DatabaseManager* db = Start();
  ASSERT_NE(db, nullptr);
  Recorder rec;
  auto& boy = db->CharactersProfile.Items[1];  // A 800, B 500, C 900
  ASSERT_EQ(boy.name, "Character_Boy");
  boy.Purchase(2);
  boy.Purchase(0);
  // Rider events do not say which outfit was bought. Both sinks carry the rider's own identifier,
  // so only the item kind and the price tell an outfit from the rider.
  EXPECT_EQ(rec.events,
            (std::vector<std::string>{"CustomizeCharacter:Character_Boy", "BuyingCharacter:Character_Boy"}));
  ASSERT_EQ(rec.sinks.size(), 2u);
  EXPECT_EQ(rec.sinks[0], std::make_tuple(900, ResourceItems::CharacterCustomize, ResourceID::Character_Boy));
  EXPECT_EQ(rec.sinks[1], std::make_tuple(800, ResourceItems::Character, ResourceID::Character_Boy));
  EXPECT_EQ(Text("Character_Boy_C__Bought"), "True");
  EXPECT_EQ(Int("Character_Boy_TypeIndex"), 0);

  rec.events.clear();
  rec.sinks.clear();
  const int selected = db->weaponProfile.Index();
  auto& axe = db->weaponProfile.Items[1];
  axe.Purchase();
  EXPECT_EQ(rec.events, std::vector<std::string>{"BuyingWeapon:Axe"});
  ASSERT_EQ(rec.sinks.size(), 1u);
  // Weapons share one general identifier; the name appears only in the event.
  EXPECT_EQ(rec.sinks[0], std::make_tuple(700, ResourceItems::Weapon, ResourceID::Weapon));
  EXPECT_EQ(Text("Weapon_Axe_{0}__Bought"), "True");
  EXPECT_EQ(db->weaponProfile.Index(), selected);  // the store selects it, not the purchase

  // Prizes: bought and saved without analytics or selection.
  rec.events.clear();
  db->weaponProfile.Items[2].FreeBuy();
  db->VehiclesProfile.Items[1].FreeBuy();
  EXPECT_EQ(Text("Weapon_Chain_{0}__Bought"), "True");
  EXPECT_EQ(Text("Vehicle_Fast_Red__Bought"), "True");
  EXPECT_TRUE(rec.events.empty());

  // Out-of-range variants are refused with a logged error.
  platform::LogCapture log;
  boy.Purchase(7);
  EXPECT_TRUE(log.Contains("no outfit 7", platform::LogLevel::Error));
  EXPECT_TRUE(rec.events.empty());
}

TEST_F(DbTest, SelectionRulesFreeRoundsAndFallbacks) {
  DatabaseManager* db = Start();
  ASSERT_NE(db, nullptr);
  VehiclesClass& bikes = db->VehiclesProfile;

  // Previews follow until the first real selection.
  bikes.FreeSelect(1);
  EXPECT_EQ(bikes.Index(), 1);
  // The motorbike costs 1000 and is not bought, so Select refuses it and writes nothing. The
  // preview before it changed the index without storing it either.
  EXPECT_FALSE(bikes.Select(1));  // base neither bought nor free
  EXPECT_FALSE(Has("Vehicle__IndexSelected"));
  // The first successful Select ends the preview phase for the whole catalogue, which is why the
  // FreeSelect calls after it have no effect, on the catalogue or on an item's colours.
  EXPECT_TRUE(bikes.Select(-4));  // clamped to the first
  EXPECT_EQ(bikes.Index(), 0);
  bikes.FreeSelect(1);
  EXPECT_EQ(bikes.Index(), 0);

  // An item's colour select needs the colour bought.
  auto& bike = bikes.Items[0];
  bike.Select(1);
  EXPECT_EQ(bike.TypeIndex(), 0);
  bike.FreeSelect(9);  // ignored: the catalogue has a real selection
  EXPECT_EQ(bike.TypeIndex(), 0);

  // A weapon's free round makes it selectable and usable for one run.
  WeaponClass& weapons = db->weaponProfile;
  auto& axe = weapons.Items[1];
  axe.FreeRoundReady = true;
  EXPECT_TRUE(axe.freeOrBoughtItem());
  EXPECT_TRUE(weapons.Select(1));
  // Using the round sets the used flag and clears the ready flag, so the unbought axe stops being
  // usable and the selection steps back from 1 to 0.
  weapons.UseFreeRound();
  EXPECT_TRUE(axe.UsedFreeRound);
  EXPECT_FALSE(axe.FreeRoundReady);
  EXPECT_EQ(weapons.Index(), 0);  // walked back to the bat

  // A stored index past the end clamps, then walks back to something usable.
  platform::PlayerPrefs::SetInt("Vehicle__IndexSelected", 7);
  db = Start();
  EXPECT_EQ(db->VehiclesProfile.Index(), 0);
  EXPECT_EQ(db->VehiclesProfile.Current(), &db->VehiclesProfile.Items[0]);
  EXPECT_EQ(db->VehiclesProfile.GetCustomIndex(99), &db->VehiclesProfile.Items[1]);
  EXPECT_EQ(db->VehiclesProfile.GetFirstUnBoughtItem(), &db->VehiclesProfile.Items[1]);
  EXPECT_EQ(db->weaponProfile.Index(), 0);  // the stored axe has no free round after a restart
}

TEST_F(DbTest, WalkBackStopsAfterOneLapAndEmptyCataloguesDoNotCrash) {
  content["VehiclesProfile"]["Items"][0]["types"][0]["bought"] = false;
  content["VehiclesProfile"]["Items"][0]["types"][0]["price"] = 50;
  // Both motorbikes now have a price and no purchase, so nothing is usable. Starting at 1, the
  // walk tries 0, wraps round to 1 and has to stop there; without the one-lap limit it would never
  // end.
  content["VehiclesProfile"]["startMotorIndex"] = 1;
  content["weaponProfile"]["Items"] = platform::json::array();
  // The capture has to exist before Start, because the walk back runs while the database loads.
  platform::LogCapture log;
  DatabaseManager* db = Start();
  ASSERT_NE(db, nullptr);
  EXPECT_FALSE(db->contentErrors.empty());
  EXPECT_TRUE(log.Contains("no usable item", platform::LogLevel::Error));
  EXPECT_EQ(db->VehiclesProfile.Index(), 1);  // the clamped index stays

  WeaponClass& weapons = db->weaponProfile;
  EXPECT_EQ(weapons.Current(), nullptr);
  EXPECT_EQ(weapons.GetCustomIndex(3), nullptr);
  EXPECT_FALSE(weapons.Select(0));
  weapons.FreeSelect(2);
  weapons.UseFreeRound();
  EXPECT_EQ(weapons.GetFirstUnBoughtItem(), nullptr);
  // 60 is above 20 with nothing in range, which leads to the random draws; they must not pick from
  // an empty list.
  EXPECT_TRUE(weapons.GetListOfAvailableWeaponsForEnemy(60).empty());
}

TEST(VehicleSort, OrdersAscendThroughTheSlotRule) {
  auto sorted = [](std::vector<int> orders) {
    VehiclesClass v;
    for (size_t i = 0; i < orders.size(); ++i) {
      VehiclesClass::ItemClass it;
      // The name records the authored position, so the result shows which item landed in which
      // slot.
      it.name = "b" + std::to_string(i);
      it.order = orders[i];
      v.Items.push_back(it);
    }
    v.Init();
    std::string names;
    for (const auto& it : v.Items) names += it.name + " ";
    return names;
  };
  EXPECT_EQ(sorted({5, 1, 3}), "b1 b2 b0 ");
  // 1000 is never picked: its slot takes the first authored motorbike again.
  EXPECT_EQ(sorted({5, 1, 1000}), "b1 b0 b0 ");
}

TEST_F(DbTest, RivalWeaponsByDifficulty) {
  DatabaseManager* db = Start();
  ASSERT_NE(db, nullptr);
  WeaponClass& w = db->weaponProfile;  // Bat 10, Axe 25 for rivals; Chain not for rivals
  auto names = [](const std::vector<WeaponClass::ItemClass*>& list) {
    std::string s;
    for (auto* it : list) s += it->name + " ";
    return s;
  };
  // The upper limit is inclusive: 25 admits the Axe at exactly 25, and 20 does not.
  EXPECT_EQ(names(w.GetListOfAvailableWeaponsForEnemy(25)), "Bat Axe ");
  EXPECT_EQ(names(w.GetListOfAvailableWeaponsForEnemy(20)), "Bat ");
  // 9 is below the Bat's 10 and not above 20, so no random draw fills the empty list.
  EXPECT_EQ(names(w.GetListOfAvailableWeaponsForEnemy(9)), "");
  // Above 20 with none in range: six draws keep only rival weapons.
  platform::Random::InitState(3);
  const auto drawn = w.GetListOfAvailableWeaponsForEnemy(200);
  // Six is an upper bound, not the expected size: a draw that lands on the Chain is dropped and
  // not repeated.
  EXPECT_LE(drawn.size(), 6u);
  for (auto* it : drawn) EXPECT_TRUE(it->avaiableForEnemies);
}

TEST_F(DbTest, EnglishEditionKeepsItsRidersAndForcesQuickPlay) {
  // The language has to be set in the content before Start, since loading is what cuts the rider
  // list and turns quick play on.
  content["settings"]["language"] = "English";
  DatabaseManager* db = Start();
  ASSERT_NE(db, nullptr);
  EXPECT_TRUE(db->settings.QuickPlay);
  ASSERT_EQ(db->CharactersProfile.Items.size(), 1u);
  EXPECT_EQ(db->CharactersProfile.Items[0].name, "Character_SWAT");
  // In this edition a rider without an English name shows an empty one; there is no fallback to
  // the internal name.
  EXPECT_EQ(db->CharactersProfile.Current()->GetName(), "");  // no English name authored
  db->CharactersProfile.Items[0].englishName = "Swat";
  EXPECT_EQ(db->CharactersProfile.Current()->GetName(), "Swat");
  EXPECT_EQ(db->weaponProfile.Items[0].GetName(), "Bat");
}

TEST(AnalyticsIds, MotorbikeColourAndRiderIdentifiers) {
  using M = VehiclesClass::ItemClass;
  // Identifiers are matched from the item's name through fixed pairs, and the two spellings can
  // differ, as CB750CS and 750 do.
  EXPECT_EQ(M::GetAnalyticsMotorType("Motor_Honda_CB750CS"), ResourceID::Honda_750);
  EXPECT_EQ(M::GetAnalyticsMotorType("Motor_3Wheel_rod"), ResourceID::ThreeWheel_rod);
  EXPECT_EQ(M::GetAnalyticsMotorType("Motor_Yamaha_SR500"), ResourceID::Yamaha_SR500);
  // Matching is case-sensitive: Motor_Vespa maps to Vespa, but the lower-case spelling is unknown
  // and gets the default, Hardford.
  EXPECT_EQ(M::GetAnalyticsMotorType("motor_vespa"), ResourceID::Hardford);
  EXPECT_EQ(M::GetAnalyticsMotorCustomization(0), ResourceID::Color_1);
  // Six colours have identifiers, for indices 0 to 5. Index 6 is past the last and falls back to
  // the first colour.
  EXPECT_EQ(static_cast<int>(M::GetAnalyticsMotorCustomization(5)), 40);
  EXPECT_EQ(M::GetAnalyticsMotorCustomization(6), ResourceID::Color_1);
  EXPECT_EQ(CharactersClass::ItemClass::GetCharacterID("Character_SWAT"), ResourceID::Character_Swat);
  // An unknown rider is reported as Character_Thief, so a new rider without an entry would be
  // counted under that identifier.
  EXPECT_EQ(CharactersClass::ItemClass::GetCharacterID("Nobody"), ResourceID::Character_Thief);
  EXPECT_STREQ(DataHooks::Name(ResourceID::Character_Swat), "Character_Swat");
}

}  // namespace
}  // namespace game::testing_db
