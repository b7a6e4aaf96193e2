#include "services/ads/AdsHooks.h"

namespace game {

void AdsHooks::Reset() {
  UIHelper_ShowMessage = [](const std::string&, std::function<void()>) {};
  UIHelper_ShowNoInternet = [](std::function<void()>) {};
}

}  // namespace game
