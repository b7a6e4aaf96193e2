#pragma once
// The content check of the road: what a location's sequencer and its piece templates must
// hold for the sequencer to work. Each fault is one line naming the place. The sequencer
// runs the check when it wakes (and logs the faults, leaving out empty tiers and sets
// without a start); the content test runs it over every shipped location.
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace game {

class RoadPackManager;

class RoadContentCheck {
 public:
  // Empty tiers, sets without a start piece, a check-point set without a start, no finish
  // piece, no menu piece, piece templates that are missing or not road pieces, pieces in
  // the wrong slot for their type, and scripted-route entries whose indices are out of
  // range (negative ones too). `where` names the sequencer in the lines.
  static std::vector<std::string> CheckSequencer(const RoadPackManager& sequencer, const std::string& where);
  // One piece template: a road piece with a length and a width, whose obstacle, power-up,
  // fuel and coin templates exist and carry a vehicle or a trigger, and which carries a
  // road-width zone at its entry over its whole road. The bike's side limits change only
  // in such zones, so a piece without one would keep the limits of the piece before it.
  static std::vector<std::string> CheckPiece(const platform::Prefab& piece);

  // A road-width zone (a roadWidthChange TriggerController with a trigger box) of a piece
  // template, as a box in the piece's own metres. `offCentre`: the box is shifted along
  // the road from its object, so the width blend (which runs from the object's position)
  // would not match the box.
  struct WidthZone {
    platform::Vector3 min{0, 0, 0}, max{0, 0, 0};
    bool offCentre = false;
  };
  static std::vector<WidthZone> WidthZones(const platform::Prefab& piece);
  // The location selector's list: one sequencer template per location (4), each checked
  // with its pieces.
  static std::vector<std::string> CheckLocations(const std::vector<platform::Prefab>& locations);
};

}  // namespace game
