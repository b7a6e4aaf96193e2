#pragma once
// The location selector, a scene object of the game scene: one road sequencer template per
// location (0 city, 1 desert, 2 mountain, 3 surfy), the selected location, and the sky
// dome that takes the location's sky.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace platform {
class Renderer;
class Material;
}  // namespace platform

namespace game {

class RoadPackManager;

class RoadLocationManager : public platform::Behaviour {
 public:
  static inline platform::Ref<RoadLocationManager> instance;
  static RoadLocationManager* Instance() { return instance.get(); }

  std::vector<platform::Prefab> roadPackes;  // sequencer templates by location index
  platform::Ref<RoadPackManager> currentLocation;
  int currentLocationIndex = 0;
  platform::Ref<platform::Renderer> sky;

  void Awake() override;

  // Replaces the live sequencer with the selected location's and puts its sky on the dome.
  // An index outside roadPackes is logged and location 0 is used.
  void SelectLocation();
  // currentLocationIndex := an unseeded draw over the race-location records.
  void SetRandomLocation();
  // The road behind the garage: the campaign's current level's location, its menu piece
  // under the parent of the vehicle store's preview spawn point. Returns the new root.
  platform::GameObject* SetMainMenuRoadPack();
  void SetLocationIndex(int index) { currentLocationIndex = index; }
  std::shared_ptr<platform::Material> skyMaterial() const;

  template <class V>
  void Fields(V& v) {
    v("roadPackes", roadPackes);
    v("currentLocationIndex", currentLocationIndex);
    v("sky", sky);
  }

 private:
  // The template for the selected index (location 0 for a bad one), or null.
  const platform::Prefab* SelectedTemplate();
};

}  // namespace game
