#pragma once
// Plays one rewarded video as soon as its scene starts, so the video overlay can be looked at
// on its own (the preview scene, `--scene RewardedVideoPreview`). It grants nothing.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace game {

class RewardedVideoPreview : public platform::Behaviour {
 public:
  std::string zoneId = "preview";

  void Start() override;

  template <class V>
  void Fields(V& v) {
    v("zoneId", zoneId);
  }
};

}  // namespace game
