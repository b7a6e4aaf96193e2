/*
 * Reads the exported JSON content into the limits that riders' reports are held to, and applies
 * those limits. Load passes one MatchRules through three readers in turn (catalogue, rider
 * animators, road pieces), and the first that fails ends the load with its reason. The readers
 * share small JSON helpers that search object trees for a component type and gather resource
 * names, which are then read as further files. MinFinishSeconds later combines the top speed with
 * the road lengths, while StrikeBudget keeps its own running state between calls and takes the
 * swing time as an argument.
 */
#include "server/MatchRules.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "gameplay/run/Manager.h"
#include "platform/core/JsonText.h"

namespace matchhost {
namespace {

using nlohmann::json;

// Nitro stacks up to this much speed over the bike's top speed.
constexpr float kTopNitroPower = 100.f;
// The finish is refused only below this share of the least route time: the bounds above are
// already generous, this covers clocks that drift and a route that lays its pieces early.
constexpr double kFinishMargin = 0.8;

// `name` may hold folders: "Scenes/Game" is read from dir/Scenes/Game.json. `error` is written
// only on failure and names the path.
bool ReadJson(const std::string& dir, const std::string& name, json& out, std::string& error) {
  const std::string path = dir + "/" + name + ".json";
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string why;
  if (!platform::ParseJsonText(text.str(), out, why)) {
    error = path + ": " + why;
    return false;
  }
  return true;
}

// The first component of `type` anywhere in a template's object tree.
const json* FindComponent(const json& object, const std::string& type) {
  // Depth first: an object's own components are tried before its children. The result points into
  // the caller's JSON, so that document must outlive it.
  if (!object.is_object()) return nullptr;
  if (auto cs = object.find("components"); cs != object.end() && cs->is_array())
    for (const json& c : *cs)
      if (c.is_object() && c.value("type", "") == type) return &c;
  if (auto ch = object.find("children"); ch != object.end() && ch->is_array())
    for (const json& child : *ch)
      if (const json* c = FindComponent(child, type)) return c;
  return nullptr;
}

// Every {"$res": name} inside `value`.
void CollectRefs(const json& value, std::vector<std::string>& out) {
  // A reference object is a leaf: its other keys are not searched. Array order and duplicates are
  // kept, which LoadRoads relies on to match locations to their index.
  if (value.is_object()) {
    if (auto r = value.find("$res"); r != value.end() && r->is_string()) {
      out.push_back(*r);
      return;
    }
    for (const auto& [k, v] : value.items()) CollectRefs(v, out);
  } else if (value.is_array()) {
    for (const json& v : value) CollectRefs(v, out);
  }
}

// A missing or non-numeric value reads as 0, which cannot raise the maximums taken in
// LoadCatalogue.
float Number(const json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_number() ? it->get<float>() : 0.f;
}

bool LoadCatalogue(const std::string& dir, MatchRules& out, std::string& error) {
  json db;
  if (!ReadJson(dir, "Managers/DatabaseManager", db, error)) return false;
  const json* data = FindComponent(db, "DatabaseManager");
  // With no component of that type in the tree, the root object's first component is taken
  // instead.
  if (!data) data = db.contains("components") && !db["components"].empty() ? &db["components"][0] : nullptr;
  const json* weapons = data ? &(*data)["weaponProfile"]["Items"] : nullptr;
  const json* bikes = data ? &(*data)["VehiclesProfile"]["Items"] : nullptr;
  if (!weapons || !weapons->is_array() || weapons->empty() || !bikes || !bikes->is_array() ||
      bikes->empty()) {
    error = dir + "/Managers/DatabaseManager.json: no weapon or motorbike catalogue";
    return false;
  }
  for (const json& w : *weapons)
    if (w.is_object()) out.topWeaponDamage = std::max(out.topWeaponDamage, Number(w, "weaponPower"));
  float fastest = 0.f;
  for (const json& b : *bikes) {
    if (!b.is_object() || !b.contains("speed") || !b["speed"].is_object()) continue;
    const float base = Number(b["speed"], "_base");
    const float perLevel = Number(b["speed"], "upgradeFactor");
    // The number of prices gives the number of levels, and level 0 is the base speed. Five prices
    // make the last level 4, so base 100 with factor 10 reaches 140.
    const auto& prices = b.value("upgradesPrice", json::array());
    const int lastLevel = prices.is_array() ? std::max(0, static_cast<int>(prices.size()) - 1) : 0;
    fastest = std::max({fastest, base, base + perLevel * static_cast<float>(lastLevel)});
  }
  // Nitro comes on top of the upgraded speed: a fastest bike of 140 gives 240.
  out.topSpeed = fastest + kTopNitroPower;
  if (out.topWeaponDamage <= 0.f || fastest <= 0.f) {
    error = dir + "/Managers/DatabaseManager.json: no weapon power or motorbike speed";
    return false;
  }
  return true;
}

// The shortest "Hit" state of the rider animators: a weapon strikes once per swing.
bool LoadStrike(const std::string& dir, MatchRules& out, std::string& error) {
  // Infinity stands for "no hit state found yet" and is tested after both animators are read.
  double shortest = std::numeric_limits<double>::infinity();
  for (const char* name : {"anim/Rider_Male", "anim/Rider_Female"}) {
    json anim;
    if (!ReadJson(dir, name, anim, error)) return false;
    std::function<void(const json&)> walk = [&](const json& v) {
      if (v.is_object()) {
        if (v.value("tag", "") == "Hit" && v.contains("length") && v["length"].is_number()) {
          double length = v["length"].get<double>();
          const double speed = v.contains("speed") && v["speed"].is_number() ? v["speed"].get<double>() : 1.0;
          // Playback speed shortens the swing: 1.2 s at speed 1.5 lasts 0.8 s. A speed of zero or
          // less leaves the length as it is.
          if (speed > 0) length /= speed;
          shortest = std::min(shortest, length);
        }
        for (const auto& [k, child] : v.items()) walk(child);
      } else if (v.is_array()) {
        for (const json& child : v) walk(child);
      }
    };
    walk(anim);
  }
  if (!std::isfinite(shortest)) {
    error = dir + "/anim: no hit animation in the rider animators";
    return false;
  }
  out.strikeSeconds = std::max(0.0, shortest);
  return true;
}

bool LoadRoads(const std::string& dir, MatchRules& out, std::string& error) {
  json scene;
  if (!ReadJson(dir, "Scenes/Game", scene, error)) return false;
  const json* selector = nullptr;
  // The first match in traversal order wins, and the calls still pending return at once.
  // `selector` points into `scene`, which must stay alive and unchanged while it is used.
  std::function<void(const json&)> find = [&](const json& v) {
    if (selector) return;
    if (v.is_object()) {
      if (v.value("type", "") == "RoadLocationManager") selector = &v;
      for (const auto& [k, child] : v.items()) find(child);
    } else if (v.is_array()) {
      for (const json& child : v) find(child);
    }
  };
  find(scene);
  std::vector<std::string> locations;
  if (selector && selector->contains("roadPackes")) CollectRefs((*selector)["roadPackes"], locations);
  if (locations.empty()) {
    error = dir + "/Scenes/Game.json: no road locations";
    return false;
  }
  for (const std::string& location : locations) {
    json tpl;
    if (!ReadJson(dir, location, tpl, error)) return false;
    const json* road = FindComponent(tpl, "RoadPackManager");
    std::vector<std::string> pieces;
    // This takes every reference in the component, not just road pieces. Each one must be
    // readable, but those without a RoadPackController add no length.
    if (road) CollectRefs(*road, pieces);
    float shortest = std::numeric_limits<float>::infinity();
    for (const std::string& name : pieces) {
      json piece;
      if (!ReadJson(dir, name, piece, error)) return false;
      if (const json* c = FindComponent(piece, "RoadPackController"))
        shortest = std::min(shortest, std::max(0.f, Number(*c, "length")));
    }
    if (!std::isfinite(shortest)) {
      error = dir + "/" + location + ".json: no road pieces";
      return false;
    }
    // One entry is added per location, in reference order, because MinFinishSeconds indexes this
    // list by LocationIndex.
    out.shortestPiece.push_back(shortest);
  }
  return true;
}

}  // namespace

double MatchRules::MinFinishSeconds(const game::Map& map) const {
  // Without road or speed figures the bound is 0, so no finish time is refused.
  if (shortestPiece.empty() || !(topSpeed > 0.f)) return 0.0;
  // A location index outside the list falls back to the shortest piece of all locations, which
  // gives the lowest bound.
  float piece = *std::min_element(shortestPiece.begin(), shortestPiece.end());
  if (map.LocationIndex >= 0 && static_cast<size_t>(map.LocationIndex) < shortestPiece.size())
    piece = shortestPiece[static_cast<size_t>(map.LocationIndex)];
  // The online route: a first piece, this many drawn ones, then the finish piece. The bike
  // may start anywhere on the first, and the line may lie anywhere on the last.
  const double drawn = std::max(0.0, std::floor(static_cast<double>(map.Difficulty) / 10.0 * 4.0) + 21.0);
  // Difficulty 5 gives floor(2.0) + 21 = 23 drawn pieces; at 50 units each the distance is 1150.
  const double distance = drawn * piece;
  const double worldSpeed =
      topSpeed / game::Manager::conversionFactor * game::Manager::genralModifySpeedFactor;
  return distance / worldSpeed * kFinishMargin;
}

bool StrikeBudget::Take(double now, double strikeSeconds) {
  // The first call only sets the clock; the budget already starts full.
  if (!started_) {
    started_ = true;
    at_ = now;
  }
  if (strikeSeconds > 0) {
    // With a 0.8 s swing, a gap of 0.4 s earns 0.4 * 2 / 0.8 = 1 strike. The total is capped at
    // kBurst, and a `now` earlier than the last one earns nothing.
    tokens_ = std::min(kBurst, tokens_ + std::max(0.0, now - at_) * 2.0 / strikeSeconds);
    // The clock never moves back, so no stretch of time is credited twice.
    at_ = std::max(at_, now);
  } else {
    tokens_ = kBurst;
  }
  // A refused strike costs nothing, so the fraction already earned is kept.
  if (tokens_ < 1.0) return false;
  tokens_ -= 1.0;
  return true;
}

// The readers fill a local copy, so `out` is unchanged when any of them fails.
bool MatchRules::Load(const std::string& resourcesDir, MatchRules& out, std::string& error) {
  MatchRules r;
  if (!LoadCatalogue(resourcesDir, r, error) || !LoadStrike(resourcesDir, r, error) ||
      !LoadRoads(resourcesDir, r, error))
    return false;
  out = std::move(r);
  return true;
}

}  // namespace matchhost
