#pragma once
// The player database: one object built on first use from "Managers/DatabaseManager" that
// owns every player record, initialises them in a fixed order, recognises a new user and
// loads everything from the preference store. Each record writes its own keys when it
// changes; nothing is saved in bulk.
#include <memory>
#include <string>
#include <vector>

#include "foundation/data/CharactersClass.h"
#include "foundation/data/CurrencyProfileClass.h"
#include "foundation/data/GameModeData.h"
#include "foundation/data/IDBItem.h"
#include "foundation/data/LevelManager.h"
#include "foundation/data/ProfileClass.h"
#include "foundation/data/Settings.h"
#include "foundation/data/VehiclesClass.h"
#include "foundation/data/WeaponClass.h"
#include "foundation/data/WeatherData.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class DatabaseManager : public platform::Component {
 public:
  using CurrencyProfileClass = ::game::CurrencyProfileClass;
  using ProfileClass = ::game::ProfileClass;
  using VehiclesClass = ::game::VehiclesClass;
  using CharactersClass = ::game::CharactersClass;
  using WeaponClass = ::game::WeaponClass;
  using WeatherDataClass = ::game::WeatherDataClass;

  static inline const std::string ResourceAddress = "Managers/DatabaseManager";
  // The editing tools' path, as they spell it.
  static inline const std::string EditorResourceAddress = "Managers/DataBaseManager";

  // The built database, or null; a destroyed one reads as null.
  static inline platform::Ref<DatabaseManager> instance;
  static inline std::unique_ptr<DatabaseManager> m_instanceEditor;

  // Builds, initialises and keeps the database when none is alive. The object survives
  // scene loads. Null (logged) when the template is missing or no engine runs.
  static DatabaseManager* Instance();
  // The template's fields as authored, without building an object and without Init; null
  // when the template is missing at the editing tools' path.
  static DatabaseManager* InstanceEditor();

  bool testMode = false;  // every motorbike and weapon usable (riders are not affected)
  bool newUser = false;   // no install day was stored at this start; never stored
  std::vector<IDBItem*> Items;
  CurrencyProfileClass CurrencyProfile;
  ProfileClass Profile;
  VehiclesClass VehiclesProfile;
  CharactersClass CharactersProfile;
  WeaponClass weaponProfile;
  std::vector<WeatherDataClass> weathers;
  Settings settings;
  std::vector<GameTimeTrialData> gameTimeTrialData;
  std::vector<GameRaceGroupData> gameRaceGroupData;
  std::vector<GameMultiplayerData> gameMultiplayerGroupData;  // never registered, never loaded
  LevelManager levelManager;
  Version version;
  std::vector<GameModeData*> GamesData;

  // What the content check found when the database was built (empty when it passed).
  std::vector<std::string> contentErrors;

  // Once: content check, new-user decision and A/B draw, registration, every record's
  // Init, then Load.
  void Init();
  void Load();
  void Save();
  bool safe() const { return true; }
  int GetAllTimetrialsCoins() const;
  int GetAllRaceCoins() const;

  template <class V>
  void Fields(V& v) {
    v("testMode", testMode);
    v("CurrencyProfile", CurrencyProfile);
    v("Profile", Profile);
    v("VehiclesProfile", VehiclesProfile);
    v("CharactersProfile", CharactersProfile);
    v("weaponProfile", weaponProfile);
    v("weathers", weathers);
    v("settings", settings);
    v("gameTimeTrialData", gameTimeTrialData);
    v("gameRaceGroupData", gameRaceGroupData);
    v("gameMultiplayerGroupData", gameMultiplayerGroupData);
    v("levelManager", levelManager);
    v("version", version);
  }

 private:
  bool initialised_ = false;
};

}  // namespace game
