/*
 * Decides which road piece comes next and hands it to the game manager for placing. GetRoadPack
 * tries its sources in a fixed order, and Choose records a piece in newRoad and spawns it when
 * asked. The open set, the selected tier and AllList hold raw pointers into this object's own
 * vectors, so BuildLists has to run before a set is opened and again after the tiers are edited.
 * An online route is computed in one go by SetRandomSenario with spawning off, then replayed entry
 * by entry through senarioCounter.
 */
#include "gameplay/world/RoadPackManager.h"

#include <algorithm>

#include "foundation/data/MatchBase.h"
#include "foundation/utility/MuRandom.h"
#include "gameplay/modes/GameMultiplayerGroup.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadContentCheck.h"
#include "gameplay/world/RoadPackController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Material.h"

NL_REGISTER_COMPONENT(game::RoadPackManager, "RoadPackManager");

namespace game {

using platform::GameObject;
using platform::Prefab;

namespace {

// A random element (one draw), or none for an empty array.
Prefab Pick(const std::vector<Prefab>& pieces) {
  // An empty array returns before the draw, so it uses up no random number. Moving a draw in front
  // of this test would shift every later draw of the shared sequence.
  if (pieces.empty()) return {};
  const int n = static_cast<int>(pieces.size());
  // The clamp keeps the index inside the array whatever Range returns at its upper bound.
  const int i = std::clamp(MuRandom::Range(0, n), 0, n - 1);
  return pieces[static_cast<size_t>(i)];
}

// An array whose slots are all empty counts as having nothing, the same as an array of length
// zero.
bool HasAny(const std::vector<Prefab>& pieces) {
  return std::any_of(pieces.begin(), pieces.end(), [](const Prefab& p) { return !p.empty(); });
}

// Without a manager the difficulty is 0, which selects the first tier in OpenNewSet.
float Difficulty() {
  Manager* manager = Manager::Instance();
  return manager ? manager->gameDifficulty() : 0.f;
}

// Bound on the four-way-junction redraw in Boss matches: content whose sets hold only
// junctions would otherwise redraw for ever.
constexpr int kJunctionRedraws = 100;
// Bounds the attempts to avoid repeating a middle piece; a set with a single middle could never
// produce a different one.
constexpr int kMiddleRedraws = 10;
// The same bound for set indexes: a tier with one set has no other index to offer, so the repeat
// is accepted in the end.
constexpr int kSetRedraws = 100;

}  // namespace

// ---------------------------------------------------------------- records

Prefab RoadPackManager::RoadPackClass::Start() const {
  return Pick(start);
}
Prefab RoadPackManager::RoadPackClass::Middle() const {
  return Pick(middle);
}
Prefab RoadPackManager::RoadPackClass::End() const {
  return Pick(end);
}

// The reference points into this set, so it is valid only while the set stays where it is and its
// arrays are not edited.
const std::vector<Prefab>& RoadPackManager::RoadPackClass::GetRoadPacksByType(int type) const {
  if (type == 1) return middle;
  if (type == 2) return end;
  return start;
}

// The position of a name equals the slot index, which is why empty slots still get an entry.
// "Random" lands at index n, the value RoadPackSelector::Get treats as a random pick.
std::vector<std::string> RoadPackManager::RoadPackClass::GetNamesOfRoadPacksByType(int type) const {
  std::vector<std::string> names;
  const std::vector<Prefab>& pieces = GetRoadPacksByType(type);
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].empty()) {
      names.push_back(std::to_string(i) + "_Null");
    } else {
      const std::string& path = pieces[i].path;
      // Keeps only the part after the last slash: "A/B/Curve" becomes "Curve", and a path without
      // a slash is used whole.
      const size_t slash = path.find_last_of('/');
      names.push_back(slash == std::string::npos ? path : path.substr(slash + 1));
    }
  }
  names.emplace_back("Random");
  return names;
}

Prefab RoadPackManager::RoadPackSelector::Get() const {
  RoadPackManager* live = RoadPackManager::Instance();
  if (!live) return {};
  // The index runs over the usable sets only. With tiers of 3 and 2 usable sets, index 3 is the
  // first set of the second tier; a set left out by BuildLists shifts the indexes after it.
  std::vector<RoadPackClass*> sets = live->roadPacksEditor();
  if (roadPackIndex < 0 || roadPackIndex >= static_cast<int>(sets.size())) return {};
  const std::vector<Prefab>& pieces = sets[static_cast<size_t>(roadPackIndex)]->GetRoadPacksByType(typeIndex);
  const int n = static_cast<int>(pieces.size());
  // An index equal to n is allowed here because it asks for a random element. With 5 pieces, 0 to
  // 4 name a slot, 5 draws one, and 6 gives none.
  if (itemIndex < 0 || itemIndex > n) return {};
  if (itemIndex == n) return Pick(pieces);
  return pieces[static_cast<size_t>(itemIndex)];
}

// ---------------------------------------------------------------- lifecycle

void RoadPackManager::ResetCounters() {
  piecesSpawned = 0;
  piecesRemoved = 0;
  carsSpawned = 0;
  carsDestroyed = 0;
  overtakes = 0;
}

void RoadPackManager::Awake() {
  // Later sequencers replace earlier ones here, so code that goes through Instance() sees the one
  // that woke last.
  instance.Reset(this);
  contentErrors =
      RoadContentCheck::CheckSequencer(*this, gameObject() ? gameObject()->name : "RoadPackManager");
  // Content errors are reported but do not stop the sequencer: the lists are still built from
  // whatever is usable.
  for (const std::string& e : contentErrors) platform::Log::Error("Road content: " + e);
  BuildLists();
}

void RoadPackManager::OnDestroy() {
  // Cleared only if it still refers to this object. A sequencer that woke before this one was
  // destroyed has already taken the slot and must keep it.
  if (instance.get() == this) instance.Reset();
  if (instanceEditor.get() == this) instanceEditor.Reset();
}

// Drops every pointer into the old lists before rebuilding them, because a changed roadPackGroups
// may have moved its sets in memory. Tiers without a usable set are skipped rather than kept
// empty, so tier numbers close up: if the first of three groups has no usable set, AllList[0] is
// the second group.
void RoadPackManager::BuildLists() {
  AllList.clear();
  currentRoadPack = nullptr;
  checkPointControll = nullptr;
  ListSelectedRoads = nullptr;
  for (RoadPackGroups& group : roadPackGroups) {
    std::vector<RoadPackClass*> tier;
    for (RoadPackClass& set : group.roadPacks)
      if (HasAny(set.start)) tier.push_back(&set);
    if (!tier.empty()) AllList.push_back(std::move(tier));
  }
}

std::shared_ptr<platform::Material> RoadPackManager::SkyMaterial() {
  if (!skyResolved_) {
    // Marked before the attempt, so a sky that fails to resolve stays null and is not loaded again
    // on the next call.
    skyResolved_ = true;
    if (!backgropundSky.is_null())
      sky_ = platform::Material::FromReference(
          backgropundSky, (gameObject() ? gameObject()->name : "") + ".RoadPackManager.backgropundSky");
  }
  return sky_;
}

std::vector<RoadPackManager::RoadPackClass*> RoadPackManager::roadPacksEditor() {
  std::vector<RoadPackClass*> all;
  for (auto& tier : AllList) all.insert(all.end(), tier.begin(), tier.end());
  return all;
}

std::vector<std::string> RoadPackManager::RoadPacksName() {
  std::vector<std::string> names;
  for (RoadPackClass* set : roadPacksEditor()) names.push_back(set->name);
  return names;
}

// ---------------------------------------------------------------- choosing

void RoadPackManager::Choose(const Piece& piece, bool spawn) {
  // Recorded even when nothing is spawned, since GetRoadPack returns newRoad and SetRandomSenario
  // collects its route from that. When one step chooses two pieces, the later one remains.
  newRoad = piece;
  // A missing piece (an empty slot, or a template that is not a road piece: logged once by
  // the cache) lays nothing.
  if (!spawn || piece.empty() || !RoadTemplateCache::RoadPack(piece).valid) return;
  if (Manager* manager = Manager::Instance()) {
    manager->Spawn(piece);
  } else {
    platform::Log::Error("RoadPackManager: no game manager to place \"" + piece.path + "\"");
  }
}

bool RoadPackManager::BossMatch() const {
  const MatchBase* match = GameRaceGroup::Match();
  return match && match->type == matchType::Boss;
}

// The order of the tests is the priority of the sources. The finish waits until the open set has
// laid its end, because step 3 needs currentRoadPack to be null; until then step 5 closes the set.
RoadPackManager::Piece RoadPackManager::GetRoadPack(bool StartPack, bool spawn) {
  // The default answer is the first start piece of the first tier. It is returned without being
  // spawned when a step ends without calling Choose, for example when an open set has no end piece
  // to lay.
  newRoad = (!AllList.empty() && !AllList[0].empty() && !AllList[0][0]->start.empty())
                ? AllList[0][0]->start[0]
                : Piece{};
  // 1. The online route, computed in advance.
  if (Manager::MultiPlayerMode && spawn) return NextOnlinePiece();
  // 2. The scripted route.
  if (!RoadSenario.empty() && roadSenarioUse) {
    NextScriptedPiece(spawn);
  } else if (endGame && !currentRoadPack) {
    // 3. The finish, once no set is open.
    Choose(Pick(endPacks), spawn);
  } else if (checkPoint) {
    // 4. A check point: close the open set, then lay the check-point set.
    NextCheckPointPiece(spawn);
  } else if (currentRoadPack) {
    // 5. The open set: another middle piece, or its end.
    NextPieceOfOpenSet(spawn);
  } else {
    // 6. A new set from the tier of the current difficulty.
    OpenNewSet(StartPack, spawn);
  }
  return newRoad;
}

RoadPackManager::Piece RoadPackManager::NextOnlinePiece() {
  const int length = static_cast<int>(RoadMultiplayerSenario.size());
  if (senarioCounter >= length) return {};
  // The counter stops at the last entry: with 33 entries it stays at 32, so further calls lay the
  // finish piece again. An empty route has already returned above.
  Choose(RoadMultiplayerSenario[static_cast<size_t>(std::max(senarioCounter, 0))], true);
  senarioCounter = std::clamp(senarioCounter + 1, 0, std::max(length - 1, 0));
  return newRoad;
}

void RoadPackManager::NextScriptedPiece(bool spawn) {
  const int length = static_cast<int>(RoadSenario.size());
  // An index outside the script lays nothing this time and restarts the script at its first entry
  // on the next call.
  if (senarioCounter < 0 || senarioCounter >= length) {
    Choose({}, spawn);
    senarioCounter = 0;
    return;
  }
  Choose(RoadSenario[static_cast<size_t>(senarioCounter)].Get(), spawn);
  if (senarioCounter < length - 1) {
    ++senarioCounter;
  } else if (roadSenarioLoop) {
    // Looping goes back to entry 1, not 0, so the opening entry is laid once. Three entries run 0,
    // 1, 2, 1, 2 and so on.
    senarioCounter = 1;
  } else {
    // The last scripted entry and the finish are chosen in the same call, so one request can spawn
    // two pieces, and the finish is the one returned.
    Choose(Pick(endPacks), spawn);
    endGame = true;
  }
}

// The check-point set is spread over several calls, with checkPointControll marking it as open.
// With countOfMiddleRoad at 5 and no empty slots, the start takes one call, the middles five and
// the end one more, which also clears checkPoint so that normal sets resume.
void RoadPackManager::NextCheckPointPiece(bool spawn) {
  if (currentRoadPack) {
    // Closing the open set does not end the call: the check-point start below follows at once, so
    // its end piece and that start are both laid.
    Choose(currentRoadPack->End(), spawn);
    currentRoadPack = nullptr;
  }
  if (checkPointControll) {
    if (!checkPointControll->Middle().empty() && middleCounter < checkPointControll->countOfMiddleRoad) {
      Choose(checkPointControll->Middle(), spawn);
      ++middleCounter;
    } else {
      if (!checkPointControll->End().empty()) Choose(checkPointControll->End(), spawn);
      checkPointControll = nullptr;
      checkPoint = false;
    }
  } else {
    checkPointControll = &checkPointPacks;
    Choose(checkPointControll->Start(), spawn);
    middleCounter = 0;
  }
}

void RoadPackManager::NextPieceOfOpenSet(bool spawn) {
  // Middle() is itself a draw, and Value() is drawn only when the tests before it pass. Reordering
  // these conditions changes how many random numbers are used, and with that the rest of the
  // route.
  if (!currentRoadPack->Middle().empty() && !endGame && !checkPoint &&
      MuRandom::Value() < currentMiddleChance) {
    Piece middle = currentRoadPack->Middle();
    for (int i = 0; i < kMiddleRedraws && middle == lastMiddlePack; ++i) middle = currentRoadPack->Middle();
    if (BossMatch()) {
      // In a Boss match junctions are drawn again, but after the bound a junction is accepted
      // rather than leaving the road without a piece.
      for (int i = 0; i < kJunctionRedraws && RoadTemplateCache::RoadPack(middle).fourWayJunction; ++i)
        middle = currentRoadPack->Middle();
    }
    lastMiddlePack = middle;
    Choose(middle, spawn);
    ++middleCounter;
    // Once the set has its planned number of middles, another becomes half as likely each time.
    // With countOfMiddleRoad 5 and middleChance 1, the first five are tested against 1, the sixth
    // against 0.5 and the seventh against 0.25.
    if (middleCounter >= minMiddleCount) currentMiddleChance *= 0.5f;
    return;
  }
  // Reached when the chance fails, when no middle is drawn or when the game is ending. Clearing
  // currentRoadPack afterwards lets the next call lay the finish or open a new set.
  if (!currentRoadPack->End().empty()) Choose(currentRoadPack->End(), spawn);
  currentRoadPack = nullptr;
}

void RoadPackManager::OpenNewSet(bool StartPack, bool spawn) {
  if (AllList.empty()) {
    platform::Log::Error("RoadPackManager: no usable tier of road pieces; nothing is laid");
    newRoad = {};
    return;
  }
  const int tiers = static_cast<int>(AllList.size());
  // Each 10 points of difficulty raise the tier by one, up to the last usable tier: difficulty 37
  // gives tier 3, or tier 2 when only three tiers exist. The run's first set is taken from tier 0
  // regardless.
  const int tier = StartPack ? 0 : std::clamp(static_cast<int>(Difficulty() / 10.f), 0, tiers - 1);
  currentDifficaulty = static_cast<float>(tier);
  ListSelectedRoads = &AllList[static_cast<size_t>(tier)];
  const int sets = static_cast<int>(ListSelectedRoads->size());
  int index = MuRandom::Range(0, sets);
  // Avoids the index used last time, even if that index belonged to another tier. The clamp that
  // follows keeps the final index within the list.
  for (int i = 0; i < kSetRedraws && index == lastRoadindex; ++i) index = MuRandom::Range(0, sets);
  index = std::clamp(index, 0, sets - 1);
  currentRoadPack = (*ListSelectedRoads)[static_cast<size_t>(index)];
  Choose(currentRoadPack->Start(), spawn);
  lastRoadindex = index;
  // The chance and the counter belong to the open set, so both start afresh here; without this the
  // halved chance of the previous set would carry over.
  currentMiddleChance = middleChance;
  middleCounter = 0;
  minMiddleCount = currentRoadPack->countOfMiddleRoad;
}

// Passing true for StartPack matters only if a new set is opened; a scripted route ignores it.
void RoadPackManager::RoadFirstInit() {
  endGame = false;
  checkPoint = false;
  GetRoadPack(true, true);
}

void RoadPackManager::SetRandomSenario() {
  endGame = false;
  checkPoint = false;
  // The length grows with difficulty: at 25 it is 10 + 21 = 31, which gives 33 entries, numbered 0
  // to 32.
  const int count = std::max(0, static_cast<int>(Difficulty() / 10.f * 4.f) + 21);
  RoadMultiplayerSenario.assign(static_cast<size_t>(count) + 2, Piece{});
  RoadMultiplayerSenario[0] = (!AllList.empty() && !AllList[0].empty() && !AllList[0][0]->start.empty())
                                  ? AllList[0][0]->start[0]
                                  : Piece{};
  // Drawn with spawn false, which skips the online branch and uses the normal rules without
  // placing anything. The last two entries are drawn and then overwritten below, so those draws
  // still advance the random sequence.
  for (int i = 1; i <= count + 1; ++i)
    RoadMultiplayerSenario[static_cast<size_t>(i)] = GetRoadPack(false, false);
  // The entry before the finish closes the road: the end piece of the set still open, or the last
  // piece drawn if the set has just closed. With count 31 this is entry 31, and the finish is
  // entry 32.
  if (currentRoadPack) {
    RoadMultiplayerSenario[static_cast<size_t>(count)] =
        currentRoadPack->end.empty() ? Piece{} : currentRoadPack->end[0];
  } else {
    RoadMultiplayerSenario[static_cast<size_t>(count)] = newRoad;
  }
  RoadMultiplayerSenario[static_cast<size_t>(count) + 1] = endPacks.empty() ? Piece{} : endPacks[0];
  GetRoadPack(false, true);
}

platform::Routine RoadPackManager::IeMultiplayerGenerateRoadPack() {
  auto online = [] {
    Manager* manager = Manager::Instance();
    const GameMultiplayerGroup* race = GameMultiplayerGroup::Instance.get();
    return race && manager && manager->gameMode == Manager::GameType::Multiplayer && !race->GameEnd;
  };
  while (online()) {
    co_await platform::WaitForSecondsRealtime(1.2f);
    // Fetched again because the manager or its mode may have changed during the wait; continue
    // then lets the loop condition decide.
    Manager* manager = Manager::Instance();
    if (!manager || manager->gameMode != Manager::GameType::Multiplayer) continue;
    // Once the finish is down the route is complete: laying it again every 1.2 s for the
    // rest of the race would pile up pieces (never removed online) without end. The frame
    // loop still extends the road with finish pieces when the bike nears its end.
    const bool finishNext = senarioCounter >= static_cast<int>(RoadMultiplayerSenario.size()) - 1;
    GetRoadPack(false, true);
    if (finishNext) break;
  }
}

// The finish and check-point flags are left as they are here; RoadFirstInit and SetRandomSenario
// clear them when a run begins.
void RoadPackManager::GameOver() {
  currentRoadPack = nullptr;
  senarioCounter = 0;
  currentDifficaulty = 0.f;
}

// The menu piece is instantiated directly and not through Choose, so newRoad and the route state
// are untouched. The root is returned even when there is no piece to put in it.
GameObject* RoadPackManager::RoadMainMenuInit(platform::Transform* root) {
  GameObject* menuRoot = GameObject::Create("MenuRoadPack_Root", root);
  menuRoot->transform()->set_localPosition({0.f, 0.f, 0.f});
  menuRoot->transform()->set_localRotation(platform::Quaternion(1, 0, 0, 0));
  if (menuPacks.empty()) {
    platform::Log::Error("RoadPackManager: no menu piece to build behind the garage");
    return menuRoot;
  }
  if (GameObject* piece = platform::Resources::Instantiate(menuPacks.path, menuRoot->transform())) {
    piece->transform()->set_localPosition({0.f, 0.f, 0.f});
    piece->transform()->set_localRotation(platform::Quaternion(1, 0, 0, 0));
  }
  return menuRoot;
}

}  // namespace game
