#pragma once
// The bike's calls into parts of the game that come later: hazards, ramps, the HUD and the
// feedback overlay, analytics and the online client. Each defaults to doing nothing (or the
// neutral answer: "the player's own bike") until its owner fills it in when it starts.
// Reset() puts every hook back (tests).
#include <functional>
#include <string>

#include "gameplay/player/PlayerStatus.h"
#include "platform/core/Math.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace game {

class PlayerManager;
class PlayerControllerSmooth;

struct BikeHooks {
  // ---- HUD and feedback overlay
  static inline std::function<void(int)> HUD_SpecialMovementBtnAdd = [](int) {};
  static inline std::function<void(bool)> HUD_EnableSpecialBrakeBtn = [](bool) {};
  static inline std::function<void()> Feedback_FeedBackItemsSetOff = [] {};
  // The race mini-map's current rank (0 without a race HUD).
  static inline std::function<int()> HUD_MiniMapRankCurrent = [] { return 0; };
  // The HUD's shield tutorials: the first shield of a new player, a stacked shield early in
  // the campaign.
  static inline std::function<void()> HUD_ShowShieldTutorial = [] {};
  static inline std::function<void()> HUD_ShowShieldDoubleTutorial = [] {};
  // The feedback overlay: the nitro combo message (with the stacked nitro count), its end,
  // and the shield ring (seconds, colour).
  static inline std::function<void(int)> Feedback_ShowComboNitro = [](int) {};
  static inline std::function<void()> Feedback_HideNitroCombo = [] {};
  static inline std::function<void(float, const platform::Color&)> Feedback_ShieldTimer =
      [](float, const platform::Color&) {};

  static void Reset();
};

}  // namespace game
