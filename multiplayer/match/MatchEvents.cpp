/*
 * Checks event names by their form and number, and cuts a message into name and payload without
 * copying text.
 */
#include "multiplayer/match/MatchEvents.h"

namespace game::MultiPlayer {

bool EventsKey::IsKnown(std::string_view n) {
  if (n.size() != 3 || n[0] != 'e' || n[1] < '0' || n[1] > '2' || n[2] < '0' || n[2] > '9') return false;
  int v = (n[1] - '0') * 10 + (n[2] - '0');
  // The character tests admit 0 to 29, so only "e00" fails here.
  return v >= 1 && v <= 29;
}

bool SplitMessage(std::string_view message, std::string_view& eventName, std::string_view& payload) {
  size_t colon = message.find(':');
  if (colon == std::string_view::npos) return false;
  std::string_view name = message.substr(0, colon);
  if (!EventsKey::IsKnown(name)) return false;
  // Written only after both checks, so a refused message leaves the outputs untouched; both views
  // point into the caller's text, which must outlive them.
  eventName = name;
  payload = message.substr(colon + 1);
  return true;
}

}  // namespace game::MultiPlayer
