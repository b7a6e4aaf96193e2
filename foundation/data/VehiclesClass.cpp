/*
 * Runs the motorbike catalogue: the selected bike, and for each bike its colours, upgrade level,
 * ad count and free round. Items reach the database through a pointer to their catalogue, which
 * Relink sets; without a database they assume level 1 and no coins. Init puts the items in order,
 * and Load then reads the selection and each item's state. Purchases and selections are stored at
 * once, while the FreeSelect methods change memory alone. A successful catalogue Select blocks
 * FreeSelect on both the catalogue and its items.
 */
#include "foundation/data/VehiclesClass.h"

#include <algorithm>

#include "foundation/data/CatalogueIndex.h"
#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/PrefsHelper.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/storage/PlayerPrefs.h"

namespace game {

using platform::PlayerPrefs;
using MotorItem = VehiclesClass::ItemClass;
using ResourceID = DataHooks::ResourceID;
using ResourceItems = DataHooks::ResourceItems;

// ---------------------------------------------------------------- item

int MotorItem::ClampType(int index) const {
  return catalogue::Clamp(index, types);
}

// The first colour stands for the whole bike. With neededLevel 5 and a player at level 3, a bought
// bike is usable only in quick play, and a free one not even there; an unused free round or test
// mode opens either.
bool MotorItem::freeOrBoughtItem() const {
  const DatabaseManager* db = catalogue_ ? catalogue_->database : nullptr;
  if (db && db->testMode) return true;
  const int xp = db ? db->CurrencyProfile.CurrentXPLevel() : 1;
  const bool quickPlay = db && db->settings.QuickPlay;
  const bool levelReached = xp >= neededLevel;
  if (!types.empty()) {
    const Type& base = types.front();
    if (base.bought && (levelReached || quickPlay)) return true;
    if (base.free() && levelReached) return true;
  }
  return FreeRoundReady && !UsedFreeRound;
}

std::string MotorItem::GetName() const {
  const DatabaseManager* db = catalogue_ ? catalogue_->database : nullptr;
  return db && db->settings.English() ? englishnName : persianName;
}

platform::Prefab MotorItem::Item() const {
  const Type* t = TypeNow();
  if (!t) {
    platform::LogLine(platform::LogLevel::Error, "Motorbike '", name, "' has no colours, so no template");
    return {};
  }
  const std::string path = Folder + t->nameInResource;
  // The template is loaded here as a test, so a missing resource yields an empty prefab instead of
  // a path that leads nowhere.
  if (!platform::Resources::LoadJson(path)) return {};
  return platform::Prefab{path};
}

const MotorItem::Type* MotorItem::TypeNow() const {
  // Clamped at each read because typeIndex can come unchecked from the store or from
  // SetCustomTemporaryIndex. Null means the bike has no colours.
  return types.empty() ? nullptr : &types[static_cast<size_t>(ClampType(typeIndex))];
}

MotorItem::Type* MotorItem::TypeNow() {
  return types.empty() ? nullptr : &types[static_cast<size_t>(ClampType(typeIndex))];
}

void MotorItem::Select(int index) {
  if (types.empty()) return;
  const int i = ClampType(index);
  // During a free round an unbought colour may be selected too.
  if (!types[static_cast<size_t>(i)].bought && !FreeRoundReady) return;
  typeIndex = i;
  Save();
}

void MotorItem::FreeSelect(int index) {
  if (catalogue_ && catalogue_->quickPlayChengedvehicle) return;
  typeIndex = ClampType(index);
}

// Colour 0 is the bike itself, so buying it is reported as a new motorbike and higher indices as
// customizing. The coin balance is not touched here.
void MotorItem::Purchase(int index) {
  if (index < 0 || index >= static_cast<int>(types.size())) {
    platform::LogLine(platform::LogLevel::Error, "Motorbike '", name, "': no colour ", index, " to buy");
    return;
  }
  // The sink is the price of the colour bought, which is what the store charged.
  const int32_t price = types[static_cast<size_t>(index)].price;
  if (index != 0) {
    DataHooks::EventCustomizeMoto(name, std::to_string(index));
    DataHooks::ResourceCoinSink(price, ResourceItems::MotorCustomize, GetAnalyticsMotorCustomization(index));
  } else {
    DataHooks::EventBuyingMoto(name);
    DataHooks::ResourceCoinSink(price, ResourceItems::Motor, GetAnalyticsMotorType(name));
  }
  // Must come before Select, which refuses a colour that is not bought when no free round is
  // ready.
  types[static_cast<size_t>(index)].bought = true;
  Select(index);
}

void MotorItem::AdSeen() {
  ++adSeen;
  if (adSeen >= adNeeded && !types.empty()) {
    types.front().bought = true;
    Select(0);
  }
  // Stores the count also while it is still below adNeeded, when Select has not run.
  Save();
}

void MotorItem::FreeBuy() {
  if (types.empty()) {
    platform::LogLine(platform::LogLevel::Error, "Motorbike '", name, "' has no colours to give");
    return;
  }
  types.front().bought = true;
  Save();
}

int32_t MotorItem::NextUpgradePrice() const {
  // The table is indexed by the level being reached: at level 0 with prices 0, 200, 400 the next
  // upgrade costs 200. The result is 0 when there is no further upgrade or the table is too short.
  const int next = upgradeIndex + 1;
  if (!HaveUpgrade() || next < 0 || next >= static_cast<int>(upgradesPrice.size())) return 0;
  return upgradesPrice[static_cast<size_t>(next)];
}

bool MotorItem::HaveMoneyForUpgrade() const {
  if (!HaveUpgrade()) return false;
  const DatabaseManager* db = catalogue_ ? catalogue_->database : nullptr;
  const int32_t coins = db ? db->CurrencyProfile.Coin.Value() : 0;
  return NextUpgradePrice() < coins;
}

bool MotorItem::UpgradePurchase() {
  if (!HaveUpgrade()) return false;
  // Reports the level before the upgrade. The event and the price both depend on upgradeIndex, so
  // they come before the increment: going from 2 to 3 reports "2" and the price at index 3.
  DataHooks::EventUpgradeMoto(name, std::to_string(upgradeIndex));
  // The sink is the price of the level being bought, which is what the garage charged.
  DataHooks::ResourceCoinSink(NextUpgradePrice(), ResourceItems::MotorUpgrade, GetAnalyticsMotorType(name));
  ++upgradeIndex;
  keepStoredUpgrade_ = false;  // a level the player bought
  Save();
  return true;
}

void MotorItem::UnlockItem(int /*typeIndex*/) {
  Save();
  DataHooks::EventUnlockingMoto(name);
}

void MotorItem::SetCustomTemporaryIndex(int temporaryTypeIndex, int temporaryUpgradeIndex) {
  // Nothing is stored here, but a later Save writes the indices as they then stand.
  typeIndex = temporaryTypeIndex;
  upgradeIndex = temporaryUpgradeIndex;
}

ResourceID MotorItem::GetAnalyticsMotorType(const std::string& Name) {
  static const std::pair<const char*, ResourceID> kTable[] = {
      {"Motor_Vespa", ResourceID::Vespa},
      {"Motor_Honda_CG125", ResourceID::Honda_125},
      {"Motor_Hardford", ResourceID::Hardford},
      {"Motor_Suzuki_Pareshi", ResourceID::Suzuki_Pareshi},
      {"Motor_VR", ResourceID::VR},
      {"Motor_Pulsar", ResourceID::Pulsar},
      {"Motor_Honda_CB750CS", ResourceID::Honda_750},
      {"Motor_Honda_CBR", ResourceID::CBR},
      {"Motor_Honda_1000", ResourceID::Honda_1000},
      {"Motor_Suzuki_gsx_r", ResourceID::Suzuki_gsx_r},
      {"Motor_harley_N", ResourceID::Harley_N},
      {"Motor_Kawasaki_Vulcan", ResourceID::Kawasaki_Vulcan},
      {"Motor_Kawasaki_Ninja", ResourceID::Kawasaki_Ninja},
      {"Motor_3Wheel_rod", ResourceID::ThreeWheel_rod},
      {"Motor_Futuristic", ResourceID::Futuristic},
      {"Motor_Harley_V_Rod", ResourceID::Harley_VRod},
      {"Motor_Yamaha_SR500", ResourceID::Yamaha_SR500},
  };
  for (const auto& [n, id] : kTable)
    if (Name == n) return id;
  // A name without a row is reported as Hardford, so a new motorbike needs its own row to be told
  // apart in the analytics.
  return ResourceID::Hardford;
}

ResourceID MotorItem::GetAnalyticsMotorCustomization(int index) {
  if (index >= 1 && index <= 5) return static_cast<ResourceID>(static_cast<int>(ResourceID::Color_1) + index);
  return ResourceID::Color_1;
}

std::string MotorItem::BoughtKey(const Type& type) const {
  // Each colour has its own key, made from the bike's and the colour's KEY; changing either one
  // leaves an earlier purchase unread.
  return BaseKEY + KEY + "_" + type.KEY + "_" + BoughtKEY;
}

void MotorItem::Save() {
  for (const Type& t : types) PrefsHelper::SetBool(BoughtKey(t), t.bought);
  PlayerPrefs::SetInt(TypeIndexKey(), typeIndex);
  // While a repaired level is in use the stored one is left alone, so it counts again if the price
  // table grows back.
  if (!keepStoredUpgrade_) PlayerPrefs::SetInt(UpgradeIndexKey(), upgradeIndex);
  PlayerPrefs::SetInt(AdSeenKey(), adSeen);
}

void MotorItem::Load() {
  for (Type& t : types) PrefsHelper::GetBool(BoughtKey(t), &t.bought);
  PrefsHelper::GetInt(TypeIndexKey(), &typeIndex);
  PrefsHelper::GetInt(UpgradeIndexKey(), &upgradeIndex);
  adSeen = PlayerPrefs::GetInt(AdSeenKey(), 0);
  // Past the price table the statistics grow without end; below it upgrades cost nothing.
  // The stored level stays as it is: a shortened price table must not take a bought level.
  const int32_t top = std::max(LastUpgradeLevel(), 0);
  keepStoredUpgrade_ = upgradeIndex < 0 || upgradeIndex > top;
  if (keepStoredUpgrade_) {
    // With levels 0..4 a stored 7 is played as 4 and a stored -2 as 0. The lower limit on top
    // keeps the bounds in order, as std::clamp requires.
    const int32_t repaired = std::clamp(upgradeIndex, 0, top);
    platform::LogLine(platform::LogLevel::Warning, "Motorbike '", name, "': the stored upgrade level ",
                      upgradeIndex, " lies outside its levels 0..", top, "; repaired to ", repaired,
                      " for this run, the stored level is kept");
    upgradeIndex = repaired;
  }
}

// ---------------------------------------------------------------- catalogue

void VehiclesClass::Relink() {
  // Items must point at this catalogue before they ask for the database or for
  // quickPlayChengedvehicle.
  for (ItemClass& it : Items) it.catalogue_ = this;
}

VehiclesClass::ItemClass* VehiclesClass::Current() {
  return GetCustomIndex(ind);
}
const VehiclesClass::ItemClass* VehiclesClass::Current() const {
  return GetCustomIndex(ind);
}

VehiclesClass::ItemClass* VehiclesClass::GetCustomIndex(int index) {
  return Items.empty() ? nullptr : &Items[static_cast<size_t>(catalogue::Clamp(index, Items))];
}
const VehiclesClass::ItemClass* VehiclesClass::GetCustomIndex(int index) const {
  return Items.empty() ? nullptr : &Items[static_cast<size_t>(catalogue::Clamp(index, Items))];
}

std::vector<std::string> VehiclesClass::ItemsName() const {
  std::vector<std::string> names;
  names.reserve(Items.size());
  for (const ItemClass& it : Items) names.push_back(it.name);
  return names;
}

bool VehiclesClass::Select(int index) {
  ItemClass* item = GetCustomIndex(index);
  if (!item) return false;
  const ItemClass::Type* t = item->TypeNow();
  if (!(t && t->free()) && !item->FreeRoundReady) return false;
  ind = catalogue::Clamp(index, Items);
  Save();
  // From now on FreeSelect returns early, so it cannot replace the bike chosen here.
  quickPlayChengedvehicle = true;
  return true;
}

void VehiclesClass::FreeSelect(int index) {
  if (quickPlayChengedvehicle) return;
  ind = catalogue::Clamp(index, Items);
}

void VehiclesClass::UseFreeRound() {
  if (ItemClass* item = Current()) {
    // The flags change before the walk back, because freeOrBoughtItem accepts the bike as long as
    // its free round is ready and unused.
    item->FreeRoundReady = false;
    item->UsedFreeRound = true;
  }
  ind = catalogue::WalkBackToUsable(ind, Items, "Motorbikes");
}

// A bike without colours counts as not bought. When all are bought the first bike is returned, so
// null means an empty catalogue.
VehiclesClass::ItemClass* VehiclesClass::GetFirstUnBoughtItem() {
  for (ItemClass& it : Items)
    if (it.types.empty() || !it.types.front().bought) return &it;
  return Items.empty() ? nullptr : &Items.front();
}

void VehiclesClass::Init() {
  std::vector<ItemClass> sorted;
  sorted.reserve(Items.size());
  // Each pass takes the lowest order above the previous one, so orders 3, 1, 2 come out as 1, 2,
  // 3. Negative orders and those from 1000 up are not picked by this search.
  int32_t bound = -1;
  for (size_t slot = 0; slot < Items.size(); ++slot) {
    const ItemClass* best = nullptr;
    for (const ItemClass& it : Items)
      if (it.order > bound && it.order < 1000 && (!best || it.order < best->order)) best = &it;
    // A slot that finds no candidate gets a copy of the first item, which keeps the list at its
    // length.
    if (!best) best = &Items.front();
    sorted.push_back(*best);
    bound = best->order;
  }
  // Replaced only after the loop, since best points into the old list.
  Items = std::move(sorted);
  Relink();
}

void VehiclesClass::Save() {
  PlayerPrefs::SetInt(BaseKEY + IndexSelectedKEY, ind);
  for (ItemClass& it : Items) it.Save();
}

void VehiclesClass::Load() {
  Relink();
  ind = catalogue::Clamp(PlayerPrefs::GetInt(BaseKEY + IndexSelectedKEY, startMotorIndex), Items);
  for (ItemClass& it : Items) it.Load();
  // Runs after the items have loaded, so the selection is judged by their stored state and not by
  // the authored one.
  ind = catalogue::WalkBackToUsable(ind, Items, "Motorbikes");
}

}  // namespace game
