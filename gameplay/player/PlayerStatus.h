#pragma once
// Whose bike this is: the local player's, or a remote rider's mirror built by the online
// client. The rider's network face decides it (MultiplayerPlayersController::StatusOf); a
// bike without one is the player's.
namespace game {

enum class PlayerStatus : int { Player = 0, Network = 1 };

}  // namespace game
