// A ridden time trial on the shipped content (boot scene, game scene, the real bike under a
// scripted throttle and steer) run twice in one process from the same seed: the state hash
// agrees frame by frame, and the runner's run ends on the frame that credits it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/utility/GameHooks.h"
#include "foundation/utility/TimeManager.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/HeadlessRun.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadPackManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/StandardSystems.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/SeededLaunch.h"

namespace game {
namespace {

struct RunRecord {
  std::vector<uint64_t> hashes;  // after each frame
  int overAtFrame = -1;          // the frame after which the runner had nothing more to step
  bool died = false;
  HeadlessRunState state = HeadlessRunState::None;
};

// One launch of the headless time trial at location 1 from `seed`, on a fresh data folder,
// for at most `maxFrames` frames.
RunRecord RideOnce(int seed, int maxFrames) {
  RunRecord rec;
  testsupport::SeededLaunch launch(seed);
  {
    platform::Engine engine(NL_RESOURCES_DIR);
    platform::StandardSystems sys = platform::AddStandardSystems(engine);
    // Throttle held from the first frame; a short steer left, then right, every 70 frames.
    auto* script = sys.input->AddSource<platform::ScriptedInput>();
    script->KeyDown(1, platform::KeyCode::UpArrow);
    for (int f = 60, i = 0; f < maxFrames; f += 70, ++i) {
      const platform::KeyCode key = i % 2 ? platform::KeyCode::RightArrow : platform::KeyCode::LeftArrow;
      script->KeyDown(f, key).KeyUp(f + 20, key);
    }
    EXPECT_TRUE(engine.scenes().LoadBuildList());
    EXPECT_TRUE(engine.scenes().LoadScene(0));
    InstallStateHash();
    HeadlessRunOptions options;
    options.mode = "timetrial";
    options.location = 1;
    options.standInSpeed = 0.f;  // the bike rides itself
    EXPECT_TRUE(StartHeadlessRun(options));
    for (int frame = 1; frame <= maxFrames; ++frame) {
      engine.Frame();
      rec.hashes.push_back(StateHash());
      if (HeadlessRunOver()) {
        rec.overAtFrame = frame;
        break;
      }
    }
    if (PlayerManager* bike = PlayerManager::Instance()) rec.died = bike->isDead();
    rec.state = GetHeadlessRunState();
  }
  return rec;
}

TEST(ReproducibleRunTest, TheSameSeedRidesTheSameRunFrameByFrame) {
  constexpr int kFrames = 60 * 60;
  const RunRecord first = RideOnce(7, kFrames);
  const RunRecord second = RideOnce(7, kFrames);
  ASSERT_FALSE(first.hashes.empty());
  ASSERT_EQ(first.hashes.size(), second.hashes.size());
  for (size_t i = 0; i < first.hashes.size(); ++i)
    ASSERT_EQ(first.hashes[i], second.hashes[i]) << "the runs part at frame " << i + 1;
  // The hash moves with the run (it is not a constant that agrees trivially).
  EXPECT_NE(first.hashes[first.hashes.size() / 2], first.hashes.back());

  // The ride ends in traffic; the runner is over on the frame the run is credited, and no
  // frame of an empty scene follows.
  EXPECT_TRUE(first.died);
  EXPECT_EQ(first.state, HeadlessRunState::Ended);
  EXPECT_EQ(first.overAtFrame, static_cast<int>(first.hashes.size()));
  EXPECT_EQ(first.overAtFrame, second.overAtFrame);
  EXPECT_LT(first.overAtFrame, kFrames);

  // Another seed lays other traffic (the unseeded stream follows the seed too).
  // (It may crash sooner, so the runs are compared on their last common frame.)
  const RunRecord other = RideOnce(8, static_cast<int>(first.hashes.size()));
  ASSERT_FALSE(other.hashes.empty());
  const size_t common = std::min(other.hashes.size(), first.hashes.size());
  EXPECT_NE(other.hashes[common - 1], first.hashes[common - 1]);
}

}  // namespace
}  // namespace game
