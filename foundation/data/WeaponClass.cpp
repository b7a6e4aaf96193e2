/*
 * Tracks which weapons are owned, which one is selected and which can be used right now, and keeps
 * the first two in PlayerPrefs. Each item reaches level, quick play, test mode and language
 * through its back pointer to the catalogue, so the catalogue has to be linked before those
 * answers mean anything. Init sorts the list, and Load must come after it, because the stored
 * selection is a position in the sorted list.
 */
#include "foundation/data/WeaponClass.h"

#include <algorithm>

#include "foundation/data/CatalogueIndex.h"
#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/PrefsHelper.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/storage/PlayerPrefs.h"

namespace game {

using platform::PlayerPrefs;
using WeaponItem = WeaponClass::ItemClass;

// ---------------------------------------------------------------- item

bool WeaponItem::freeOrBoughtItem() const {
  // An item without a catalogue or database counts as level 1 with quick play and test mode off,
  // so a bought weapon needing level 2 is then refused.
  const DatabaseManager* db = catalogue_ ? catalogue_->database : nullptr;
  const int xp = db ? db->CurrencyProfile.CurrentXPLevel() : 1;
  const bool quickPlay = db && db->settings.QuickPlay;
  if (free() && (xp >= neededLevel || quickPlay)) return true;
  // An open free round skips both the price and the level check.
  if (FreeRoundReady && !UsedFreeRound) return true;
  return db && db->testMode;
}

std::string WeaponItem::GetName() const {
  const DatabaseManager* db = catalogue_ ? catalogue_->database : nullptr;
  return db && db->settings.English() ? name : persianName;
}

platform::Prefab WeaponItem::Item() const {
  // The path is tried first, so a missing template yields an empty prefab instead of one naming a
  // path that can't load.
  const std::string path = Folder + nameInResource;
  if (!platform::Resources::LoadJson(path)) return {};
  return platform::Prefab{path};
}

void WeaponItem::Purchase() {
  DataHooks::EventBuyingWeapon(name);
  DataHooks::ResourceCoinSink(price, DataHooks::ResourceItems::Weapon, DataHooks::ResourceID::Weapon);
  bought = true;
  PrefsHelper::SetBool(BoughtKey(), bought);
}

// Sends no purchase events, unlike Purchase, so a gift isn't reported as coins spent.
void WeaponItem::FreeBuy() {
  bought = true;
  Save();
}

void WeaponItem::Save() {
  PrefsHelper::SetBool(BoughtKey(), bought);
}

void WeaponItem::Load() {
  PrefsHelper::GetBool(BoughtKey(), &bought);
}

// ---------------------------------------------------------------- catalogue

void WeaponClass::Relink() {
  // A copied catalogue's items still point at the catalogue they were copied from until this runs.
  for (ItemClass& it : Items) it.catalogue_ = this;
}

WeaponClass::ItemClass* WeaponClass::Current() {
  return GetCustomIndex(index_);
}
const WeaponClass::ItemClass* WeaponClass::Current() const {
  return GetCustomIndex(index_);
}

// The pointer leads into the vector, so it must not be kept across a sort or a change of size.
WeaponClass::ItemClass* WeaponClass::GetCustomIndex(int index) {
  return Items.empty() ? nullptr : &Items[static_cast<size_t>(catalogue::Clamp(index, Items))];
}
const WeaponClass::ItemClass* WeaponClass::GetCustomIndex(int index) const {
  return Items.empty() ? nullptr : &Items[static_cast<size_t>(catalogue::Clamp(index, Items))];
}

std::vector<std::string> WeaponClass::ItemsName() const {
  std::vector<std::string> names;
  names.reserve(Items.size());
  for (const ItemClass& it : Items) names.push_back(it.name);
  return names;
}

bool WeaponClass::Select(int index) {
  ItemClass* item = GetCustomIndex(index);
  if (!item) return false;
  // The level isn't checked here: an owned weapon above the player's level can still be selected.
  if (!item->free() && !item->FreeRoundReady) return false;
  index_ = catalogue::Clamp(index, Items);
  Save();
  // From now on FreeSelect is ignored, so a preview can't replace a real choice.
  quickPlayChengedWeapon = true;
  return true;
}

void WeaponClass::FreeSelect(int index) {
  if (quickPlayChengedWeapon) return;
  index_ = catalogue::Clamp(index, Items);
}

void WeaponClass::UseFreeRound() {
  if (ItemClass* item = Current()) {
    // The round is marked as spent before the walk, which would otherwise start from a weapon that
    // still has it open.
    item->FreeRoundReady = false;
    item->UsedFreeRound = true;
  }
  index_ = catalogue::WalkBackToUsable(index_, Items, "Weapons");
}

// Goes by the bought flag alone, so a weapon with price 0 that was never bought also counts. When
// everything is bought the first weapon is returned; null means an empty catalogue.
WeaponClass::ItemClass* WeaponClass::GetFirstUnBoughtItem() {
  for (ItemClass& it : Items)
    if (!it.bought) return &it;
  return Items.empty() ? nullptr : &Items.front();
}

std::vector<WeaponClass::ItemClass*> WeaponClass::GetListOfAvailableWeaponsForEnemy(int levelDificulty) {
  std::vector<ItemClass*> list;
  // Widened to 64 bits so the subtraction can't overflow. Difficulty 45 gives 25, which accepts
  // limits from 26 to 45.
  const int64_t low = static_cast<int64_t>(levelDificulty) - 20;
  for (ItemClass& it : Items)
    if (it.avaiableForEnemies && it.maxLevel_Enemy > low && it.maxLevel_Enemy <= levelDificulty)
      list.push_back(&it);
  if (!list.empty() || levelDificulty <= 20 || Items.empty()) return list;
  // Draws may repeat a weapon, and those not meant for rivals are dropped without a redraw, so the
  // list holds zero to six entries.
  for (int draw = 0; draw < 6; ++draw) {
    ItemClass& it = Items[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(Items.size())))];
    if (it.avaiableForEnemies) list.push_back(&it);
  }
  return list;
}

void WeaponClass::Init() {
  // Stable, so weapons with equal order keep their authored sequence: orders 3, 1, 1 put the two
  // 1s first, as written.
  std::stable_sort(Items.begin(), Items.end(),
                   [](const ItemClass& a, const ItemClass& b) { return a.order < b.order; });
  Relink();
}

void WeaponClass::Save() {
  // A position is stored, not a KEY, so changing the order values in the content changes which
  // weapon a saved selection means.
  PlayerPrefs::SetInt(BaseKEY + IndexSelectedKEY, index_);
  for (const ItemClass& it : Items) PrefsHelper::SetBool(it.BoughtKey(), it.bought);
}

void WeaponClass::Load() {
  Relink();
  // With nothing stored, the second weapon is the starting choice, clamped in case the list is
  // shorter.
  index_ = catalogue::Clamp(PlayerPrefs::GetInt(BaseKEY + IndexSelectedKEY, 1), Items);
  // The bought flags must be in place before the walk below judges what is usable.
  for (ItemClass& it : Items) it.Load();
  index_ = catalogue::WalkBackToUsable(index_, Items, "Weapons");
}

}  // namespace game
