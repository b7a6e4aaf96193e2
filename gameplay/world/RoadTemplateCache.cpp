/*
 * Reads the fields of a road, obstacle or pickup template once and answers later requests from
 * memory. The three public lookups share one template function, and each passes its own cache and
 * the component name to read. Failed lookups are stored too, until Clear empties all three caches.
 */
#include <string>
#include <unordered_map>

#include "gameplay/world/RoadPackController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace game {

namespace {

template <class Info>
struct InfoCache {
  // References to values in an unordered_map survive later insertions, so a returned info stays
  // usable while other templates are added.
  std::unordered_map<std::string, Info> byPath;
};

// Reads `typeName`'s fields of the template's root once; a missing template or component
// is logged once and kept as not valid.
template <class Info>
const Info& Lookup(InfoCache<Info>& cache, const platform::Prefab& templ, const char* typeName) {
  // Keyed by the resources folder too: tests run engines on folders of their own.
  platform::Engine* engine = platform::Engine::Current();
  const std::string key = (engine ? engine->resourcesDir() : std::string()) + "|" + templ.path;
  auto it = cache.byPath.find(key);
  if (it != cache.byPath.end()) return it->second;
  Info info;
  // An empty reference is an ordinary case and is cached without a log entry.
  if (templ.empty()) {
    info.valid = false;
  } else if (!platform::Resources::Exists(templ.path)) {
    platform::Log::Error("Road: template \"" + templ.path + "\" does not exist");
  } else if (platform::Resources::FindComponentJson(templ.path, typeName)) {
    platform::Resources::ReadFields(templ.path, typeName, info);
    info.valid = true;
  }
  // Stored whether valid or not, so a missing file is neither searched for nor logged again.
  return cache.byPath.emplace(key, info).first->second;
}

InfoCache<RoadPackTemplateInfo>& RoadPacks() {
  static InfoCache<RoadPackTemplateInfo> c;
  return c;
}
InfoCache<ObstacleTemplateInfo>& Obstacles() {
  static InfoCache<ObstacleTemplateInfo> c;
  return c;
}
InfoCache<PickupTemplateInfo>& Pickups() {
  static InfoCache<PickupTemplateInfo> c;
  return c;
}

}  // namespace

const RoadPackTemplateInfo& RoadTemplateCache::RoadPack(const platform::Prefab& templ) {
  return Lookup(RoadPacks(), templ, "RoadPackController");
}

const ObstacleTemplateInfo& RoadTemplateCache::Obstacle(const platform::Prefab& templ) {
  return Lookup(Obstacles(), templ, "ObstacleProperty");
}

const PickupTemplateInfo& RoadTemplateCache::Pickup(const platform::Prefab& templ) {
  return Lookup(Pickups(), templ, "TriggerController");
}

// Every reference returned earlier dangles after this call, so callers must look their templates
// up again.
void RoadTemplateCache::Clear() {
  RoadPacks().byPath.clear();
  Obstacles().byPath.clear();
  Pickups().byPath.clear();
}

}  // namespace game
