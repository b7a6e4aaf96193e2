// The shared seed makes every peer build the same online race: road pieces, traffic and
// meteor tables agree frame by frame for 10,000 frames.
#include <vector>

#include "../match/MatchFixture.h"
#include "foundation/utility/MuRandom.h"
#include "gameplay/hazards/MeteoriteManager.h"
#include "gameplay/run/HeadlessRun.h"

namespace game::fixture {
namespace {

class SharedRoadTest : public MatchFixture {
 protected:
  // One peer's online race from `seed`, its state hash after every frame. Each peer's own
  // generator stream differs (as two devices' would); only the shared seed is the same.
  std::vector<uint64_t> Peer(int32_t seed, int ownStream, int frames) {
    Start();
    platform::SeedRun(ownStream);
    InstallStateHash();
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
    std::vector<uint64_t> hashes;
    hashes.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
      engine->RunFrames(1);
      hashes.push_back(StateHash());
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
  int64_t spawned = 0, cars = 0;
  std::vector<float> meteorTable;
};

TEST_F(SharedRoadTest, TwoPeersWithOneSeedBuildTheSameRoadTrafficAndMeteorsEveryFrame) {
  const auto a = Peer(777, 1, 10000);
  const int64_t piecesA = spawned, carsA = cars;
  const std::vector<float> meteorsA = meteorTable;
  const auto b = Peer(777, 2, 10000);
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
