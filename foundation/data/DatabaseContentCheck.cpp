/*
 * Checks the authored database for gaps and contradictions and returns one line of text per
 * problem. Run hands a single Report to a series of checks covering files, experience steps, the
 * three catalogues, the campaign, the weathers and the game modes. A problem is logged as soon as
 * it is found, and checking goes on, so one run can list many. The checks only read the database,
 * which must still hold the riders of both editions, as it does before CharactersClass::Init drops
 * one of them.
 */
#include "foundation/data/DatabaseContentCheck.h"

#include <set>
#include <sstream>

#include "foundation/data/ContentFileCheck.h"
#include "foundation/data/DatabaseManager.h"
#include "gameplay/modes/GameMultiplayerGroup.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/modes/GameTimeTrial.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace game {

namespace {

// Collects the problems in the order found. Error joins its arguments through a stream, so any
// streamable mix of text and numbers works, and the stored line carries the same prefix as the
// logged one.
class Report {
 public:
  template <class... Args>
  void Error(const Args&... parts) {
    std::ostringstream s;
    s << "DatabaseManager content: ";
    (s << ... << parts);
    errors.push_back(s.str());
    platform::Log::Error(errors.back());
  }
  std::vector<std::string> errors;
};

// An empty name gets its own message, because the folder alone would make a misleading path.
// `owner` is the start of the sentence, for example "weapon 'X'".
void CheckTemplate(Report& r, const std::string& folder, const std::string& name, const std::string& owner) {
  if (name.empty()) {
    r.Error(owner, " names no template under \"", folder, "\"");
  } else if (!platform::Resources::Exists(folder + name)) {
    r.Error(owner, " names the template \"", folder, name, "\", which does not exist");
  }
}

// Saved state is stored under names built from KEY, as in RiderItem::BoughtKey, so two items
// sharing one would overwrite each other's purchases. An empty KEY is reported but not put in the
// set, so several empty ones don't also count as duplicates.
template <class Items>
void CheckKeys(Report& r, const Items& items, const char* what) {
  std::set<std::string> keys;
  for (const auto& it : items) {
    if (it.KEY.empty())
      r.Error(what, " '", it.name, "' has no KEY");
    else if (!keys.insert(it.KEY).second)
      r.Error(what, " KEY '", it.KEY, "' is used twice");
  }
}

// Variant keys need to differ only within their owner, since the owner's KEY is part of the
// storage name as well. Two riders may both have an outfit with the KEY "Red".
template <class Types>
void CheckTypeKeys(Report& r, const Types& types, const std::string& owner) {
  std::set<std::string> keys;
  for (const auto& t : types) {
    if (t.KEY.empty())
      r.Error(owner, " has a variant without a KEY");
    else if (!keys.insert(t.KEY).second)
      r.Error(owner, " has two variants with the KEY '", t.KEY, "'");
  }
}

void CheckMotorbikes(Report& r, const VehiclesClass& v) {
  // An empty catalogue ends the check here, as the later lines about usability and the start index
  // would only repeat the same problem.
  if (v.Items.empty()) return r.Error("the motorbike catalogue is empty");
  CheckKeys(r, v.Items, "motorbike");
  std::set<int> orders;
  bool usable = false;
  for (const auto& it : v.Items) {
    const std::string owner = "motorbike '" + it.name + "'";
    if (it.order < 0 || it.order > 999) r.Error(owner, " has the order ", it.order, " outside 0..999");
    if (!orders.insert(it.order).second) r.Error(owner, " repeats the order ", it.order);
    if (it.types.empty()) r.Error(owner, " has no colours");
    if (it.upgradesPrice.empty()) r.Error(owner, " has no upgrade prices (level 0 needs an entry)");
    CheckTypeKeys(r, it.types, owner);
    for (const auto& t : it.types)
      CheckTemplate(r, VehiclesClass::Folder, t.nameInResource, owner + " colour '" + t.KEY + "'");
    // The emptiness test comes first because front() on an empty vector is undefined. Level 1 is
    // the lowest that CurrentXPLevel returns, so neededLevel 0 and 1 both suit a new player.
    if (!it.types.empty() && it.types.front().free() && it.neededLevel <= 1) usable = true;
  }
  if (!usable)
    r.Error("no motorbike is usable at level 1 (a free or bought base colour with neededLevel at most 1)");
  if (v.startMotorIndex < 0 || v.startMotorIndex >= static_cast<int>(v.Items.size()))
    r.Error("startMotorIndex ", v.startMotorIndex, " is outside the ", v.Items.size(), " motorbikes");
}

void CheckRiders(Report& r, const CharactersClass& c) {
  if (c.Items.empty()) return r.Error("the rider catalogue is empty");
  CheckKeys(r, c.Items, "rider");
  for (const auto& it : c.Items) {
    const std::string owner = "rider '" + it.name + "'";
    if (it.types.empty()) r.Error(owner, " has no outfits");
    CheckTypeKeys(r, it.types, owner);
    for (const auto& t : it.types) {
      CheckTemplate(r, CharactersClass::Folder, t.nameInResource, owner + " outfit '" + t.KEY + "'");
      if (!t.nameHandInResource.empty())
        CheckTemplate(r, CharactersClass::Folder, t.nameHandInResource,
                      owner + " outfit '" + t.KEY + "' hand");
    }
  }
  // Each edition is judged apart, since a running game keeps the riders of just one. The start
  // index must therefore fit both lists: with five Farsi and three English riders, index 3 passes
  // for the first and is reported for the second.
  for (Settings::Language edition : {Settings::Language::Farsi, Settings::Language::English}) {
    const char* name = edition == Settings::Language::Farsi ? "Persian" : "English";
    int count = 0;
    bool usable = false;
    for (const auto& it : c.Items) {
      if (it.language != edition) continue;
      ++count;
      // TypeNow is the outfit picked by the authored typeIndex, not necessarily entry 0, which
      // matches what freeOrBoughtItem tests in play.
      const auto* t = it.TypeNow();
      if (t && t->free() && it.neededLevel <= 1) usable = true;
    }
    if (count == 0)
      r.Error("the ", name, " edition has no riders");
    else if (!usable)
      r.Error("no rider of the ", name, " edition is usable at level 1");
    if (count > 0 && (c.startCharacterIndex < 0 || c.startCharacterIndex >= count))
      r.Error("startCharacterIndex ", c.startCharacterIndex, " is outside the ", count, " riders of the ",
              name, " edition");
  }
}

void CheckWeapons(Report& r, const WeaponClass& w) {
  if (w.Items.empty()) return r.Error("the weapon catalogue is empty");
  CheckKeys(r, w.Items, "weapon");
  std::set<int> orders;
  bool usable = false;
  for (const auto& it : w.Items) {
    const std::string owner = "weapon '" + it.name + "'";
    if (!orders.insert(it.order).second) r.Error(owner, " repeats the order ", it.order);
    CheckTemplate(r, WeaponClass::Folder, it.nameInResource, owner);
    // One weapon that is free or already bought and needs no more than level 1 is enough for the
    // whole catalogue.
    if (it.free() && it.neededLevel <= 1) usable = true;
  }
  if (!usable) r.Error("no weapon is usable at level 1 (free or bought with neededLevel at most 1)");
}

void CheckFiles(Report& r) {
  // Covers the names inside the database's own resource; the mode templates get the same walk in
  // CheckModeTemplate.
  for (const std::string& line : ContentFileCheck::CheckTemplate(DatabaseManager::ResourceAddress))
    r.Error(line);
}

void CheckExperience(Report& r, const CurrencyProfileClass& c) {
  // Starts at 1 to compare neighbours, so lists of zero or one step pass. CurrentXPLevel takes the
  // last step below the score and relies on this order: with steps 300 then 100, a score of 200
  // would jump straight to level 3. Equal neighbours are reported too, because they leave a level
  // without any span.
  for (size_t i = 1; i < c.levelsStep.size(); ++i)
    if (c.levelsStep[i] <= c.levelsStep[i - 1])
      r.Error("levelsStep is not ascending at entry ", i, " (", c.levelsStep[i - 1], " then ",
              c.levelsStep[i], ")");
}

// A match the race controller can play: a Boss match names an existing boss, a Collect
// match has a target and an item, every match can be won.
void CheckMatch(Report& r, const MatchBase& m, const std::string& owner) {
  // The boss and collect fields are tested only for the match type that uses them, so leftover
  // values in other types raise nothing. rankWin is tested for every type.
  if (m.type == matchType::Boss) {
    if (m.boss.empty())
      r.Error(owner, " is a Boss match without a boss template");
    else if (!platform::Resources::Exists(m.boss.path))
      r.Error(owner, " names the boss \"", m.boss.path, "\", which does not exist");
  }
  if (m.type == matchType::Collect && (m.CollectItemTarget < 1 || m.CollectItemTemplate.empty()))
    r.Error(owner, " is a Collect match without a target or a collect item");
  if (m.rankWin < 1) r.Error(owner, " has rankWin ", m.rankWin, ": no rank could win");
}

void CheckCampaign(Report& r, const DatabaseManager& db) {
  const auto& chapters = db.levelManager.chapters;
  if (chapters.empty()) return r.Error("the campaign has no chapters");
  if (static_cast<int>(chapters.size()) > DatabaseContentCheck::kMaxChapters)
    r.Error("the campaign has ", chapters.size(), " chapters; at most ", DatabaseContentCheck::kMaxChapters,
            " keep the star keys apart");
  // One set serves all chapters, so a clash between levels of different chapters is found as well
  // as one inside a chapter.
  std::set<std::string> starKeys;
  const int locations = static_cast<int>(db.gameRaceGroupData.size());
  const int weapons = static_cast<int>(db.weaponProfile.Items.size());
  const int bikes = static_cast<int>(db.VehiclesProfile.Items.size());
  for (size_t i = 0; i < chapters.size(); ++i) {
    const Chapter& c = chapters[i];
    const std::string owner = "chapter " + std::to_string(i) + " '" + c.Name + "'";
    if (c.Levels.empty()) r.Error(owner, " has no levels");
    for (size_t j = 0; j < c.Levels.size(); ++j) {
      const std::string key = LevelManager::StarKey(static_cast<int32_t>(i), static_cast<int32_t>(j));
      if (!starKeys.insert(key).second) r.Error(owner, " level ", j, " shares the star key \"", key, "\"");
      // Locations index the race records, so with six records only 0 to 5 are accepted.
      const int loc = c.Levels[j].LocationIndex;
      if (loc < 0 || loc >= locations)
        r.Error(owner, " level ", j, " plays at location ", loc, ", which has no race record");
      CheckMatch(r, c.Levels[j].MatchBase, owner + " level " + std::to_string(j));
    }
    for (const auto& w : c.weaponRewards)
      if (w.WeaponID < 0 || w.WeaponID >= weapons)
        r.Error(owner, " rewards the weapon ", w.WeaponID, ", which is not in the catalogue");
    if (c.MotorId >= bikes)
      r.Error(owner, " gives the motorbike ", c.MotorId, ", which is not in the catalogue");
    // The motorbike id is proved to be in range before it indexes the catalogue. A negative id
    // passes both tests, and its colour is then not looked at.
    if (c.MotorId >= 0 && c.MotorId < bikes &&
        c.MotorCustom >=
            static_cast<int>(db.VehiclesProfile.Items[static_cast<size_t>(c.MotorId)].types.size()))
      r.Error(owner, " gives colour ", c.MotorCustom, " of motorbike ", c.MotorId,
              ", which has fewer colours");
    // A reward id counts only the riders of its own edition, in catalogue order, because that is
    // the list left after Init. With three Farsi riders, CharacterIdFarsi may go up to 2. Negative
    // ids are not reported.
    for (auto [id, edition] : {std::pair{c.CharacterId, Settings::Language::English},
                               std::pair{c.CharacterIdFarsi, Settings::Language::Farsi}}) {
      int count = 0;
      for (const auto& rider : db.CharactersProfile.Items) count += rider.language == edition ? 1 : 0;
      if (id >= count)
        r.Error(owner, " gives the rider ", id, ", beyond the ", count, " riders of its edition");
    }
  }
}

void CheckWeathers(Report& r, const DatabaseManager& db) {
  std::set<int> types;
  for (const auto& w : db.weathers) {
    const int t = static_cast<int>(w.type);
    if (t < 0 || t >= kWeatherCount)
      r.Error("weather preset '", w.name, "' has the unknown type ", t);
    else if (!types.insert(t).second)
      r.Error("weather preset '", w.name, "' repeats the type ", t);
  }
  // The second pass finds the gaps: presets of types 0, 1 and 1 give a repeat for 1 above, then a
  // line here for each remaining type. Unknown types never enter the set, so they can't fill a
  // gap.
  for (int t = 0; t < kWeatherCount; ++t)
    if (!types.count(t)) r.Error("no weather preset for weather ", t);
}

// Checks one mode record against its template. `recordType` only words the messages, while
// `controllerType` is the component looked up in the template and read into a fresh Controller.
// The early returns matter, since without the template or its component there is nothing to read.
template <class Controller>
void CheckModeTemplate(Report& r, const DatabaseManager& db, const std::string& name, const char* recordType,
                       const char* controllerType) {
  const std::string owner = std::string(recordType) + " '" + name + "'";
  const std::string path = kGamesFolder + name;
  if (name.empty() || !platform::Resources::Exists(path)) return CheckTemplate(r, kGamesFolder, name, owner);
  const platform::json* comp = platform::Resources::FindComponentJson(path, controllerType);
  if (!comp) return r.Error(owner, ": the template \"", path, "\" has no ", controllerType);
  for (const std::string& line : ContentFileCheck::CheckTemplate(path)) r.Error(line);
  Controller probe;
  // A failed read is reported but doesn't stop the check; the tests below then judge whatever
  // values the probe holds.
  if (!platform::Resources::ReadFields(path, controllerType, probe))
    r.Error(owner, ": the ", controllerType, " of \"", path, "\" does not read cleanly");
  bool preset = false;
  for (const auto& w : db.weathers) preset = preset || w.type == probe.weather.weatherBase;
  if (!preset)
    r.Error(owner, ": its weather ", static_cast<int>(probe.weather.weatherBase), " has no preset");
  // Decided at compile time, so a controller without a race table skips this block. A controller
  // that has matchBase must also have enemies, or the template won't compile.
  if constexpr (requires { probe.matchBase; }) {
    if (probe.matchBase.empty()) r.Error(owner, ": the race table of \"", path, "\" is empty");
    for (size_t i = 0; i < probe.matchBase.size(); ++i)
      CheckMatch(r, probe.matchBase[i], owner + " match " + std::to_string(i));
    for (const auto& e : probe.enemies)
      if (e.enemyTemplate.empty() || !platform::Resources::Exists(e.enemyTemplate.path))
        r.Error(owner, ": a rival names the template \"", e.enemyTemplate.path, "\", which does not exist");
  }
}

void CheckModes(Report& r, const DatabaseManager& db) {
  const int n = DatabaseContentCheck::kLocationCount;
  // More records than locations are accepted; only a shortfall is reported.
  if (static_cast<int>(db.gameTimeTrialData.size()) < n)
    r.Error("time-trial records for ", db.gameTimeTrialData.size(), " of ", n, " locations");
  if (static_cast<int>(db.gameRaceGroupData.size()) < n)
    r.Error("race records for ", db.gameRaceGroupData.size(), " of ", n, " locations");
  if (static_cast<int>(db.gameMultiplayerGroupData.size()) < n)
    r.Error("online-race records for ", db.gameMultiplayerGroupData.size(), " of ", n, " locations");
  // Shared by the time-trial and race loops, so a coins key used once in each is caught too. Two
  // records with one key would store their coins in the same place.
  std::set<std::string> coinKeys;
  for (const auto& m : db.gameTimeTrialData) {
    CheckModeTemplate<GameTimeTrial>(r, db, m.name, "GameTimeTrialData", "GameTimeTrial");
    if (!coinKeys.insert(m.keyCoins()).second)
      r.Error("two mode records share the coins key \"", m.keyCoins(), "\"");
  }
  for (const auto& m : db.gameRaceGroupData) {
    CheckModeTemplate<GameRaceGroup>(r, db, m.name, "GameRaceGroupData", "GameRaceGroup");
    if (!coinKeys.insert(m.keyCoins()).second)
      r.Error("two mode records share the coins key \"", m.keyCoins(), "\"");
  }
  // Online records get the template check only and take no part in the coins key test.
  for (const auto& m : db.gameMultiplayerGroupData)
    CheckModeTemplate<GameMultiplayerGroup>(r, db, m.name, "GameMultiplayerData", "GameMultiplayerGroup");
}

}  // namespace

std::vector<std::string> DatabaseContentCheck::Run(const DatabaseManager& db) {
  Report r;
  CheckFiles(r);
  CheckExperience(r, db.CurrencyProfile);
  CheckMotorbikes(r, db.VehiclesProfile);
  CheckRiders(r, db.CharactersProfile);
  CheckWeapons(r, db.weaponProfile);
  CheckCampaign(r, db);
  CheckWeathers(r, db);
  CheckModes(r, db);
  // The explicit move is needed because a member of a local object is not moved on return by
  // itself; without it the list would be copied. An empty list means that no check found a
  // problem.
  return std::move(r.errors);
}

}  // namespace game
