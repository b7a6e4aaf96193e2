// The render system on the null backend: what would be drawn, and by which camera.
#include "RenderFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Bloom.h"
#include "platform/render/Projector.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace rendertest {

// Runs scenes through the engine and reads back what the null backend noted: draw records,
// operation strings and overlay quads. A test builds its scene with the fixture's camera and box
// helpers, runs one or more frames, then compares the backend's lists with expected values. Those
// lists describe the latest frame, so they must be read before the engine runs on. Changes to the
// scene between frames show up in the next set of records.
TEST_F(NullRenderTest, RecordsEachDrawWithObjectMeshColourAndScreenPosition) {
  GameObject* camGo = MakeCamera({0, 0, -10});
  MakeBox("Red", {2, 1, 0}, Color::red());
  MakeBox("Blue", {-2, 0, 5}, {0, 0, 1, 1});
  engine->RunFrames(1);
  // An ASSERT rather than an EXPECT, as the later checks index into the records and a wrong count
  // must end the test first.
  ASSERT_EQ(null->records().size(), 2u);
  auto red = null->RecordsOf("Red");
  ASSERT_EQ(red.size(), 1u);
  EXPECT_EQ(red[0].camera, "Main Camera");
  EXPECT_EQ(red[0].mesh, "box");
  EXPECT_EQ(red[0].material, "RedMaterial");
  EXPECT_EQ(red[0].color, Color::red());
  EXPECT_EQ(red[0].triangles, 12);
  // The expected point comes from the camera's own projection, so the check holds for whatever
  // screen size the fixture uses.
  Vector3 s = camGo->GetComponent<Camera>()->WorldToScreenPoint({2, 1, 0});
  EXPECT_NEAR(red[0].screenPosition.x, s.x, 1e-3f);
  EXPECT_NEAR(red[0].screenPosition.y, s.y, 1e-3f);
  EXPECT_GT(s.x, Screen::width() / 2.f) << "+X is to the right";
  EXPECT_EQ(render->stats().drawCalls, 2);
}

TEST_F(NullRenderTest, DrawOrderIsByQueueOpaqueNearFirstBlendedFarFirstTiesAsCollected) {
  MakeCamera({0, 0, -10});
  struct Case {
    const char* name;
    float z;
    int queue;
  };
  // Listed in the order they are made (and collected); `want` is the order they are drawn.
  const Case cases[] = {
      {"GlassNear", 0, 3000}, {"Far", 20, 2000},       {"TieA", 5, 2000},    {"GlassFar", 30, 3000},
      {"Sky", 50, 1000},      {"TieB", 5, 2000},       {"Near", -5, 2000},   {"GlassTieA", 10, 3000},
      {"Overlay", 1, 4000},   {"GlassTieB", 10, 3000}, {"Cutout", 15, 2450},
  };
  // The queue is set on the box's shared material, so the expected order needs a separate material
  // per box. With one between them, the last value set, 2450, would apply to all.
  for (const Case& c : cases)
    MakeBox(c.name, {0, 0, c.z}, Color::white())
        ->GetComponent<MeshRenderer>()
        ->sharedMaterial()
        ->set_renderQueue(c.queue);
  // With the camera at z = -10, the queue 2000 boxes lie 5 (Near), 15 (the ties) and 30 (Far) away
  // and come nearest first. Cutout is 25 away, nearer than Far, yet follows it because 2450 is a
  // later queue. In queue 3000 the distances run 40, 20, 20, 10, farthest first. Equal distances
  // keep the order of creation in both directions.
  const std::vector<std::string> want = {"Sky",       "Near",      "TieA",     "TieB",
                                         "Far",       "Cutout",    "GlassFar", "GlassTieA",
                                         "GlassTieB", "GlassNear", "Overlay"};
  auto drawn = [&] {
    engine->RunFrames(1);
    std::vector<std::string> got;
    for (const DrawRecord& r : null->records()) got.push_back(r.object);
    return got;
  };
  EXPECT_EQ(drawn(), want);
  EXPECT_EQ(drawn(), want) << "the next frame";
  // A queue far above the usual ones orders the same way.
  MakeBox("Above", {0, 0, 2}, Color::white())
      ->GetComponent<MeshRenderer>()
      ->sharedMaterial()
      ->set_renderQueue(100000);
  // 100000 does not fit in 16 bits; cut to a signed 16-bit key it would turn negative and sort
  // ahead of Sky instead of after Overlay.
  std::vector<std::string> wide = want;
  wide.push_back("Above");
  EXPECT_EQ(drawn(), wide);
}

TEST_F(NullRenderTest, RecordsOfAFrameCarryNothingOfTheFramesBefore) {
  GameObject* camGo = MakeCamera({0, 0, -10});
  // A name this long exceeds the in-place storage of common std::string implementations, so its
  // record holds heap memory. A backend that reuses records must replace that text fully when a
  // shorter name takes the slot.
  GameObject* a = MakeBox("A box with a name longer than a short string", {-2, 0, 0}, Color::red());
  GameObject* b = MakeBox("B", {2, 0, 5}, Color::white());
  a->transform()->set_localScale({2, 2, 2});
  engine->RunFrames(3);
  ASSERT_EQ(null->records().size(), 2u);

  // The long-named box goes, the other loses its material and mesh name and moves; the new
  // frame's records are what a fresh backend would write.
  a->SetActive(false);
  auto* r = b->GetComponent<MeshRenderer>();
  // With no material the draw falls back to the default one, which is why the checks below expect
  // "Default-Material", "Standard" and white.
  r->set_sharedMaterial(nullptr);
  auto mesh = std::make_shared<Mesh>();
  // One triangle and no mesh name, so a leftover "box" or a count of 12 from the earlier frames
  // would be noticed.
  mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh->triangles = {0, 1, 2};
  // Bounds follow from the vertices, so they are recomputed after the vertices are filled in and
  // before the renderer gets the mesh.
  mesh->RecalculateBounds();
  r->set_mesh(mesh);
  b->transform()->set_position({1, 1, 1});
  // Repeated over three frames, since stale data could come back later than the first frame after
  // the change.
  for (int frame = 0; frame < 3; ++frame) {
    engine->RunFrames(1);
    ASSERT_EQ(null->records().size(), 1u) << "frame " << frame;
    const DrawRecord& rec = null->records()[0];
    EXPECT_EQ(rec.object, "B");
    EXPECT_EQ(rec.mesh, "");
    EXPECT_EQ(rec.material, "Default-Material");
    EXPECT_EQ(rec.shader, "Standard");
    EXPECT_EQ(rec.color, Color::white());
    EXPECT_EQ(rec.triangles, 1);
    EXPECT_EQ(rec.target, "");
    EXPECT_EQ(rec.worldPosition, Vector3(1, 1, 1));
    EXPECT_EQ(rec.screenPosition, camGo->GetComponent<Camera>()->WorldToScreenPoint({1, 1, 1}));
  }
  a->SetActive(true);
  engine->RunFrames(1);
  EXPECT_EQ(null->records().size(), 2u);
  EXPECT_EQ(null->RecordsOf("A box with a name longer than a short string").size(), 1u);
}

TEST_F(NullRenderTest, CullingMaskInactiveObjectsDisabledRenderersAndTheViewAreRespected) {
  GameObject* camGo = MakeCamera({0, 0, -10});
  Camera* cam = camGo->GetComponent<Camera>();
  GameObject* onLayer8 = MakeBox("Layer8", {0, 0, 0}, Color::white());
  onLayer8->layer = 8;
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = MakeBox("Child", {0, 0, 0}, Color::white());
  // The child stays active itself and is hidden through its parent, so this covers inherited
  // inactivity rather than the object's own flag.
  child->transform()->SetParent(parent->transform());
  GameObject* disabled = MakeBox("Disabled", {0, 0, 0}, Color::white());
  // At z = -20 this box is 10 units behind a camera that looks along +Z from z = -10.
  GameObject* behind = MakeBox("Behind", {0, 0, -20}, Color::white());
  (void)behind;
  disabled->GetComponent<MeshRenderer>()->set_enabled(false);
  parent->SetActive(false);

  // Bit n of the mask stands for layer n. Inverting 1 << 8 keeps all bits but the eighth, so
  // Layer8 is the one box rejected by its layer.
  cam->set_cullingMask(~(1 << 8));
  engine->RunFrames(1);
  EXPECT_TRUE(null->records().empty()) << "layer 8 masked out, the rest inactive, disabled or behind";

  // The parent comes back in the same step, so the child is active again and is now kept out by
  // the mask alone.
  cam->set_cullingMask(1 << 8);
  parent->SetActive(true);
  engine->RunFrames(1);
  ASSERT_EQ(null->records().size(), 1u);
  EXPECT_EQ(null->records()[0].object, "Layer8");

  cam->set_cullingMask(-1);
  disabled->GetComponent<MeshRenderer>()->set_enabled(true);
  engine->RunFrames(1);
  // A mask of -1 has all bits set: Layer8, Child and Disabled are drawn, while Behind is still out
  // of view.
  EXPECT_EQ(null->records().size(), 3u);

  cam->set_enabled(false);
  engine->RunFrames(1);
  EXPECT_TRUE(null->records().empty()) << "no enabled camera, nothing drawn";
}

TEST_F(NullRenderTest, CamerasDrawInDepthOrderAndMainIsTheTaggedEnabledOne) {
  GameObject* a = MakeCamera({0, 0, -10});
  a->name = "Front";
  a->GetComponent<Camera>()->set_depth(5);
  GameObject* b = MakeCamera({0, 0, -10});
  b->name = "Back";
  // The tag is replaced so that just one camera qualifies as the main one; Back stays enabled to
  // show that main() does not fall back to an untagged camera.
  b->tag = "Untagged";
  b->GetComponent<Camera>()->set_depth(-1);
  MakeBox("Box", {0, 0, 0}, Color::white());
  engine->RunFrames(1);
  // One box seen by two cameras gives two records. Back has depth -1 and draws before Front with
  // depth 5, although Front was made first.
  ASSERT_EQ(null->records().size(), 2u);
  EXPECT_EQ(null->records()[0].camera, "Back");
  EXPECT_EQ(null->records()[1].camera, "Front");
  EXPECT_EQ(Camera::main(), a->GetComponent<Camera>());
  a->GetComponent<Camera>()->set_enabled(false);
  EXPECT_EQ(Camera::main(), nullptr) << "the other camera is not tagged MainCamera";
}

TEST_F(NullRenderTest, PreOpaqueHooksRunBeforeGeometryAndImageEffectsAndBloomAfter) {
  GameObject* camGo = MakeCamera({0, 0, -10});
  Camera* cam = camGo->GetComponent<Camera>();
  MakeBox("Box", {0, 0, 0}, Color::white());
  auto mask = std::make_shared<RenderTexture>(8, 8, 24);
  mask->name = "Mask";
  // The hook switches to its own target and does not switch back; the operations below show the
  // camera's target bound again before the geometry.
  int hook = cam->AddPreOpaqueHook([&](RenderContext& ctx) {
    ctx.SetRenderTarget(mask);
    ctx.ClearRenderTarget(true, true, Color::black());
    ctx.DrawRenderer(engine->Find("Box")->GetComponent<Renderer>(), nullptr);
  });
  auto blur = std::make_shared<Material>("Hidden/MotionBlur");
  cam->AddImageEffect([&](RenderContext& ctx, const std::shared_ptr<RenderTexture>& src,
                          const std::shared_ptr<RenderTexture>& dst) { ctx.Blit(src, dst, blur); });
  auto* bloom = camGo->AddComponent<BloomEffect>();
  bloom->set_settings(std::make_shared<BloomSettings>());
  engine->RunFrames(1);
  // The camera draws into an intermediate texture because effects need a source to read. After the
  // hook its target is bound again without a second clear. The image effect writes to another
  // intermediate, ImageEffect0, because bloom still follows, and bloom as the last step writes to
  // the camera.
  std::vector<std::string> expect = {"camera Main Camera",
                                     "target CameraTarget",
                                     "clear",
                                     "target Mask",
                                     "clear",
                                     "draw 1",
                                     "target camera",
                                     "draw 1",
                                     "blit CameraTarget -> ImageEffect0 with Hidden/MotionBlur",
                                     "bloom -> camera"};
  EXPECT_EQ(null->operations(), expect);
  ASSERT_EQ(null->records().size(), 2u);
  EXPECT_EQ(null->records()[0].target, "Mask");
  // An empty target name marks the camera's own draw, even though it went into the intermediate
  // CameraTarget.
  EXPECT_EQ(null->records()[1].target, "");
  // `mask` is still held here, so a texture made directly does not count as a temporary.
  EXPECT_EQ(RenderTexture::liveTemporaryCount(), 0u) << "temporaries go back to the pool";

  cam->RemovePreOpaqueHook(hook);
  // Bloom is switched off through its shared settings while the component stays on the camera.
  bloom->settings()->enabled = false;
  engine->RunFrames(1);
  EXPECT_EQ(std::count(null->operations().begin(), null->operations().end(), "target Mask"), 0);
  EXPECT_EQ(std::count(null->operations().begin(), null->operations().end(), "bloom -> camera"), 0);
}

TEST_F(NullRenderTest, OverlayIsHandedOverOnceAndCleared) {
  MakeCamera({0, 0, -10});
  render->overlay().AddRect({0, 0, 10, 10}, Color::white());
  engine->RunFrames(1);
  EXPECT_EQ(null->overlayQuads().size(), 1u);
  EXPECT_TRUE(render->overlay().quads().empty());
  // Nothing is added before this frame, so an overlay has to be filled again for each frame in
  // which it should show.
  engine->RunFrames(1);
  EXPECT_TRUE(null->overlayQuads().empty());
}

TEST_F(NullRenderTest, ScreenshotWithoutPixelsFailsWithAClearError) {
  MakeCamera({0, 0, -10});
  engine->RunFrames(1);
  // The capture must exist before the call, or the error would be logged unobserved.
  LogCapture cap;
  EXPECT_FALSE(render->SaveScreenshot(std::string(NL_BINARY_DIR) + "/never.png"));
  EXPECT_TRUE(cap.Contains("no pixels", LogLevel::Error));
}

TEST_F(NullRenderTest, BentObjectsAreRecordedWhereTheyAreDrawn) {
  GameObject* camGo = MakeCamera({0, 2, -10});
  GameObject* far = MakeBox("Far", {0, 0, 100}, Color::white(), "Standard", {6, 6, 6});
  (void)far;
  // Same place and size as Far, so the shader is what sets the two results apart: it gives this
  // box the Sky kind and exempts it from the bend.
  GameObject* sky = MakeBox("Sky", {0, 0, 100}, Color::white(), "Sky/Dome", {6, 6, 6});
  (void)sky;
  auto* bend = GameObject::Create("Bend")->AddComponent<WorldBendController>();
  bend->set_bendVector({4, -3, 0});
  engine->RunFrames(1);
  Camera* cam = camGo->GetComponent<Camera>();
  auto f = null->RecordsOf("Far");
  ASSERT_EQ(f.size(), 1u);
  // The point is bent in world space first and projected afterwards, the order the recorded
  // position has to match.
  Vector3 want = cam->WorldToScreenPoint(bend->BendPoint({0, 0, 100}));
  EXPECT_NEAR(f[0].screenPosition.y, want.y, 1e-3f);
  EXPECT_NEAR(f[0].screenPosition.x, want.x, 1e-3f);
  auto s = null->RecordsOf("Sky");
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].kind, DrawKind::Sky);
  EXPECT_NEAR(s[0].screenPosition.y, cam->WorldToScreenPoint({0, 0, 100}).y, 1e-3f)
      << "the sky does not bend";
}

TEST_F(NullRenderTest, BlobShadowLandsOnTheGroundBelowNotOnItsOwnObject) {
  MakeCamera({0, 5, -10}, {20, 0, 0});
  MakeBox("Ground", {0, -0.5f, 0}, Color::white(), "Standard", {10, 1, 10});
  GameObject* ramp = MakeBox("Ramp", {4, 1, 0}, Color::white(), "Standard", {2, 2, 2});
  GameObject* car = MakeBox("Car", {0, 0.5f, 0}, Color::white(), "Standard", {1, 1, 2});
  GameObject* shadow = GameObject::Create("Shadow", car->transform());
  // A quarter turn about X points the projector's forward axis straight down. As a child of the
  // car it starts inside the car's box.
  shadow->transform()->set_eulerAngles({90, 0, 0});
  auto* p = shadow->AddComponent<Projector>();
  engine->RunFrames(1);
  auto r = null->RecordsOf("Shadow");
  ASSERT_EQ(r.size(), 1u) << "inside the car, the projector finds the ground";
  EXPECT_EQ(r[0].kind, DrawKind::Projector);
  // The ground is centred at -0.5 and is 1 high, so its top lies at y = 0. A hit on the car would
  // give a height between 0 and 1.
  EXPECT_NEAR(r[0].worldPosition.y, 0.f, 1e-4f);

  shadow->transform()->set_position({4, 3, 0});  // above the ramp
  engine->RunFrames(1);
  r = null->RecordsOf("Shadow");
  ASSERT_EQ(r.size(), 1u);
  // The ramp is centred at y = 1 and is 2 high, so its top is at 2, one unit below the projector.
  EXPECT_NEAR(r[0].worldPosition.y, 2.f, 1e-4f);

  ramp->layer = 9;
  p->set_ignoreLayers(1 << 9);
  engine->RunFrames(1);
  r = null->RecordsOf("Shadow");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_NEAR(r[0].worldPosition.y, 0.f, 1e-4f) << "ignored layers take no shadow";

  // From y = 3 the ground is 3 units down, beyond a reach of 1. The ramp top would be near enough
  // but its layer is ignored.
  p->set_farClipPlane(1.f);
  engine->RunFrames(1);
  EXPECT_TRUE(null->RecordsOf("Shadow").empty()) << "nothing within reach";
}

TEST_F(NullRenderTest, SkinnedPartsFollowTheirBones) {
  MakeCamera({0, 1, -10});
  // Bip Head is a grandchild of the rider, so bones have to be found at depth and not just among
  // direct children. Bip Tail is missing on purpose.
  const char* rider = R"({
    "name": "Rider",
    "components": [ { "type": "SkinnedMeshRenderer",
      "parts": [ { "bone": "Bip Head", "mesh": { "shape": "sphere", "radius": 0.2 }, "position": [0, 0.1, 0] },
                 { "bone": "Bip Tail", "mesh": { "shape": "box" } } ] } ],
    "children": [ { "name": "Bip Spine", "position": [0, 1, 0],
                    "children": [ { "name": "Bip Head", "position": [0, 0.5, 0] } ] } ] })";
  LogCapture cap;
  GameObject* go = Resources::Build(json::parse(rider), "test", nullptr, nullptr);
  ASSERT_NE(go, nullptr);
  engine->RunFrames(1);
  auto r = null->RecordsOf("Rider");
  ASSERT_EQ(r.size(), 1u) << "the part without its bone is left out";
  // Heights add up along the chain: 1 for the spine, 0.5 for the head and 0.1 for the part's own
  // offset.
  EXPECT_NEAR(r[0].worldPosition.y, 1.6f, 1e-4f);
  EXPECT_TRUE(cap.Contains("no bone 'Bip Tail'"));
  go->transform()->Find("Bip Spine")->set_localPosition({1, 2, 0});
  engine->RunFrames(1);
  r = null->RecordsOf("Rider");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_NEAR(r[0].worldPosition.x, 1.f, 1e-4f);
  // Moving the spine carries the head and its part along: 2 + 0.5 + 0.1 = 2.6, with x = 1 taken
  // from the spine.
  EXPECT_NEAR(r[0].worldPosition.y, 2.6f, 1e-4f);
  EXPECT_EQ(cap.Count(LogLevel::Warning), 1) << "a missing bone is reported once";
}

}  // namespace rendertest
