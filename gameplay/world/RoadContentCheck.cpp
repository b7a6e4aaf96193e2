/*
 * Checks road content by reading its templates as JSON, without building any objects, and returns
 * one readable line per fault instead of stopping at the first. CheckLocations() loads each
 * sequencer and hands it to CheckSequencer(), which passes its piece lists through a Checker; that
 * runs CheckPiece() once per distinct piece. The Checker also gathers each piece's road span and
 * entry zone, so the comparison across the whole location has to come after the last piece list.
 * An empty result means that no fault was found.
 */
#include "gameplay/world/RoadContentCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "gameplay/world/RoadPackController.h"
#include "gameplay/world/RoadPackManager.h"
#include "platform/core/Resources.h"

namespace game {

using platform::json;
using platform::Prefab;
using platform::Vector3;
using Type = RoadPackController::RoadPackType;
using WidthZone = RoadContentCheck::WidthZone;

namespace {

// How far the start of a piece's width zone may lie from the piece's entry, in metres.
constexpr float kEntryTolerance = 1.f;
// Templates nested deeper than this are not searched for zones (a template that includes
// itself is refused by the loader anyway).
constexpr int kMaxZoneDepth = 16;

// What the zone search reads of an object and its components.
struct PoseProbe {
  // The defaults are the neutral pose: an object that states no scale must keep its parent's size,
  // since scales are multiplied down the tree.
  Vector3 position{0, 0, 0};
  Vector3 scale{1, 1, 1};
  template <class V>
  void Fields(V& v) {
    v("position", position);
    v("scale", scale);
  }
};
struct ZoneProbe {
  bool roadWidthChange = false;
  template <class V>
  void Fields(V& v) {
    v("roadWidthChange", roadWidthChange);
  }
};
struct BoxProbe {
  bool isTrigger = false;
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};
  template <class V>
  void Fields(V& v) {
    v("isTrigger", isTrigger);
    v("center", center);
    v("size", size);
  }
};

template <class T>
void Probe(const json& j, T& out) {
  // This context is dropped with whatever the reader noted in it. CheckPiece() keeps a context of
  // its own because it reports those lines.
  platform::FieldContext ctx;
  platform::FieldReader r(j, ctx);
  out.Fields(r);
}

// Collects the zones of an object entry (a template's tree, or a nested template with
// the pose given where it is used) whose parent sits at `origin` with `scale`.
void CollectZones(const json& node, const Vector3& origin, const Vector3& scale, int depth,
                  std::vector<WidthZone>& out) {
  // The piece's children enter at depth 1, so sixteen levels below the piece are searched; deeper
  // nodes are skipped without a fault line.
  if (depth > kMaxZoneDepth || !node.is_object()) return;
  const json* body = &node;
  PoseProbe pose;
  // For a nested template, components and children are taken from the template's JSON, and the
  // node that uses it supplies only a pose.
  if (node.contains("$res") && node["$res"].is_string()) {
    body = platform::Resources::LoadJson(node["$res"].get<std::string>());
    if (!body || !body->is_object()) return;
    Probe(*body, pose);
    // Where the template is used, its pose may be given again.
    PoseProbe used = pose;
    // Reading over a copy of the template's pose lets a node that gives only a position keep the
    // template's scale.
    Probe(node, used);
    pose = used;
  } else {
    Probe(node, pose);
  }
  // Works per axis, in the piece's metres. A parent at z 10 with scale 2 and a child at z -3 with
  // scale 0.5 put the child at 10 + 2 * -3 = 4 with scale 1. Only position and scale take part, so
  // the boxes are axis-aligned.
  const Vector3 at = origin + scale * pose.position;
  const Vector3 s = scale * pose.scale;

  // The flag and the boxes are gathered first and joined after the loop, because a BoxCollider may
  // be listed before the TriggerController that makes it a zone.
  bool zone = false;
  std::vector<BoxProbe> boxes;
  if (auto it = body->find("components"); it != body->end() && it->is_array()) {
    for (const json& c : *it) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
      const std::string type = c["type"].get<std::string>();
      if (type == "TriggerController") {
        ZoneProbe z;
        Probe(c, z);
        zone = zone || z.roadWidthChange;
      } else if (type == "BoxCollider") {
        BoxProbe b;
        Probe(c, b);
        if (b.isTrigger) boxes.push_back(b);
      }
    }
  }
  if (zone) {
    for (const BoxProbe& b : boxes) {
      const Vector3 centre = at + s * b.center;
      // The absolute value keeps min below max under a mirrored scale: scale -1 and size 12 still
      // give a half width of 6.
      const Vector3 half(std::abs(s.x * b.size.x) * 0.5f, std::abs(s.y * b.size.y) * 0.5f,
                         std::abs(s.z * b.size.z) * 0.5f);
      WidthZone w;
      w.min = centre - half;
      w.max = centre + half;
      // Measures the box's own shift along the road after scaling, with a centimetre of slack for
      // rounding.
      w.offCentre = std::abs(s.z * b.center.z) > 0.01f;
      out.push_back(w);
    }
  }
  if (auto it = body->find("children"); it != body->end() && it->is_array())
    for (const json& child : *it) CollectZones(child, at, s, depth + 1, out);
}

// The lateral extent of a piece's road, in its own metres.
struct RoadSpan {
  float left = 0.f, right = 0.f;
};

// The road need not be centred on the piece: offset 2 and width 10 give -3..7.
RoadSpan SpanOf(const RoadPackTemplateInfo& info) {
  return {info.offset - info.width * 0.5f, info.offset + info.width * 0.5f};
}

std::string Metres(float v) {
  char buf[32];
  // snprintf cuts off a number too long for the buffer instead of writing past it, so a wild value
  // in the content still yields a message.
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}

// The zone that starts at the piece's entry, or null.
const WidthZone* EntryZone(const std::vector<WidthZone>& zones, const RoadPackTemplateInfo& info) {
  // A piece's origin is its middle, so a length of 100 puts the entry at -50 and accepts a zone
  // that starts between -51 and -49. The first match in tree order wins, and zones without depth
  // are passed over. The returned pointer points into `zones`, so the caller must keep that vector
  // alive.
  const float entry = -info.length * 0.5f;
  for (const WidthZone& z : zones)
    if (std::abs(z.min.z - entry) <= kEntryTolerance && z.max.z > z.min.z) return &z;
  return nullptr;
}

// Faults of a piece's width zones: one at its entry, over its whole road and the surface
// the bike rides on, inside the piece and centred on its object.
void CheckZones(std::vector<std::string>& errors, const Prefab& piece, const RoadPackTemplateInfo& info) {
  const std::string at = "\"" + piece.path + "\"";
  const std::vector<WidthZone> zones = RoadContentCheck::WidthZones(piece);
  const WidthZone* z = EntryZone(zones, info);
  if (!z) {
    errors.push_back(at + ": no road-width zone at its entry (z " + Metres(-info.length * 0.5f) +
                     "); the bike would keep the side limits of the piece before it");
    // The checks below all measure the entry zone, so without one there is nothing more to
    // compare.
    return;
  }
  const RoadSpan road = SpanOf(info);
  if (z->min.x > road.left || z->max.x < road.right)
    errors.push_back(at + ": its road-width zone spans x " + Metres(z->min.x) + ".." + Metres(z->max.x) +
                     ", less than its road " + Metres(road.left) + ".." + Metres(road.right));
  // The zone must span from the road surface to at least a metre above it: with a surface at 0.5
  // it has to cover 0.5..1.5.
  if (z->min.y > info.heightFromFloor || z->max.y < info.heightFromFloor + 1.f)
    errors.push_back(at + ": its road-width zone does not reach the road surface");
  if (z->max.z > info.length * 0.5f) errors.push_back(at + ": its road-width zone runs past the piece's end");
  if (z->offCentre)
    errors.push_back(at + ": its road-width zone's box is shifted along the road from its object");
}

const char* TypeName(Type t) {
  switch (t) {
    case Type::Start:
      return "Start";
    case Type::Middle:
      return "Middle";
    case Type::End:
      return "End";
  }
  // Gives a value that no case names something printable for the fault line.
  return "?";
}

// A list made up only of empty slots counts as having no piece, just like an empty list.
bool HasAny(const std::vector<Prefab>& pieces) {
  for (const Prefab& p : pieces)
    if (!p.empty()) return true;
  return false;
}

struct Checker {
  std::vector<std::string> errors;
  std::set<std::string> checkedPieces;
  // Per checked piece: its road, and its entry zone when it has one.
  struct Laid {
    RoadSpan road;
    bool hasZone = false;
    WidthZone zone;
  };
  std::map<std::string, Laid> laid;

  // Each listed piece exists, is a road piece, and (when `expected` is given) has the type
  // of its slot; each new piece template is checked once.
  void Pieces(const std::vector<Prefab>& pieces, const std::string& where, const Type* expected) {
    for (size_t i = 0; i < pieces.size(); ++i) {
      const Prefab& p = pieces[i];
      const std::string at = where + "[" + std::to_string(i) + "]";
      if (p.empty()) continue;  // an empty slot lays nothing; the set must hold others
      const RoadPackTemplateInfo& info = RoadTemplateCache::RoadPack(p);
      if (!info.valid) {
        errors.push_back(at + ": \"" + p.path + "\" is not a road piece template");
        continue;
      }
      // Reported for each slot, since it depends on where the piece is listed, and the piece is
      // still checked further. A null `expected` accepts a piece of any type, as for the finish
      // and menu lists.
      if (expected && info.type != *expected)
        errors.push_back(at + ": \"" + p.path + "\" is of type " + TypeName(info.type) + " in a " +
                         TypeName(*expected) + " slot");
      // insert() reports true only for a path not seen before, so a piece shared by ten sets has
      // its own faults listed once.
      if (checkedPieces.insert(p.path).second) {
        for (const std::string& e : RoadContentCheck::CheckPiece(p)) errors.push_back(e);
        Laid l;
        l.road = SpanOf(info);
        const std::vector<WidthZone> zones = RoadContentCheck::WidthZones(p);
        if (const WidthZone* z = EntryZone(zones, info)) {
          l.hasZone = true;
          // Copied by value because the pointer refers to the local `zones`, which ends with this
          // block.
          l.zone = *z;
        }
        laid[p.path] = l;
      }
    }
  }

  // The bike may come onto a piece from any other piece of the location, so each entry
  // zone must reach across the widest road of the location, not only its own.
  void ZonesCoverEveryRoad() {
    if (laid.empty()) return;
    // Starts from a real road rather than 0..0, which would wrongly stretch the span to the centre
    // line when the roads all lie to one side.
    RoadSpan all{laid.begin()->second.road};
    for (const auto& [path, l] : laid) {
      all.left = std::min(all.left, l.road.left);
      all.right = std::max(all.right, l.road.right);
    }
    for (const auto& [path, l] : laid) {
      // CheckPiece() has already reported the missing zone.
      if (!l.hasZone) continue;
      // Roads of -3..7 and -6..6 make a location span of -6..7. A zone of -4..8 covers the first
      // road but starts right of -6, so it is reported here although CheckZones() accepted it.
      if (l.zone.min.x > all.left || l.zone.max.x < all.right)
        errors.push_back("\"" + path + "\": its road-width zone spans x " + Metres(l.zone.min.x) + ".." +
                         Metres(l.zone.max.x) + " but the location's roads reach " + Metres(all.left) + ".." +
                         Metres(all.right) + "; a bike coming from a wider piece would miss it");
    }
  }

  // Only the start list has to hold a piece; empty middle and end lists pass. Each fault is added
  // without ending the check, so the lists are examined even when the start is missing.
  void Set(const RoadPackManager::RoadPackClass& set, const std::string& where) {
    if (!HasAny(set.start)) errors.push_back(where + " '" + set.name + "': no start piece");
    if (set.countOfMiddleRoad < 0)
      errors.push_back(where + " '" + set.name + "': negative countOfMiddleRoad");
    const Type start = Type::Start, middle = Type::Middle, end = Type::End;
    Pieces(set.start, where + ".start", &start);
    Pieces(set.middle, where + ".middle", &middle);
    Pieces(set.end, where + ".end", &end);
  }
};

// `vehicle` selects which cached description is read: obstacle templates are also checked for
// length and speed, pickups for weight alone. An invalid template gets a single line, as its
// numbers would mean nothing.
void CheckTemplates(std::vector<std::string>& errors, const std::vector<Prefab>& templates,
                    const std::string& where, bool vehicle) {
  for (size_t i = 0; i < templates.size(); ++i) {
    const Prefab& t = templates[i];
    const std::string at = where + "[" + std::to_string(i) + "]";
    if (t.empty()) continue;
    if (vehicle) {
      const ObstacleTemplateInfo& info = RoadTemplateCache::Obstacle(t);
      if (!info.valid) {
        errors.push_back(at + ": \"" + t.path + "\" has no ObstacleProperty");
      } else {
        if (info.weight < 0) errors.push_back(at + ": \"" + t.path + "\" has a negative weight");
        if (info.lenght <= 0) errors.push_back(at + ": \"" + t.path + "\" has no length");
        // Equal ends and a range of 0..0 pass, the latter being a static obstacle. A range of 5..3
        // is refused, and a negative upper end is caught by one of the two tests.
        if (info.moveSpeed.x < 0.f || info.moveSpeed.y < info.moveSpeed.x)
          errors.push_back(at + ": \"" + t.path + "\" has a bad speed range");
      }
    } else {
      const PickupTemplateInfo& info = RoadTemplateCache::Pickup(t);
      if (!info.valid) {
        errors.push_back(at + ": \"" + t.path + "\" has no TriggerController");
      } else if (info.weight < 0) {
        errors.push_back(at + ": \"" + t.path + "\" has a negative weight");
      }
    }
  }
}

}  // namespace

std::vector<std::string> RoadContentCheck::CheckSequencer(const RoadPackManager& s,
                                                          const std::string& where) {
  Checker c;
  if (s.roadPackGroups.empty()) c.errors.push_back(where + ": no difficulty tier");
  // Counts the sets of all tiers in order, because a scenario entry names its set by one index
  // running across the tiers.
  size_t flattened = 0;
  for (size_t t = 0; t < s.roadPackGroups.size(); ++t) {
    const auto& group = s.roadPackGroups[t];
    const std::string tierWhere = where + ".roadPackGroups[" + std::to_string(t) + "]";
    if (group.roadPacks.empty()) c.errors.push_back(tierWhere + " '" + group.name + "': empty tier");
    for (size_t i = 0; i < group.roadPacks.size(); ++i)
      c.Set(group.roadPacks[i], tierWhere + ".roadPacks[" + std::to_string(i) + "]");
    flattened += group.roadPacks.size();
  }
  c.Set(s.checkPointPacks, where + ".checkPointPacks");
  if (!HasAny(s.endPacks)) c.errors.push_back(where + ": no finish piece (endPacks)");
  c.Pieces(s.endPacks, where + ".endPacks", nullptr);
  if (s.menuPacks.empty()) {
    c.errors.push_back(where + ": no menu piece (menuPacks)");
  } else {
    // The single menu prefab is wrapped in a list to reuse Pieces(), so its fault lines read
    // menuPacks[0].
    c.Pieces({s.menuPacks}, where + ".menuPacks", nullptr);
  }
  if (s.middleChance < 0.f || s.middleChance > 1.f) c.errors.push_back(where + ": middleChance outside 0..1");
  c.ZonesCoverEveryRoad();

  for (size_t i = 0; i < s.RoadSenario.size(); ++i) {
    const auto& e = s.RoadSenario[i];
    const std::string at = where + ".RoadSenario[" + std::to_string(i) + "]";
    // The sign is tested first, so a negative index never reaches the unsigned cast, where it
    // would turn into a huge number.
    if (e.roadPackIndex < 0 || static_cast<size_t>(e.roadPackIndex) >= flattened) {
      // The signed cast makes a sequencer without sets print 0..-1; subtracting 1 from an unsigned
      // zero would print an enormous bound.
      c.errors.push_back(at + ": roadPackIndex " + std::to_string(e.roadPackIndex) + " outside 0.." +
                         std::to_string(static_cast<long>(flattened) - 1));
      continue;
    }
    // Find the set by its flattened index.
    const RoadPackManager::RoadPackClass* set = nullptr;
    // With tiers of 3 and 2 sets, index 4 is past the first tier, becomes 4 - 3 = 1 and picks the
    // second set of the second tier.
    size_t k = static_cast<size_t>(e.roadPackIndex);
    for (const auto& group : s.roadPackGroups) {
      if (k < group.roadPacks.size()) {
        set = &group.roadPacks[k];
        break;
      }
      k -= group.roadPacks.size();
    }
    if (!set) continue;
    const int n = static_cast<int>(set->GetRoadPacksByType(e.typeIndex).size());
    // The upper bound is inclusive: a list of 3 pieces accepts 0..3. Empty slots count toward the
    // size.
    if (e.itemIndex < 0 || e.itemIndex > n)
      c.errors.push_back(at + ": itemIndex " + std::to_string(e.itemIndex) + " outside 0.." +
                         std::to_string(n));
  }
  return c.errors;
}

std::vector<std::string> RoadContentCheck::CheckPiece(const Prefab& piece) {
  std::vector<std::string> errors;
  const RoadPackTemplateInfo& info = RoadTemplateCache::RoadPack(piece);
  if (!info.valid) {
    errors.push_back("\"" + piece.path + "\": not a road piece template");
    return errors;
  }
  // Serves only as a target for the field reader, so that the numbers are judged as the component
  // itself would read them.
  RoadPackController probe;
  if (const json* comp = platform::Resources::FindComponentJson(piece.path, "RoadPackController")) {
    platform::FieldContext ctx;
    ctx.file = piece.path;
    ctx.component = "RoadPackController";
    platform::FieldReader reader(*comp, ctx);
    probe.Fields(reader);
    // This replaces the whole list, so it has to stay ahead of the first push_back that follows.
    errors = std::move(ctx.lines);  // numbers out of range, named by field
  }
  const std::string at = "\"" + piece.path + "\"";
  if (probe.length <= 0.f) errors.push_back(at + ": no length");
  if (probe.width <= 0.f) errors.push_back(at + ": no width");
  if (probe.boundryMin < 0.f || probe.boundryMax < 0.f) errors.push_back(at + ": negative boundary");
  CheckTemplates(errors, probe.obstacleTemplates, at + ".obstacleTemplates", true);
  CheckTemplates(errors, probe.powerUpPrefbas, at + ".powerUpPrefbas", false);
  CheckTemplates(errors, probe.fuelPrefbas, at + ".fuelPrefbas", false);
  CheckTemplates(errors, probe.coinGemTemplates, at + ".coinGemTemplates", false);
  CheckZones(errors, piece, info);
  return errors;
}

// The zones come back in the piece's own metres, in tree order. An empty path or unreadable
// template gives an empty list, which CheckZones() then reports as a missing entry zone.
// Components on the root itself are not searched, only those of its descendants.
std::vector<WidthZone> RoadContentCheck::WidthZones(const Prefab& piece) {
  std::vector<WidthZone> zones;
  const json* root = piece.empty() ? nullptr : platform::Resources::LoadJson(piece.path);
  if (!root || !root->is_object()) return zones;
  // The piece's own pose is where it is laid; its children are in its own metres.
  if (auto it = root->find("children"); it != root->end() && it->is_array())
    for (const json& child : *it) CollectZones(child, Vector3(0, 0, 0), Vector3(1, 1, 1), 1, zones);
  return zones;
}

std::vector<std::string> RoadContentCheck::CheckLocations(const std::vector<Prefab>& locations) {
  std::vector<std::string> errors;
  // A wrong count adds a line but does not stop the check; the locations that are present are
  // still examined.
  if (locations.size() != 4)
    errors.push_back("roadPackes: " + std::to_string(locations.size()) + " locations instead of 4");
  for (size_t i = 0; i < locations.size(); ++i) {
    const Prefab& loc = locations[i];
    const std::string at = "roadPackes[" + std::to_string(i) + "]";
    if (loc.empty() || !platform::Resources::Exists(loc.path) ||
        !platform::Resources::FindComponentJson(loc.path, "RoadPackManager")) {
      errors.push_back(at + ": \"" + loc.path + "\" is not a road sequencer template");
      continue;
    }
    // A new probe for each location keeps values from the previous sequencer from leaking into
    // this one.
    RoadPackManager probe;
    platform::Resources::ReadFields(loc.path, "RoadPackManager", probe);
    // Each call has its own Checker, so a piece used by two locations is checked and reported for
    // both. The location's path serves as the prefix, which tells the sequencers apart in the
    // combined list.
    for (const std::string& e : CheckSequencer(probe, loc.path)) errors.push_back(e);
  }
  return errors;
}

}  // namespace game
