/*
 * Builds the one live player database from its template on first request and brings its records up
 * in a fixed sequence. Instance finds or instantiates the object, publishes it and runs Init,
 * which checks the authored content, decides whether the user is new, gives the records their
 * links and ends with Load. Save and Load then fan out over two lists of plain pointers, Items for
 * the profile records and GamesData for the mode records. InstanceEditor is a separate path that
 * fills a bare object from the template's fields.
 */
#include "foundation/data/DatabaseManager.h"

#include <algorithm>
#include <limits>

#include "foundation/data/DatabaseContentCheck.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/storage/PlayerPrefs.h"

NL_REGISTER_COMPONENT(game::DatabaseManager, "DatabaseManager");

namespace game {

namespace {

// A component or object whose destruction has been requested already counts as gone, so Instance
// builds a replacement instead of returning something about to vanish.
bool Alive(const DatabaseManager* db) {
  return db && !db->destroyRequested() && db->gameObject() && !db->gameObject()->destroyRequested();
}

// Totals are summed in 64 bits and pinned to the int range here: two records of 2000000000 coins
// give 2147483647 instead of wrapping negative.
int ClampedSum(int64_t sum) {
  return static_cast<int>(
      std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

DatabaseManager* DatabaseManager::Instance() {
  if (DatabaseManager* db = instance.get(); Alive(db)) return db;
  instance.Reset();
  if (!platform::Engine::Current()) {
    platform::Log::Error("DatabaseManager: no engine is running, so the database cannot be built");
    return nullptr;
  }
  platform::GameObject* go = platform::Resources::Instantiate(ResourceAddress);
  if (!go) {
    platform::Log::Error("DatabaseManager: the template \"" + ResourceAddress + "\" is missing; no database");
    return nullptr;
  }
  DatabaseManager* db = go->GetComponent<DatabaseManager>();
  if (!db) {
    platform::Log::Error("DatabaseManager: the template \"" + ResourceAddress + "\" has no DatabaseManager");
    platform::Engine::Current()->DestroyImmediate(go);
    return nullptr;
  }
  // Progress and the in-memory flags (newUser, quick-play selections, free rounds) must
  // outlive a single-mode scene load.
  platform::DontDestroyOnLoad(go);
  // Published before Init, so a call to Instance made while the records initialise finds this
  // object and does not instantiate a second one.
  instance = db;
  db->Init();
  return db;
}

DatabaseManager* DatabaseManager::InstanceEditor() {
  if (m_instanceEditor) return m_instanceEditor.get();
  if (!platform::Resources::Exists(EditorResourceAddress) ||
      !platform::Resources::FindComponentJson(EditorResourceAddress, "DatabaseManager")) {
    platform::Log::Warning("DatabaseManager: no editing template at \"" + EditorResourceAddress + "\"");
    return nullptr;
  }
  auto db = std::make_unique<DatabaseManager>();
  platform::Resources::ReadFields(EditorResourceAddress, "DatabaseManager", *db);
  m_instanceEditor = std::move(db);
  return m_instanceEditor.get();
}

void DatabaseManager::Init() {
  if (initialised_) return;
  initialised_ = true;

  contentErrors = DatabaseContentCheck::Run(*this);

  if (contentErrors.empty()) platform::Log::Info("DatabaseManager: content check passed");

  if (!platform::PlayerPrefs::HasKey(ProfileClass::DayOfInstallKey)) {
    newUser = true;
    Profile.SetInstallDay();
    Profile.SetABtesting();
  }

  VehiclesProfile.database = this;
  CharactersProfile.database = this;
  weaponProfile.database = this;
  levelManager.database = this;
  version.settings = &settings;

  Items = {&CurrencyProfile, &Profile, &VehiclesProfile, &CharactersProfile,
           &weaponProfile,   &version, &settings,        &levelManager};
  // GamesData points into the two vectors, so adding or removing their elements after Init would
  // leave dangling pointers.
  GamesData.clear();
  for (GameTimeTrialData& m : gameTimeTrialData) GamesData.push_back(&m);
  for (GameRaceGroupData& m : gameRaceGroupData) GamesData.push_back(&m);

  // Every Init finishes before the first Load, so no record loads while another is still
  // unprepared.
  for (IDBItem* item : Items) item->Init();
  Load();
}

void DatabaseManager::Load() {
  for (IDBItem* item : Items) item->Load();
  for (GameModeData* mode : GamesData) mode->Load();
}

void DatabaseManager::Save() {
  for (IDBItem* item : Items) item->Save();
  for (GameModeData* mode : GamesData) mode->Save();
}

int DatabaseManager::GetAllTimetrialsCoins() const {
  int64_t sum = 0;
  for (const GameTimeTrialData& m : gameTimeTrialData) sum += m.CoinsAll;
  return ClampedSum(sum);
}

int DatabaseManager::GetAllRaceCoins() const {
  int64_t sum = 0;
  for (const GameRaceGroupData& m : gameRaceGroupData) sum += m.CoinsAll;
  return ClampedSum(sum);
}

}  // namespace game
