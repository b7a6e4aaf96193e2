// TEMPORARY until the client connection is merged.
#include "multiplayer/match/MatchController.h"
namespace game {
void UDPServerController::Send(const std::string&, const std::string&, Delivery) {}
bool UDPServerController::TransportConnected() {
  return false;
}
void UDPServerController::ClearRemovableHandlers() {}
void UDPServerController::ConnectToMatchServer() {}
void UDPServerController::AddListeners() {}
}  // namespace game
