#pragma once
// Builds a remote rider's mirror from a bike template: the template's object is built
// asleep, given a network face (PStatus Network, with the profile record given) and then
// woken, so its bike and steering see themselves as a mirror from their first hook.
#include <nlohmann/json.hpp>
#include <string>

#include "multiplayer/sync/MultiplayerPlayersController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Resources.h"

namespace fixture {

inline platform::GameObject* BuildMirror(const std::string& templatePath, const std::string& name,
                                         platform::Vector3 at, const game::MultiPlayerData& record = {}) {
  nlohmann::json j{
      {"$res", templatePath}, {"name", name}, {"position", {at.x, at.y, at.z}}, {"active", false}};
  platform::GameObject* go = platform::Resources::Build(j, "test", nullptr, nullptr);
  if (!go) return nullptr;
  auto* face = go->GetComponent<game::MultiplayerPlayersController>();
  if (!face) face = go->AddComponent<game::MultiplayerPlayersController>();
  face->PStatus = game::PlayerStatus::Network;
  face->UserData = record;
  face->Id = record.Id;
  go->SetActive(true);
  return go;
}

}  // namespace fixture
