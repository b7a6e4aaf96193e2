// The main camera's motion blur: its memory tiers, the still-camera pass-through, the
// strength and the sharp mask.
#include <algorithm>
#include <string>

#include "EffectsFixture.h"
#include "gameplay/camera/CameraController.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/world/RoadPackManager.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "support/ShippedGame.h"

namespace game::testing_effects {
namespace {

struct TierCase {
  int memory;
  int fastFilter;
  VelocitySmear::SampleType samples;
  bool mask;
};

class BlurTierTest : public EffectsTest, public ::testing::WithParamInterface<TierCase> {
 protected:
  void SetUp() override {
    memoryMb = GetParam().memory;
    EffectsTest::SetUp();
  }
};

TEST_P(BlurTierTest, MemoryPicksBufferSamplesAndMask) {
  const TierCase c = GetParam();
  VelocitySmear* blur = VelocitySmear::Instance();
  ASSERT_NE(blur, nullptr);
  EXPECT_EQ(blur->FastFilter, c.fastFilter);
  EXPECT_EQ(blur->SampleCount, c.samples);
  EXPECT_EQ(blur->maskObjectRender, c.mask);
  // The mask keeps the authored quarter size whatever the tier.
  ASSERT_NE(blur->maskRT, nullptr);
  EXPECT_EQ(blur->maskRT->width(), platform::Screen::width() / 4);
  EXPECT_EQ(blur->maskRT->height(), platform::Screen::height() / 4);
  ASSERT_TRUE(blur->camMblur);
  EXPECT_EQ(blur->camMblur->gameObject()->name, "MBlur_FackeCamera");
  EXPECT_EQ(blur->camMblur->cullingMask(), 0);

  // Renderers join the mask only on phones that draw it.
  platform::GameObject* go = platform::GameObject::Create("Pickup");
  auto* r = go->AddComponent<platform::MeshRenderer>();
  blur->AddMaskObject(r);
  blur->AddMaskObject(std::vector<platform::Renderer*>{r, nullptr});
  EXPECT_EQ(blur->maskObjects.size(), c.mask ? 2u : 0u);

  // The blur draws at the tier's size with the tier's keywords once the camera moves.
  manager->gameStart = true;
  blur->transform()->set_position(blur->transform()->position() + platform::Vector3(0.f, 0.f, 0.5f));
  engine->RunFrames(1);
  const auto& m = *blur->motionBlurMaterial;
  EXPECT_EQ(m.IsKeywordEnabled("EIGHT"), c.samples == VelocitySmear::SampleType::Eight);
  EXPECT_FALSE(m.IsKeywordEnabled("TEN"));
  EXPECT_EQ(blur->descriptor.width, platform::Screen::width() / c.fastFilter);
  EXPECT_EQ(blur->descriptor.depthBufferBits, 0);
  EXPECT_EQ(platform::RenderTexture::liveTemporaryCount(), 0u) << "the blur buffer goes back every frame";

  // The mask pass draws into the mask texture only on the top tier.
  const auto& ops = Null()->operations();
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "target MaskObject") > 0, c.mask);
}

INSTANTIATE_TEST_SUITE_P(Tiers, BlurTierTest,
                         ::testing::Values(TierCase{1499, 4, VelocitySmear::SampleType::Six, false},
                                           TierCase{1500, 3, VelocitySmear::SampleType::Eight, false},
                                           TierCase{3499, 3, VelocitySmear::SampleType::Eight, false},
                                           TierCase{3500, 2, VelocitySmear::SampleType::Eight, true}),
                         [](const auto& info) { return std::to_string(info.param.memory) + "MB"; });

class BlurTest : public EffectsTest {
 protected:
  int BlurDraws() {
    const auto& ops = Null()->operations();
    return static_cast<int>(std::count_if(ops.begin(), ops.end(), [](const std::string& op) {
      return op.find("with Hidden/MotionBlur") != std::string::npos;
    }));
  }
};

TEST_F(BlurTest, AStillCameraPassesThroughAndAMovingOneBlurs) {
  VelocitySmear* blur = VelocitySmear::Instance();
  ASSERT_NE(blur, nullptr);
  // Nothing moves the camera but the test.
  if (CameraController* cam = CameraController::Instance()) cam->set_enabled(false);
  for (auto* a : blur->transform()->root()->gameObject()->GetComponentsInChildren<platform::Behaviour>())
    if (a != blur && !dynamic_cast<platform::Camera*>(a)) a->set_enabled(false);
  engine->RunFrames(2);
  EXPECT_EQ(BlurDraws(), 0) << "a still camera copies the picture unchanged";

  platform::Transform* t = blur->transform();
  t->set_position(t->position() + platform::Vector3(0.f, 0.f, 1.f));
  engine->RunFrames(1);
  EXPECT_EQ(BlurDraws(), 1);
  // It maps this frame's clip space to the last drawn frame's.
  const platform::Matrix4x4 toPrevious =
      blur->motionBlurMaterial->GetMatrix("_CurrentToPreviousViewProjectionMatrix");
  EXPECT_EQ(toPrevious, blur->currentToPreviousViewProjectionMatrix);
  EXPECT_NE(toPrevious, platform::Matrix4x4(1.f));

  engine->RunFrames(1);
  EXPECT_EQ(BlurDraws(), 0) << "stopped again: no blur work";
}

TEST_F(BlurTest, StrengthFollowsSpeedDoublesInNitroAndStopsAtAHalf) {
  VelocitySmear* blur = VelocitySmear::Instance();
  ASSERT_NE(blur, nullptr);
  const struct {
    float speed;
    bool nitro;
    float factor;
  } cases[] = {{0.f, false, 0.f},      {200.f, false, 0.096f}, {200.f, true, 0.192f},
               {1000.f, false, 0.48f}, {1000.f, true, 0.5f},   {5000.f, false, 0.5f}};
  for (const auto& c : cases) {
    Speed(c.speed);
    bike->nitroState = c.nitro;
    EXPECT_NEAR(blur->playerSpeedFactor(), c.factor, 1e-5f) << c.speed << (c.nitro ? " nitro" : "");
  }
  bike->nitroState = false;
}

TEST_F(BlurTest, DisablingEmptiesTheMaskList) {
  VelocitySmear* blur = VelocitySmear::Instance();
  ASSERT_NE(blur, nullptr);
  blur->maskObjectRender = true;
  platform::GameObject* go = platform::GameObject::Create("Rival");
  blur->AddMaskObject(go->AddComponent<platform::MeshRenderer>());
  ASSERT_EQ(blur->maskObjects.size(), 1u);
  blur->set_enabled(false);
  EXPECT_TRUE(blur->maskObjects.empty());
}

// Road triggers and rivals join the mask as they start and are destroyed with their pieces:
// on a ridden time trial with the mask on, the list keeps only renderers that still exist.
TEST(BlurMaskListTest, RendersGoneWithTheRoadLeaveTheMaskList) {
  platform::Application::set_systemMemorySizeOverride(4096);
  {
    testsupport::ShippedGame game(4);
    platform::Engine& engine = *game.engine;
    HeadlessRunOptions options;
    options.mode = "timetrial";
    options.location = 2;
    options.standInSpeed = 150.f;
    ASSERT_TRUE(game.Start(options));
    size_t most = 0;
    auto removed = [] { return RoadPackManager::piecesRemoved; };
    engine.RunUntil(
        [&] {
          if (VelocitySmear* blur = VelocitySmear::Instance())
            most = std::max(most, blur->maskObjects.size());
          return HeadlessRunOver() || removed() >= 12;
        },
        60 * 120);
    EXPECT_GE(removed(), 12) << "the road moved on";
    VelocitySmear* blur = VelocitySmear::Instance();
    ASSERT_NE(blur, nullptr);
    ASSERT_TRUE(blur->maskObjectRender);
    EXPECT_GT(most, 0u);
    // Whatever joined since the last pieces went may be gone by now; one more joins and the
    // list is swept.
    platform::GameObject* go = platform::GameObject::Create("Late");
    blur->AddMaskObject(go->AddComponent<platform::MeshRenderer>());
    for (const auto& r : blur->maskObjects) EXPECT_TRUE(r) << "a destroyed renderer stays in the mask list";
  }
  platform::Application::set_systemMemorySizeOverride(0);
}

}  // namespace
}  // namespace game::testing_effects
