#include "services/ads/RewardedVideoPreview.h"

#include "platform/core/ComponentRegistry.h"
#include "services/ads/AdwellManager.h"

NL_REGISTER_COMPONENT(game::RewardedVideoPreview, "RewardedVideoPreview");

namespace game {

void RewardedVideoPreview::Start() {
  AdwellManager* ads = AdwellManager::Instance();
  if (!ads) return;
  ads->RequestVideo(
      zoneId, nullptr, nullptr, [ads] { ads->PlayVideo(nullptr, true, nullptr); }, nullptr);
}

}  // namespace game
