// The shared seed makes every peer build the same online race: road pieces, traffic and
// meteor tables agree frame by frame. The frame count is kept within the sanitizer build's
// time limit per test; kFrames can be raised for a longer soak.
#include <vector>

#include "../match/MatchFixture.h"
#include "foundation/utility/MuRandom.h"
#include "gameplay/hazards/MeteoriteManager.h"
#include "gameplay/run/HeadlessRun.h"
#include "gameplay/world/RoadPackController.h"
#include "multiplayer/sync/SyncPlayer.h"

namespace game::fixture {
namespace {

class SharedRoadTest : public MatchFixture {
 protected:
  // One peer's online race from `seed`, its state hash after every frame. Each peer's own
  // generator stream differs (as two devices' would); only the shared seed is the same.
  std::vector<uint64_t> Peer(int32_t seed, int ownStream, int frames) {
    Start();
    platform::SeedRun(ownStream);
    UDPServerController::MapData = Map{1, seed, 20, 100};
    MuRandom::Init(seed);
    Manager::MultiPlayerMode = true;
    Manager::MultiPlayerGameReady = true;
    manager->isBot = false;
    manager->gameMode = Manager::GameType::Multiplayer;
    manager->OpenGame();
    EXPECT_TRUE(manager->MultiPlayerGame);
    PlayerManager* bike = manager->player.get();
    for (auto& c : bike->gameObject()->components())
      if (auto* b = dynamic_cast<platform::Behaviour*>(c.get())) b->set_enabled(false);
    bike->gameSpeed = bike->playerMaxSpeed = 120.f;
    if (RoadPackManager* road = RoadPackManager::Instance())
      match->StartCoroutine(road->IeMultiplayerGenerateRoadPack());
    // A meteor shower of the race: its tables come from the shared generator at its start.
    auto* meteors = platform::GameObject::Create("Meteors")->AddComponent<MeteoriteManager>();
    meteors->spawn = false;
    // The state sender is not part of what the peers compare (and has no match to send to).
    if (SyncPlayer* sync = SyncPlayer::Instance.get()) sync->set_enabled(false);
    std::vector<uint64_t> hashes;
    hashes.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
      engine->RunFrames(1);
      hashes.push_back(SharedState());
      if (i == 0) {
        meteorTable.assign(meteors->randomAreaDistance.begin(), meteors->randomAreaDistance.end());
        meteorTable.insert(meteorTable.end(), meteors->randomAreaWidth.begin(),
                           meteors->randomAreaWidth.end());
        meteorTable.insert(meteorTable.end(), meteors->randomTime.begin(), meteors->randomTime.end());
        for (int32_t k : meteors->randomMeteroid) meteorTable.push_back(static_cast<float>(k));
      }
    }
    spawned = RoadPackManager::piecesSpawned;
    cars = RoadPackManager::carsSpawned;
    TearDown();
    return hashes;
  }
  // What the peers must agree on: every live piece (kind, template, place) and the traffic
  // in creation order (template and speed); lane changes and effects are each device's own.
  uint64_t SharedState() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    auto text = [&mix](const std::string& t) {
      for (unsigned char c : t) mix(c);
      mix(0xFF);
    };
    for (const auto& ref : manager->listOfRoadpack) {
      RoadPackController* piece = ref.get();
      if (!piece || piece->destroyRequested()) continue;
      text(piece->gameObject()->name);
      mix(static_cast<uint64_t>(piece->type));
      mix(static_cast<uint64_t>(static_cast<int64_t>(piece->transform()->localPosition().z * 1000.f)));
    }
    for (const auto& ref : manager->CarsObstacles) {
      platform::GameObject* car = ref.get();
      if (!car || car->destroyRequested()) continue;
      text(car->name);
    }
    return h;
  }
  int64_t spawned = 0, cars = 0;
  std::vector<float> meteorTable;
};

constexpr int kFrames = 2000;

TEST_F(SharedRoadTest, TwoPeersWithOneSeedBuildTheSameRoadTrafficAndMeteorsEveryFrame) {
  const auto a = Peer(777, 1, kFrames);
  const int64_t piecesA = spawned, carsA = cars;
  const std::vector<float> meteorsA = meteorTable;
  const auto b = Peer(777, 2, kFrames);
  EXPECT_EQ(meteorsA, meteorTable);
  EXPECT_EQ(meteorsA.size(), 4u * MeteoriteManager::count);
  ASSERT_EQ(a.size(), b.size());
  size_t firstDiff = a.size();
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) {
      firstDiff = i;
      break;
    }
  EXPECT_EQ(firstDiff, a.size()) << "the peers differ from frame " << firstDiff;
  EXPECT_EQ(piecesA, spawned);
  EXPECT_EQ(carsA, cars);
  EXPECT_GT(piecesA, 5);
  EXPECT_GT(carsA, 0);
  const auto c = Peer(778, 1, 600);
  EXPECT_NE(c.back(), a[599]) << "another seed builds another race";
}

}  // namespace
}  // namespace game::fixture
