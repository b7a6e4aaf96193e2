// The shared seed makes every peer build the same online race: road pieces, traffic and
// meteor tables agree frame by frame for 10,000 frames. Each peer is a process of its own
// (as two devices are) that joins its match server from the menu; the two servers draw the
// same match (seed and location) from the same generator state, so each peer's seed comes
// from a real match start.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "SharedRoadFixture.h"
#include "foundation/utility/MuRandom.h"
#include "gameplay/hazards/MeteoriteManager.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/world/ObstacleProperty.h"
#include "gameplay/world/RoadPackController.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "support/TempDir.h"

namespace game::fixture {
namespace {

constexpr int kFrames = 10000;

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

struct PeerRun {
  Map map;
  std::vector<uint64_t> hashes;  // after every frame of the race
  int64_t pieces = 0, cars = 0;
  int32_t draws = 0;    // MuRandom's counter at the end: every shared draw moves it
  bool racing = false;  // the race still ran at the last frame
};

// What the peers must agree on: the shared generator's position, every live piece (template,
// kind, place), the traffic in creation order (template, mirror flip, paint) and the
// meteor tables; lane changes and effects are each device's own.
uint64_t SharedState(const Manager& manager, const MeteoriteManager& meteors) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  auto text = [&mix](const std::string& t) {
    for (unsigned char c : t) mix(c);
    mix(0xFF);
  };
  mix(static_cast<uint32_t>(MuRandom::randomSeed));
  for (const auto& ref : manager.listOfRoadpack) {
    RoadPackController* piece = ref.get();
    if (!piece || piece->destroyRequested()) continue;
    text(piece->gameObject()->name);
    mix(static_cast<uint64_t>(piece->type));
    mix(static_cast<uint64_t>(std::llround(piece->transform()->localPosition().z * 1000.f)));
  }
  for (const auto& ref : manager.CarsObstacles) {
    platform::GameObject* car = ref.get();
    if (!car || car->destroyRequested()) continue;
    text(car->name);
    mix(car->transform()->localScale().x < 0.f);
    // The paint is shared; the running speed is redrawn by each device when the car starts.
    if (const ObstacleProperty* o = car->GetComponent<ObstacleProperty>())
      if (!o->mainColor.empty())
        if (platform::MeshRenderer* body = o->mainColor.front().get()) {
          const platform::Color paint = body->material()->GetColor("_Color");
          mix(Bits(paint.r));
          mix(Bits(paint.g));
          mix(Bits(paint.b));
        }
  }
  for (float v : meteors.randomAreaDistance) mix(Bits(v));
  for (float v : meteors.randomAreaWidth) mix(Bits(v));
  for (float v : meteors.randomTime) mix(Bits(v));
  for (int32_t k : meteors.randomMeteroid) mix(static_cast<uint32_t>(k));
  return h;
}

PeerRun Race(const matchserver::MatchServerOptions& o, uint64_t ownStream, int frames) {
  PeerRun run;
  OnlinePeer peer;
  peer.StartRace(o, ownStream);
  if (::testing::Test::HasFatalFailure()) return run;
  run.map = UDPServerController::MapData;
  EXPECT_EQ(peer.manager->gameMode, Manager::GameType::Multiplayer);
  // The bike holds its speed and lane, the same on every device; its own contacts and
  // effects are not what the peers compare. At the first motorbike's top speed the race is
  // still on at the last frame, every piece of the route laid.
  PlayerManager* bike = peer.manager->player.get();
  EXPECT_NE(bike, nullptr);
  if (!bike) return run;
  for (auto& c : bike->gameObject()->components())
    if (auto* b = dynamic_cast<platform::Behaviour*>(c.get())) b->set_enabled(false);
  bike->gameSpeed = bike->playerMaxSpeed = 60.f;
  bike->GhostMode = true;  // through the traffic: a crash would end the race early
  // The race's meteor shower: its tables come from the shared generator at its start.
  auto* meteors = platform::GameObject::Create("Meteors")->AddComponent<MeteoriteManager>();
  meteors->meteroid = {platform::Prefab{"Hazards/Meteor"}};
  meteors->spawn = false;
  run.hashes.reserve(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    peer.engine->RunFrames(1);
    run.hashes.push_back(SharedState(*peer.manager, *meteors));
  }
  run.pieces = RoadPackManager::piecesSpawned;
  run.cars = RoadPackManager::carsSpawned;
  run.draws = MuRandom::randomSeed;
  run.racing = peer.manager->gameStart && !peer.manager->finishedGame;
  return run;
}

// The run of a peer in a child process, handed back through a file.
bool Write(const PeerRun& r, bool failed, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const int32_t head[] = {
      r.map.LocationIndex, r.map.MultiplayerSeed, r.map.Difficulty, r.map.Reward, r.draws, r.racing, failed};
  const int64_t counts[] = {r.pieces, r.cars, static_cast<int64_t>(r.hashes.size())};
  bool ok = std::fwrite(head, sizeof head, 1, f) == 1 && std::fwrite(counts, sizeof counts, 1, f) == 1 &&
            (r.hashes.empty() ||
             std::fwrite(r.hashes.data(), sizeof(uint64_t), r.hashes.size(), f) == r.hashes.size());
  return std::fclose(f) == 0 && ok;
}

bool Read(const std::string& path, PeerRun& r, bool& failed) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  int32_t head[7];
  int64_t counts[3];
  bool ok = std::fread(head, sizeof head, 1, f) == 1 && std::fread(counts, sizeof counts, 1, f) == 1 &&
            counts[2] >= 0 && counts[2] <= 1000000;
  if (ok) {
    r.map = Map{head[0], head[1], head[2], head[3]};
    r.draws = head[4];
    r.racing = head[5] != 0;
    failed = head[6] != 0;
    r.pieces = counts[0];
    r.cars = counts[1];
    r.hashes.resize(static_cast<size_t>(counts[2]));
    ok = r.hashes.empty() ||
         std::fread(r.hashes.data(), sizeof(uint64_t), r.hashes.size(), f) == r.hashes.size();
  }
  std::fclose(f);
  return ok;
}

// Starts a peer's race in a child process; its run goes to `path`.
pid_t RaceInChild(const matchserver::MatchServerOptions& o, uint64_t ownStream, int frames,
                  const std::string& path) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const PeerRun run = Race(o, ownStream, frames);
  const bool failed = ::testing::Test::HasFailure();
  std::fflush(nullptr);
  _exit(Write(run, failed, path) ? 0 : 3);
}

size_t FirstDifference(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) return i;
  return a.size() == b.size() ? a.size() : std::min(a.size(), b.size());
}

TEST(SharedRoadTest, TwoPeersOfOneMatchBuildTheSameRoadTrafficAndMeteorsForTenThousandFrames) {
  matchserver::MatchServerOptions o;
  o.rngSeed = 2024;  // each server draws the match (seed, location) itself, both alike
  testsupport::TempDir dir;
  const std::string other = dir.path() + "/peer2.bin";
  const pid_t child = RaceInChild(o, 2, kFrames, other);
  ASSERT_GT(child, 0);
  const PeerRun a = Race(o, 1, kFrames);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second peer's process failed";
  PeerRun b;
  bool bFailed = true;
  ASSERT_TRUE(Read(other, b, bFailed));
  EXPECT_FALSE(bFailed) << "the second peer's race failed (see its log above)";
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  EXPECT_NE(a.map.MultiplayerSeed, 0);
  EXPECT_EQ(a.map, b.map);
  ASSERT_EQ(a.hashes.size(), static_cast<size_t>(kFrames));
  ASSERT_EQ(b.hashes.size(), static_cast<size_t>(kFrames));
  const size_t diff = FirstDifference(a.hashes, b.hashes);
  EXPECT_EQ(diff, a.hashes.size()) << "the peers differ from frame " << diff;
  EXPECT_EQ(a.pieces, b.pieces);
  EXPECT_EQ(a.cars, b.cars);
  EXPECT_EQ(a.draws, b.draws);
  // The whole route was laid, finish included, the traffic kept coming, and the race was
  // still on at the last frame.
  EXPECT_TRUE(a.racing && b.racing);
  EXPECT_GT(a.pieces, 25);
  EXPECT_GT(a.cars, 20);

  // Another seed builds another race from its first pieces on.
  o.seed = a.map.MultiplayerSeed + 1;
  o.location = a.map.LocationIndex;
  const PeerRun c = Race(o, 1, 600);
  ASSERT_EQ(c.hashes.size(), 600u);
  EXPECT_NE(c.hashes.back(), a.hashes[599]) << "another seed builds another race";
}

}  // namespace
}  // namespace game::fixture
