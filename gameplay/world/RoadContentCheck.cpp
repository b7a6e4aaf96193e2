#include "gameplay/world/RoadContentCheck.h"

#include <set>

#include "gameplay/world/RoadPackController.h"
#include "gameplay/world/RoadPackManager.h"
#include "platform/core/Resources.h"

namespace game {

using platform::Prefab;
using Type = RoadPackController::RoadPackType;

namespace {

const char* TypeName(Type t) {
  switch (t) {
    case Type::Start:
      return "Start";
    case Type::Middle:
      return "Middle";
    case Type::End:
      return "End";
  }
  return "?";
}

bool HasAny(const std::vector<Prefab>& pieces) {
  for (const Prefab& p : pieces)
    if (!p.empty()) return true;
  return false;
}

struct Checker {
  std::vector<std::string> errors;
  std::set<std::string> checkedPieces;

  // Each listed piece exists, is a road piece, and (when `expected` is given) has the type
  // of its slot; each new piece template is checked once.
  void Pieces(const std::vector<Prefab>& pieces, const std::string& where, const Type* expected) {
    for (size_t i = 0; i < pieces.size(); ++i) {
      const Prefab& p = pieces[i];
      const std::string at = where + "[" + std::to_string(i) + "]";
      if (p.empty()) continue;  // an empty slot lays nothing; the set must hold others
      const RoadPackTemplateInfo& info = RoadTemplateCache::RoadPack(p);
      if (!info.valid) {
        errors.push_back(at + ": \"" + p.path + "\" is not a road piece template");
        continue;
      }
      if (expected && info.type != *expected)
        errors.push_back(at + ": \"" + p.path + "\" is of type " + TypeName(info.type) + " in a " +
                         TypeName(*expected) + " slot");
      if (checkedPieces.insert(p.path).second)
        for (const std::string& e : RoadContentCheck::CheckPiece(p)) errors.push_back(e);
    }
  }

  void Set(const RoadPackManager::RoadPackClass& set, const std::string& where) {
    if (!HasAny(set.start)) errors.push_back(where + " '" + set.name + "': no start piece");
    if (set.countOfMiddleRoad < 0)
      errors.push_back(where + " '" + set.name + "': negative countOfMiddleRoad");
    const Type start = Type::Start, middle = Type::Middle, end = Type::End;
    Pieces(set.start, where + ".start", &start);
    Pieces(set.middle, where + ".middle", &middle);
    Pieces(set.end, where + ".end", &end);
  }
};

void CheckTemplates(std::vector<std::string>& errors, const std::vector<Prefab>& templates,
                    const std::string& where, bool vehicle) {
  for (size_t i = 0; i < templates.size(); ++i) {
    const Prefab& t = templates[i];
    const std::string at = where + "[" + std::to_string(i) + "]";
    if (t.empty()) continue;
    if (vehicle) {
      const ObstacleTemplateInfo& info = RoadTemplateCache::Obstacle(t);
      if (!info.valid) {
        errors.push_back(at + ": \"" + t.path + "\" has no ObstacleProperty");
      } else {
        if (info.weight < 0) errors.push_back(at + ": \"" + t.path + "\" has a negative weight");
        if (info.lenght <= 0) errors.push_back(at + ": \"" + t.path + "\" has no length");
        if (info.moveSpeed.x < 0.f || info.moveSpeed.y < info.moveSpeed.x)
          errors.push_back(at + ": \"" + t.path + "\" has a bad speed range");
      }
    } else {
      const PickupTemplateInfo& info = RoadTemplateCache::Pickup(t);
      if (!info.valid) {
        errors.push_back(at + ": \"" + t.path + "\" has no TriggerController");
      } else if (info.weight < 0) {
        errors.push_back(at + ": \"" + t.path + "\" has a negative weight");
      }
    }
  }
}

}  // namespace

std::vector<std::string> RoadContentCheck::CheckSequencer(const RoadPackManager& s,
                                                          const std::string& where) {
  Checker c;
  if (s.roadPackGroups.empty()) c.errors.push_back(where + ": no difficulty tier");
  size_t flattened = 0;
  for (size_t t = 0; t < s.roadPackGroups.size(); ++t) {
    const auto& group = s.roadPackGroups[t];
    const std::string tierWhere = where + ".roadPackGroups[" + std::to_string(t) + "]";
    if (group.roadPacks.empty()) c.errors.push_back(tierWhere + " '" + group.name + "': empty tier");
    for (size_t i = 0; i < group.roadPacks.size(); ++i)
      c.Set(group.roadPacks[i], tierWhere + ".roadPacks[" + std::to_string(i) + "]");
    flattened += group.roadPacks.size();
  }
  c.Set(s.checkPointPacks, where + ".checkPointPacks");
  if (!HasAny(s.endPacks)) c.errors.push_back(where + ": no finish piece (endPacks)");
  c.Pieces(s.endPacks, where + ".endPacks", nullptr);
  if (s.menuPacks.empty()) {
    c.errors.push_back(where + ": no menu piece (menuPacks)");
  } else {
    c.Pieces({s.menuPacks}, where + ".menuPacks", nullptr);
  }
  if (s.middleChance < 0.f || s.middleChance > 1.f) c.errors.push_back(where + ": middleChance outside 0..1");

  for (size_t i = 0; i < s.RoadSenario.size(); ++i) {
    const auto& e = s.RoadSenario[i];
    const std::string at = where + ".RoadSenario[" + std::to_string(i) + "]";
    if (e.roadPackIndex < 0 || static_cast<size_t>(e.roadPackIndex) >= flattened) {
      c.errors.push_back(at + ": roadPackIndex " + std::to_string(e.roadPackIndex) + " outside 0.." +
                         std::to_string(static_cast<long>(flattened) - 1));
      continue;
    }
    // Find the set by its flattened index.
    const RoadPackManager::RoadPackClass* set = nullptr;
    size_t k = static_cast<size_t>(e.roadPackIndex);
    for (const auto& group : s.roadPackGroups) {
      if (k < group.roadPacks.size()) {
        set = &group.roadPacks[k];
        break;
      }
      k -= group.roadPacks.size();
    }
    if (!set) continue;
    const int n = static_cast<int>(set->GetRoadPacksByType(e.typeIndex).size());
    if (e.itemIndex < 0 || e.itemIndex > n)
      c.errors.push_back(at + ": itemIndex " + std::to_string(e.itemIndex) + " outside 0.." +
                         std::to_string(n));
  }
  return c.errors;
}

std::vector<std::string> RoadContentCheck::CheckPiece(const Prefab& piece) {
  std::vector<std::string> errors;
  const RoadPackTemplateInfo& info = RoadTemplateCache::RoadPack(piece);
  if (!info.valid) {
    errors.push_back("\"" + piece.path + "\": not a road piece template");
    return errors;
  }
  RoadPackController probe;
  platform::Resources::ReadFields(piece.path, "RoadPackController", probe);
  const std::string at = "\"" + piece.path + "\"";
  if (probe.length <= 0.f) errors.push_back(at + ": no length");
  if (probe.width <= 0.f) errors.push_back(at + ": no width");
  if (probe.boundryMin < 0.f || probe.boundryMax < 0.f) errors.push_back(at + ": negative boundary");
  CheckTemplates(errors, probe.obstacleTemplates, at + ".obstacleTemplates", true);
  CheckTemplates(errors, probe.powerUpPrefbas, at + ".powerUpPrefbas", false);
  CheckTemplates(errors, probe.fuelPrefbas, at + ".fuelPrefbas", false);
  CheckTemplates(errors, probe.coinGemTemplates, at + ".coinGemTemplates", false);
  return errors;
}

std::vector<std::string> RoadContentCheck::CheckLocations(const std::vector<Prefab>& locations) {
  std::vector<std::string> errors;
  if (locations.size() != 4)
    errors.push_back("roadPackes: " + std::to_string(locations.size()) + " locations instead of 4");
  for (size_t i = 0; i < locations.size(); ++i) {
    const Prefab& loc = locations[i];
    const std::string at = "roadPackes[" + std::to_string(i) + "]";
    if (loc.empty() || !platform::Resources::Exists(loc.path) ||
        !platform::Resources::FindComponentJson(loc.path, "RoadPackManager")) {
      errors.push_back(at + ": \"" + loc.path + "\" is not a road sequencer template");
      continue;
    }
    RoadPackManager probe;
    platform::Resources::ReadFields(loc.path, "RoadPackManager", probe);
    for (const std::string& e : CheckSequencer(probe, loc.path)) errors.push_back(e);
  }
  return errors;
}

}  // namespace game
