/*
 * Keeps the riders, their outfits and the player's choices, and stores them through PlayerPrefs.
 * Init has to run before Load, because it removes the other edition's riders and the stored index
 * counts only those that remain. Load then restores the saved state and moves off a rider that
 * can't be used. Purchases and the two Select methods store their result, while the FreeSelect
 * methods and UseFreeRound change memory only. Each rider reads the player's level and the
 * settings through its catalogue pointer, which Relink sets.
 */
#include "foundation/data/CharactersClass.h"

#include <algorithm>

#include "foundation/data/CatalogueIndex.h"
#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/PrefsHelper.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/storage/PlayerPrefs.h"

namespace game {

using platform::PlayerPrefs;
using RiderItem = CharactersClass::ItemClass;
using ResourceID = DataHooks::ResourceID;
using ResourceItems = DataHooks::ResourceItems;

// ---------------------------------------------------------------- item

int RiderItem::ClampType(int index) const {
  return catalogue::Clamp(index, types);
}

// An open free round makes the rider usable whatever its price or level. Otherwise outfit and
// level must both pass: with neededLevel 3 at level 2, a bought outfit counts only in quick play.
// Without a database the level is 1 and quick play is off.
bool RiderItem::freeOrBoughtItem() const {
  const DatabaseManager* db = catalogue_ ? catalogue_->database : nullptr;
  const int xp = db ? db->CurrencyProfile.CurrentXPLevel() : 1;
  const bool quickPlay = db && db->settings.QuickPlay;
  const Type* t = TypeNow();
  if (t && t->free() && (xp >= neededLevel || quickPlay)) return true;
  return FreeRoundReady && !UsedFreeRound;
}

std::string RiderItem::GetName() const {
  const DatabaseManager* db = catalogue_ ? catalogue_->database : nullptr;
  return db && db->settings.English() ? englishName : persianName;
}

platform::Prefab RiderItem::Item() const {
  const Type* t = TypeNow();
  if (!t) {
    platform::LogLine(platform::LogLevel::Error, "Rider '", name, "' has no outfits, so no template");
    return {};
  }
  const std::string path = Folder + t->nameInResource;
  if (!platform::Resources::LoadJson(path)) return {};
  return platform::Prefab{path};
}

platform::Prefab RiderItem::ItemHand() const {
  const Type* t = TypeNow();
  if (t && !t->nameHandInResource.empty()) {
    const std::string path = Folder + t->nameHandInResource;
    if (platform::Resources::Exists(path)) return platform::Prefab{path};
  }
  return Item();
}

// The stored typeIndex may lie outside the list, so it is clamped on every read: index 7 with
// three outfits gives the third. Null means the rider has no outfits.
const RiderItem::Type* RiderItem::TypeNow() const {
  return types.empty() ? nullptr : &types[static_cast<size_t>(ClampType(typeIndex))];
}

RiderItem::Type* RiderItem::TypeNow() {
  return types.empty() ? nullptr : &types[static_cast<size_t>(ClampType(typeIndex))];
}

void RiderItem::Select(int index) {
  if (types.empty()) return;
  const int i = ClampType(index);
  if (!types[static_cast<size_t>(i)].bought && !FreeRoundReady) return;
  typeIndex = i;
  Save();
}

void RiderItem::FreeSelect(int index) {
  // Once the catalogue's Select has set this flag, the outfit keeps its index.
  if (catalogue_ && catalogue_->quickPlayChengedCharacter) return;
  typeIndex = ClampType(index);
}

// Takes no coins itself; the price only goes to the hooks. Index 0 is reported as buying the
// rider, a higher index as customizing it. The outfit is marked bought before Select, which would
// otherwise refuse it, and Select also does the saving.
void RiderItem::Purchase(int index) {
  if (index < 0 || index >= static_cast<int>(types.size())) {
    platform::LogLine(platform::LogLevel::Error, "Rider '", name, "': no outfit ", index, " to buy");
    return;
  }
  const int32_t price = types[static_cast<size_t>(index)].price;
  if (index != 0) {
    DataHooks::EventCustomizeCharacter(name);
    DataHooks::ResourceCoinSink(price, ResourceItems::CharacterCustomize, GetCharacterID(name));
  } else {
    DataHooks::EventBuyingCharacter(name);
    DataHooks::ResourceCoinSink(price, ResourceItems::Character, GetCharacterID(name));
  }
  types[static_cast<size_t>(index)].bought = true;
  Select(index);
}

void RiderItem::AdSeen() {
  ++adSeen;
  // With adNeeded 3, the third call unlocks the base outfit, and later calls select it again.
  if (adSeen >= adNeeded && !types.empty()) {
    types.front().bought = true;
    Select(0);
  }
  Save();
}

void RiderItem::FreeBuy() {
  if (types.empty()) {
    platform::LogLine(platform::LogLevel::Error, "Rider '", name, "' has no outfits to give");
    return;
  }
  types.front().bought = true;
  Save();
}

ResourceID RiderItem::GetCharacterID(const std::string& Name) {
  static const std::pair<const char*, ResourceID> kTable[] = {
      {"Character_Thief", ResourceID::Character_Thief},       {"Character_Boy", ResourceID::Character_Boy},
      {"Character_Morini", ResourceID::Character_Morini},     {"Character_SWAT", ResourceID::Character_Swat},
      {"Character_CatWoman", ResourceID::Character_CatWoman}, {"Character_Neo", ResourceID::Character_Neo},
  };
  // The match is exact, including case; a name outside the table yields Character_Thief.
  for (const auto& [n, id] : kTable)
    if (Name == n) return id;
  return ResourceID::Character_Thief;
}

std::string RiderItem::BoughtKey(const Type& type) const {
  // KEY "Boy" with outfit KEY "Red" gives "Character_Boy_Red__Bought". Changing either KEY loses
  // touch with the stored purchase.
  return BaseKEY + KEY + "_" + type.KEY + "_" + BoughtKEY;
}

void RiderItem::Save() {
  for (const Type& t : types) PrefsHelper::SetBool(BoughtKey(t), t.bought);
  PlayerPrefs::SetInt(TypeIndexKey(), typeIndex);
  PlayerPrefs::SetInt(AdSeenKey(), adSeen);
}

void RiderItem::Load() {
  for (Type& t : types) PrefsHelper::GetBool(BoughtKey(t), &t.bought);
  PrefsHelper::GetInt(TypeIndexKey(), &typeIndex);
  adSeen = PlayerPrefs::GetInt(AdSeenKey(), 0);
}

// ---------------------------------------------------------------- catalogue

void CharactersClass::Relink() {
  // Copying a catalogue copies these pointers unchanged, still aimed at the source, so they must
  // be set again.
  for (ItemClass& it : Items) it.catalogue_ = this;
}

CharactersClass::ItemClass* CharactersClass::Current() {
  return GetCustomIndex(index_);
}
const CharactersClass::ItemClass* CharactersClass::Current() const {
  return GetCustomIndex(index_);
}

CharactersClass::ItemClass* CharactersClass::GetCustomIndex(int index) {
  return Items.empty() ? nullptr : &Items[static_cast<size_t>(catalogue::Clamp(index, Items))];
}
const CharactersClass::ItemClass* CharactersClass::GetCustomIndex(int index) const {
  return Items.empty() ? nullptr : &Items[static_cast<size_t>(catalogue::Clamp(index, Items))];
}

std::vector<std::string> CharactersClass::ItemsName() const {
  std::vector<std::string> names;
  names.reserve(Items.size());
  for (const ItemClass& it : Items) names.push_back(it.name);
  return names;
}

bool CharactersClass::Select(int index) {
  ItemClass* item = GetCustomIndex(index);
  if (!item) return false;
  const ItemClass::Type* t = item->TypeNow();
  if (!(t && t->free()) && !item->FreeRoundReady) return false;
  index_ = catalogue::Clamp(index, Items);
  Save();
  quickPlayChengedCharacter = true;
  return true;
}

void CharactersClass::FreeSelect(int index) {
  if (quickPlayChengedCharacter) return;
  index_ = catalogue::Clamp(index, Items);
}

void CharactersClass::UseFreeRound() {
  if (ItemClass* item = Current()) {
    item->FreeRoundReady = false;
    item->UsedFreeRound = true;
  }
  // The flags above change first, or the walk would stop at this rider on the strength of the
  // spent round. A rider who is also owned keeps the index; otherwise index 0 of four tries 0, 3,
  // 2, 1.
  index_ = catalogue::WalkBackToUsable(index_, Items, "Riders");
}

// Only the bought flag counts here, not a zero price. When every base outfit is bought the first
// rider is returned, so null means just an empty list.
CharactersClass::ItemClass* CharactersClass::GetFirstUnBoughtItem() {
  for (ItemClass& it : Items)
    if (it.types.empty() || !it.types.front().bought) return &it;
  return Items.empty() ? nullptr : &Items.front();
}

std::string CharactersClass::SetCharacterAnimator(int index) const {
  const ItemClass* item = GetCustomIndex(index);
  return item ? item->characterAnimator : std::string();
}

void CharactersClass::Init() {
  const Settings::Language edition = database ? database->settings.language : Settings::Language::Farsi;
  std::erase_if(Items, [edition](const ItemClass& it) { return it.language != edition; });
  Relink();
}

void CharactersClass::Save() {
  PlayerPrefs::SetInt(BaseKEY + IndexSelectedKEY, index_);
  for (ItemClass& it : Items) it.Save();
}

void CharactersClass::Load() {
  Relink();
  index_ = catalogue::Clamp(PlayerPrefs::GetInt(BaseKEY + IndexSelectedKEY, startCharacterIndex), Items);
  for (ItemClass& it : Items) it.Load();
  // Usability depends on the bought flags and the catalogue links, so this walk has to follow both
  // Relink and the loading of the items.
  index_ = catalogue::WalkBackToUsable(index_, Items, "Riders");
}

}  // namespace game
