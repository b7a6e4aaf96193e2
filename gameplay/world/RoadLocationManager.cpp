/*
 * Turns a location index into a live road: the index picks a template, the template is
 * instantiated as a sequencer, and the sequencer's sky goes on the dome. The index has to be set
 * before SelectLocation runs, since setting it builds nothing by itself. The garage road takes its
 * own path: it reads the index from the campaign and uses a short-lived sequencer that must not
 * displace a run's live one. Both paths get their template from SelectedTemplate.
 */
#include "gameplay/world/RoadLocationManager.h"

#include "foundation/data/DatabaseManager.h"
#include "gameplay/world/RoadPackManager.h"
#include "gameplay/world/WorldEffects.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "ui/garage/VehicleStorePage.h"

NL_REGISTER_COMPONENT(game::RoadLocationManager, "RoadLocationManager");

namespace game {

using platform::GameObject;

void RoadLocationManager::Awake() {
  instance.Reset(this);
}

const platform::Prefab* RoadLocationManager::SelectedTemplate() {
  if (roadPackes.empty()) {
    platform::Log::Error("RoadLocationManager: no location templates");
    return nullptr;
  }
  if (currentLocationIndex < 0 || currentLocationIndex >= static_cast<int>(roadPackes.size())) {
    platform::LogLine(platform::LogLevel::Error, "RoadLocationManager: location ", currentLocationIndex,
                      " is not one of the ", roadPackes.size(), " locations; location 0 is used");
    return &roadPackes[0];
  }
  return &roadPackes[static_cast<size_t>(currentLocationIndex)];
}

// The old sequencer is let go before the new template is looked up, so a failure further down
// leaves currentLocation empty instead of pointing at the old road.
void RoadLocationManager::SelectLocation() {
  if (RoadPackManager* live = currentLocation.get()) {
    // Gone at the end of the frame; it must stop being the live sequencer now.
    if (RoadPackManager::instance.get() == live) RoadPackManager::instance.Reset();
    platform::Destroy(live->gameObject());
  }
  currentLocation.Reset();
  const platform::Prefab* templ = SelectedTemplate();
  if (!templ) return;
  GameObject* go = platform::Resources::Instantiate(templ->path, transform());
  if (!go) return;
  RoadPackManager* sequencer = go->GetComponent<RoadPackManager>();
  if (!sequencer) {
    platform::Log::Error("RoadLocationManager: \"" + templ->path + "\" has no RoadPackManager");
    platform::Destroy(go);
    return;
  }
  currentLocation.Reset(sequencer);
  if (platform::Renderer* dome = sky.get()) {
    // A sequencer without a sky material leaves the dome with the sky it had before.
    if (auto material = sequencer->SkyMaterial()) dome->set_sharedMaterial(material);
    if (auto* scroller = dome->gameObject()->GetComponent<Sky_Curve_UVoffset>()) scroller->init();
  }
}

void RoadLocationManager::SetRandomLocation() {
  DatabaseManager* db = DatabaseManager::Instance();
  // The range comes from the race-group records, not from roadPackes. If there are more records
  // than templates, a draw past the end falls back to location 0 in SelectedTemplate.
  const int count = db ? static_cast<int>(db->gameRaceGroupData.size()) : 0;
  currentLocationIndex = platform::UnseededRandom::Range(0, count);
}

GameObject* RoadLocationManager::SetMainMenuRoadPack() {
  if (DatabaseManager* db = DatabaseManager::Instance()) {
    // This overwrites the selected index, so a later SelectLocation uses the campaign's location
    // unless the index is set again. Without a database the current index is kept.
    currentLocationIndex = db->levelManager.CurrentLevel().LocationIndex;
  }
  const platform::Prefab* templ = SelectedTemplate();
  if (!templ) return nullptr;
  // The copy wakes as the live sequencer; a run's own sequencer stays the live one.
  platform::Ref<RoadPackManager> previous = RoadPackManager::instance;
  GameObject* go = platform::Resources::Instantiate(templ->path, transform());
  if (!go) return nullptr;
  RoadPackManager* sequencer = go->GetComponent<RoadPackManager>();
  // Destruction waits for the end of the frame, so the sequencer can still build the menu piece
  // below. Queuing it here also covers the exit for a template without a sequencer.
  platform::Destroy(go);
  if (previous) RoadPackManager::instance = previous;
  if (!sequencer) {
    platform::Log::Error("RoadLocationManager: \"" + templ->path + "\" has no RoadPackManager");
    return nullptr;
  }
  platform::Transform* spawn = VehicleStorePage::StandPoint();
  return sequencer->RoadMainMenuInit(spawn ? spawn->parent() : nullptr);
}

std::shared_ptr<platform::Material> RoadLocationManager::skyMaterial() const {
  platform::Renderer* dome = sky.get();
  return dome ? dome->sharedMaterial() : nullptr;
}

}  // namespace game
