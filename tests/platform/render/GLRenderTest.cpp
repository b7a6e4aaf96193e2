// Pixel tests of the GL backend, drawn offscreen (Mesa llvmpipe in CI).
#include <cmath>

#include "RenderFixture.h"
#include "platform/core/Log.h"
#include "platform/render/Bloom.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Png.h"
#include "platform/render/Projector.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/TextMesh.h"
#include "platform/render/WorldBendController.h"

namespace rendertest {

// Draws small scenes offscreen through the GL backend and compares pixels with values worked out
// by hand or by the CPU side of the camera and the bend. A test builds its scene, calls Frame(),
// which draws it and refreshes pixels, w and h, and then samples with At or Centre; a sample
// belongs to the latest Frame(), so an earlier picture has to be copied to be kept. At counts y
// from the bottom, while overlay quads count it from the top. Tests that build several scenes in a
// loop destroy their objects and run one more frame before the next. window_ is static, one window
// for the tests built on this fixture.
GameWindow* GLRenderTest::window_ = nullptr;

// Adds two helpers to the fixture: one finds where a bright object landed, the other attaches the
// motion blur effect used by the blur tests.
class GLPixels : public GLRenderTest {
 protected:
  // Averages the positions of the pixels whose strongest channel is above level. It returns false
  // when there are none and then leaves out as it was. The scene must hold a single bright object,
  // or the result falls between them.
  bool Centroid(float level, Vector2& out, int& count) const {
    double sx = 0, sy = 0;
    count = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Color c = At(x, y);
        if (std::max({c.r, c.g, c.b}) > level) {
          // The half moves from a pixel's index to its centre, so the result is in the same
          // continuous coordinates as WorldToScreenPoint: a lone pixel 0 gives 0.5.
          sx += x + 0.5;
          sy += y + 0.5;
          ++count;
        }
      }
    // Comes before the division, which would otherwise be by zero.
    if (!count) return false;
    out = {static_cast<float>(sx / count), static_cast<float>(sy / count)};
    return true;
  }
  // The motion blur wired as the game does: a copy of the picture `divisor` times smaller,
  // then the smear through `blur`.
  static void AddMotionBlur(Camera* cam, const std::shared_ptr<Material>& blur, int divisor) {
    // The material is captured by value, so the effect shares ownership and the caller's pointer
    // may go first. Changes the caller makes to it later still reach the effect, and the tests use
    // that to alter speed and mask between frames.
    cam->AddImageEffect([blur, divisor](RenderContext& ctx, const std::shared_ptr<RenderTexture>& src,
                                        const std::shared_ptr<RenderTexture>& dst) {
      auto small = RenderTexture::GetTemporary(src->width() / divisor, src->height() / divisor, 0);
      ctx.Blit(src, small);
      blur->SetTexture("_BlurTex", small);
      ctx.Blit(src, dst, blur);
      // Handed back after the last blit that reads it; from here the pool may give it to the next
      // taker, who would draw over it.
      RenderTexture::ReleaseTemporary(small);
    });
  }
};

TEST_F(GLPixels, RedBoxInFrontOfTheCameraCoversTheCentre) {
  MakeCamera({0, 0, -5});
  MakeSun();  // shines along +Z, onto the box's front
  MakeBox("Red", {0, 0, 0}, Color::red(), "Standard");
  Frame();
  Color c = Centre();
  EXPECT_GT(c.r, 0.9f);
  EXPECT_LT(c.g, 0.1f);
  EXPECT_LT(c.b, 0.1f);
  EXPECT_LT(At(1, 1).r, 0.05f) << "the corner shows the background";
}

TEST_F(GLPixels, BoxSeenFromBehindIsStillClosedAndLitByAmbientOnly) {
  // From +Z looking back at the box, its back face shows; no sun reaches it.
  MakeCamera({0, 0, 5}, {0, 180, 0});
  MakeSun();
  MakeBox("Red", {0, 0, 0}, Color::red(), "Standard");
  RenderSettings::set_ambientLight({0.5f, 0.5f, 0.5f, 1});
  Frame();
  // Red 1 times ambient 0.5. Sunlight leaking onto this face would raise it above that.
  EXPECT_NEAR(Centre().r, 0.5f, 0.03f);
}

// Drawn first without fog, so the second picture's loss of red can be put down to the fog alone.
TEST_F(GLPixels, FogBlendsAFarObjectTowardTheFogColour) {
  MakeCamera({0, 0, 0});
  MakeBox("Far", {0, 0, 55}, Color::white(), "Unlit/Color", {20, 20, 10});  // front face at z = 50
  Frame();
  EXPECT_GT(Centre().r, 0.97f) << "without fog the box is white";
  RenderSettings::set_fog(true);
  RenderSettings::set_fogColor({0, 0, 1, 1});
  RenderSettings::set_fogStartDistance(10);
  RenderSettings::set_fogEndDistance(100);
  Frame();
  // Linear fog: (end - depth) / (end - start) of the object's colour remains.
  float keep = (100.f - 50.f) / 90.f;
  Color c = Centre();
  EXPECT_NEAR(c.r, keep, 0.03f);
  EXPECT_NEAR(c.b, 1.f, 0.03f);
}

// Ties the shader's bend to BendPoint on the CPU: code that places things by BendPoint is right
// only while the two formulas agree.
TEST_F(GLPixels, VerticalBendMovesAFarObjectWhereTheCpuProjectionSays) {
  GameObject* camGo = MakeCamera({0, 2, -10});
  Camera* cam = camGo->GetComponent<Camera>();
  Vector3 pos(0, 0, 100);
  MakeBox("Far", pos, Color::white(), "Unlit/Color", {6, 6, 6});
  Vector2 flat;
  int n = 0;
  // The flat picture is taken before the controller exists, because an active controller bends
  // what is drawn from then on.
  Frame();
  ASSERT_TRUE(Centroid(0.5f, flat, n));
  Vector3 expectFlat = cam->WorldToScreenPoint(pos);
  EXPECT_NEAR(flat.x, expectFlat.x, 1.5f);
  EXPECT_NEAR(flat.y, expectFlat.y, 1.5f);

  GameObject* bendGo = GameObject::Create("Bend");
  auto* bend = bendGo->AddComponent<WorldBendController>();
  bend->set_verticalBend(5.f);
  Frame();
  Vector2 bent;
  ASSERT_TRUE(Centroid(0.5f, bent, n));
  Vector3 expectBent = cam->WorldToScreenPoint(bend->BendPoint(pos));
  // Guards the comparison below, which would also pass if neither side bent anything.
  EXPECT_GT(bent.y - flat.y, 20.f) << "a positive vertical bend lifts what lies ahead";
  EXPECT_NEAR(bent.x, expectBent.x, 1.5f);
  EXPECT_NEAR(bent.y, expectBent.y, 1.5f);
}

TEST_F(GLPixels, WorldToScreenPointMatchesTheDrawnPixel) {
  // Off-centre, with a turned camera, so a flipped axis or a wrong aspect would show.
  GameObject* camGo = MakeCamera({1, 1, -3}, {10, 15, 0}, 50.f);
  Camera* cam = camGo->GetComponent<Camera>();
  const Vector3 points[] = {{4, 0, 12}, {5, 1, 16}, {3.5f, -2, 9}};
  for (const Vector3& p : points) {
    Vector3 v = cam->WorldToViewportPoint(p);
    // A marker cut by the screen's edge would have its centroid pulled inward and fail for the
    // wrong reason.
    ASSERT_TRUE(v.x > 0.1f && v.x < 0.9f && v.y > 0.1f && v.y < 0.9f && v.z > 0) << "test point out of view";
    GameObject* box = MakeBox("Marker", p, Color::white(), "Unlit/Color", {0.5f, 0.5f, 0.5f});
    Frame();
    Vector2 c;
    int n = 0;
    ASSERT_TRUE(Centroid(0.5f, c, n)) << "point " << p.x << "," << p.y << "," << p.z << " not drawn";
    Vector3 s = cam->WorldToScreenPoint(p);
    EXPECT_NEAR(c.x, s.x, 1.5f);
    EXPECT_NEAR(c.y, s.y, 1.5f);
    Destroy(box);
    // Lets the destroyed marker leave the scene; with two of them in the picture the centroid
    // would lie between the old and the new one.
    engine->RunFrames(1);
  }
}

// Samples one pixel just outside a bright patch three times: without the effect, with it, and with
// it disabled again.
TEST_F(GLPixels, BloomRaisesTheBrightnessAroundABrightPixel) {
  GameObject* camGo = MakeCamera({0, 0, -10});
  MakeBox("Bright", {0, 0, 0}, Color::white(), "Unlit/Color", {0.6f, 0.6f, 0.6f});
  Frame();
  int cx = w / 2, cy = h / 2;
  // Walks right from the centre to the last bright pixel, so the sample's place follows the patch
  // at whatever size the window gives it.
  int edge = cx;
  while (edge + 1 < w && Luma(At(edge + 1, cy)) > 0.5f) ++edge;
  ASSERT_GT(edge, cx) << "the bright patch is drawn";
  // A pixel a few pixels beside the bright patch.
  int px = edge + 4;
  float before = Luma(At(px, cy));
  EXPECT_LT(before, 0.02f);
  auto* bloom = camGo->AddComponent<BloomEffect>();
  auto s = std::make_shared<BloomSettings>();
  // White passes this threshold and the black around it does not, so light found beside the patch
  // must have spread from it.
  s->bloomThreshold = 0.5f;
  s->bloomIntensity = 3.f;
  s->downsample = 2;
  bloom->set_settings(s);
  Frame();
  float after = Luma(At(px, cy));
  EXPECT_GT(after, before + 0.05f);
  EXPECT_GT(Luma(At(cx, cy)), 0.95f) << "the bright patch itself stays bright";
  // Switched off, the image is as before.
  bloom->set_enabled(false);
  Frame();
  EXPECT_LT(Luma(At(px, cy)), 0.02f);
}

TEST_F(GLPixels, VignetteAndColorizeChangeThePicture) {
  GameObject* camGo = MakeCamera({0, 0, -5});
  // From 9.5 away a 60 degree view is about 11 high, and the wall is 40. It reaches past the
  // corners, so a dark corner comes from the vignette and not from the background.
  MakeBox("Wall", {0, 0, 5}, {1, 0, 0, 1}, "Unlit/Color", {40, 40, 1});
  auto* bloom = camGo->AddComponent<BloomEffect>();
  auto s = std::make_shared<BloomSettings>();
  // No glow is added, which leaves the grey-scale and the vignette as the sole changes to the
  // picture.
  s->bloomIntensity = 0;
  s->colorizeColor = Color32(255, 255, 255, 255);  // full grey-scale
  s->vignetteColor = {0, 0, 0, 1};
  s->vignetteBeginRadius = 0.3f;
  s->vignetteExpandRadius = 0.3f;
  bloom->set_settings(s);
  Frame();
  Color mid = Centre();
  // Pure red weighs 0.299 in the usual luma sum, and all three channels take that value.
  EXPECT_NEAR(mid.r, 0.299f, 0.03f) << "red turned to its grey value";
  EXPECT_NEAR(mid.g, 0.299f, 0.03f);
  EXPECT_LT(Luma(At(1, 1)), 0.02f) << "the corners are dark";
}

TEST_F(GLPixels, ParticlesAndTextShowAsCameraFacingGeometry) {
  MakeCamera({0, 0, -10}, {0, 0, 0});
  GameObject* ps = GameObject::Create("Sparks");
  auto* p = ps->AddComponent<ParticleSystem>();
  p->set_playOnAwake(false);
  // With no speed and no spawn radius the single particle sits at the object's position, in the
  // middle of the view.
  p->set_startSpeed(0);
  p->set_startSize(2);
  p->set_shapeRadius(0);
  auto add = std::make_shared<Material>("Particles/Additive");
  add->set_mainTexture(nullptr);
  p->set_sharedMaterial(add);
  p->Emit(1);
  Frame();
  EXPECT_GT(Luma(Centre()), 0.9f) << "an additive white particle at the centre";
  // Removes the particle and runs a frame, so the ink counted below can only be the text's.
  Destroy(ps);
  engine->RunFrames(1);

  GameObject* label = GameObject::Create("Label");
  auto* t = label->AddComponent<TextMesh>();
  t->set_text("W");
  t->set_fontSize(40);
  t->set_characterSize(1.f);
  t->set_anchor(TextAnchor::MiddleCenter);
  Frame();
  int ink = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ink += Luma(At(x, y)) > 0.5f;
  EXPECT_GT(ink, 20) << "the glyph leaves ink";
  Vector2 size = t->size();
  EXPECT_GT(size.x, 1.f);
  EXPECT_LT(size.x, 6.f);
}

TEST_F(GLPixels, AParticleOfAMaterialWithoutAPictureIsASoftPuffNotASquare) {
  MakeCamera({0, 0, -10}, {0, 0, 0});
  GameObject* ps = GameObject::Create("Smoke");
  auto* p = ps->AddComponent<ParticleSystem>();
  p->set_playOnAwake(false);
  p->set_startSpeed(0);
  p->set_startSize(4);
  p->set_shapeRadius(0);
  p->set_sharedMaterial(std::make_shared<Material>("Particles/Alpha"));
  p->Emit(1);
  Frame();
  EXPECT_GT(Luma(Centre()), 0.8f) << "the puff's middle";
  // Most of the way along the diagonal to the quad's corner: inside a square, outside the
  // puff. The quad's half side (2) seen from 10 away under the 60 degree field of view.
  const float half = 2.f / std::tan(glm::radians(30.f)) / 10.f * static_cast<float>(h) * 0.5f;
  // 0.85 of the half side on both axes is still inside the square, but about 1.2 half sides from
  // the centre along the diagonal, beyond a round puff that touches the quad's sides.
  const int off = static_cast<int>(0.85f * half);
  EXPECT_LT(Luma(At(w / 2 + off, h / 2 + off)), 0.1f) << "the quad's corner stays clear";
}

// The shadow is aimed beside the car, so the small box can't hide the patch from the camera.
TEST_F(GLPixels, BlobShadowDarkensTheGroundBelow) {
  MakeCamera({0, 6, -6}, {45, 0, 0});
  RenderSettings::set_ambientLight({1, 1, 1, 1});
  // One high and centred at -0.5, so its top lies at y = 0, the height of the points sampled
  // below.
  MakeBox("Ground", {0, -0.5f, 0}, Color::white(), "Unlit/Color", {20, 1, 20});
  GameObject* car = MakeBox("Car", {0, 1, 0}, Color::white(), "Unlit/Color", {0.2f, 0.2f, 0.2f});
  GameObject* proj = GameObject::Create("Shadow", car->transform());
  // Relative to the car at {0, 1, 0} this is {2, 1, 0} in the world, one above the ground, and the
  // patch falls around {2, 0, 0}.
  proj->transform()->set_localPosition({2, 0, 0});
  proj->transform()->set_eulerAngles({90, 0, 0});  // looking straight down
  auto* pr = proj->AddComponent<Projector>();
  pr->set_orthographicSize(1.f);
  auto mat = std::make_shared<Material>("Projector/BlobShadow");
  // At full strength, black with alpha 0.8 over white leaves 0.2, which the limit of 0.35 below
  // allows for.
  mat->set_color({0, 0, 0, 0.8f});
  pr->set_material(mat);
  Camera* cam = Camera::main();
  Frame();
  Vector3 s = cam->WorldToScreenPoint({2, 0, 0});
  Color under = At(static_cast<int>(s.x), static_cast<int>(s.y));
  // Ground well outside the patch, which must keep its full white.
  Vector3 o = cam->WorldToScreenPoint({-3, 0, 0});
  Color away = At(static_cast<int>(o.x), static_cast<int>(o.y));
  EXPECT_GT(away.r, 0.95f);
  EXPECT_LT(under.r, 0.35f) << "the patch centre is dark";
}

// The hook switches the render target in the middle of the camera's work. The green box still has
// to arrive in the camera's own texture afterwards, so the target must be set again once hooks
// have run.
TEST_F(GLPixels, CameraDrawsIntoItsTargetTextureAndHooksDrawIntoTheirOwn) {
  GameObject* camGo = MakeCamera({0, 0, -5});
  Camera* cam = camGo->GetComponent<Camera>();
  MakeBox("Green", {0, 0, 0}, {0, 1, 0, 1}, "Unlit/Color");
  auto rt = std::make_shared<RenderTexture>(32, 32, 24);
  rt->name = "Target";
  cam->set_targetTexture(rt);
  auto mask = std::make_shared<RenderTexture>(16, 16, 24);
  mask->name = "Mask";
  auto white = std::make_shared<Material>("Unlit/Color");
  Renderer* box = engine->Find("Green")->GetComponent<MeshRenderer>();
  int calls = 0;
  cam->AddPreOpaqueHook([&](RenderContext& ctx) {
    ++calls;
    ctx.SetRenderTarget(mask);
    ctx.ClearRenderTarget(true, true, Color::black());
    ctx.DrawRenderer(box, white);
  });
  Frame();
  EXPECT_EQ(calls, 1);
  std::vector<uint8_t> px;
  int tw = 0, th = 0;
  ASSERT_TRUE(render->backend().ReadPixels(rt, px, tw, th));
  ASSERT_EQ(tw, 32);
  // Byte offset of pixel (16, 16): rows of 32 pixels at 4 bytes each. mid is its red byte and mid
  // + 1 its green one.
  size_t mid = (static_cast<size_t>(16) * 32 + 16) * 4;
  EXPECT_GT(px[mid + 1], 240);
  EXPECT_LT(px[mid], 15);
  ASSERT_TRUE(render->backend().ReadPixels(mask, px, tw, th));
  mid = (static_cast<size_t>(8) * 16 + 8) * 4;
  EXPECT_GT(px[mid], 240) << "the mask pass drew the box in white";
  // The first pixel shows the hook's black clear, so the white at the centre is the box and not a
  // filled texture.
  EXPECT_LT(px[0], 15);
  EXPECT_LT(Luma(Centre()), 0.02f) << "nothing reached the screen";
}

TEST_F(GLPixels, OverlayQuadsBlendOnTopAndHonourTheirClip) {
  MakeCamera({0, 0, -5});
  MakeBox("Red", {0, 0, 0}, Color::red(), "Unlit/Color", {20, 20, 1});
  // A half-transparent white quad over the whole screen, clipped to its left half.
  Quad2D q;
  q.corners[0] = {0, 0};
  q.corners[1] = {static_cast<float>(kWidth), 0};
  q.corners[2] = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
  q.corners[3] = {0, static_cast<float>(kHeight)};
  // White at half strength over the red wall gives (1, 0.5, 0.5), so green tells whether the quad
  // covers a pixel: 0.5 left of the clip's edge and 0 right of it.
  q.color = {1, 1, 1, 0.5f};
  q.hasClip = true;
  q.clip = {0, 0, kWidth / 2.f, static_cast<float>(kHeight)};
  render->overlay().Add(q);
  // A glyph-like mask texture: colour ignored, alpha is coverage.
  auto tex = std::make_shared<Texture2D>(2, 2);
  // Black but fully opaque, so the two uses of it differ: multiplied in as colour it blackens the
  // blue quad, taken as coverage it leaves the blue whole.
  tex->Fill({0, 0, 0, 1});
  render->overlay().AddRect({kWidth - 20.f, 0, 10, 10}, {0, 0, 1, 1}, tex);
  render->overlay().quads();
  // A copy of the quad just added, moved 20 down so both can be sampled; the original stays in the
  // list unchanged.
  Quad2D m = render->overlay().quads().back();
  m.alphaMask = true;
  m.corners[0].y += 20;
  m.corners[1].y += 20;
  m.corners[2].y += 20;
  m.corners[3].y += 20;
  render->overlay().Add(m);
  Frame();
  // The right sample is in the unclipped half but left of the small quads, which start 20 from the
  // edge.
  Color left = At(10, h / 2), right = At(w - 30, h / 2);
  EXPECT_NEAR(left.r, 1.f, 0.02f);
  EXPECT_NEAR(left.g, 0.5f, 0.03f);
  EXPECT_NEAR(right.g, 0.f, 0.02f);
  Color plain = At(w - 15, h - 5);  // top-left origin y 5 -> bottom-left h-5
  EXPECT_LT(plain.b, 0.05f) << "colour x black texture is black";
  Color masked = At(w - 15, h - 25);
  EXPECT_GT(masked.b, 0.95f) << "an alpha mask keeps the quad's colour";
  // Quads last for one frame, so whoever draws the overlay has to add them again for the next.
  EXPECT_TRUE(render->overlay().quads().empty()) << "the overlay is cleared after drawing";
}

TEST_F(GLPixels, ScreenshotWritesThePixelsOfTheLastFrame) {
  MakeCamera({0, 0, -5});
  MakeBox("Red", {0, 0, 0}, Color::red(), "Unlit/Color");
  Frame();
  std::string path = std::string(NL_BINARY_DIR) + "/render_screenshot_test.png";
  ASSERT_TRUE(render->SaveScreenshot(path));
  int pw = 0, ph = 0;
  std::vector<uint8_t> back;
  ASSERT_TRUE(ReadPng(path, pw, ph, back));
  EXPECT_EQ(pw, w);
  EXPECT_EQ(ph, h);
  // PNG is lossless, so the bytes must match exactly, alpha included.
  EXPECT_EQ(back, pixels);
  std::remove(path.c_str());
}

}  // namespace rendertest

namespace rendertest {

TEST_F(GLPixels, MotionBlurEffectPassesAStillImageAndSmearsWhenFast) {
  GameObject* camGo = MakeCamera({0, 0, -5});
  Camera* cam = camGo->GetComponent<Camera>();
  MakeBox("Left", {-4.5f, 0, 0}, Color::white(), "Unlit/Color", {10, 20, 1});  // white up to right of centre
  auto blur = std::make_shared<Material>("Hidden/MotionBlur");
  blur->SetMatrix("_CurrentToPreviousViewProjectionMatrix", Matrix4x4(1.f));  // no camera motion
  blur->SetFloat("_SpeedFactor", 0.f);
  AddMotionBlur(cam, blur, 2);
  Frame();
  int edge = w / 2;
  while (edge < w - 1 && Luma(At(edge + 1, h / 2)) > 0.5f) ++edge;
  // The smear zooms about the centre and fades to nothing there, so the edge has to lie some way
  // out for it to show.
  ASSERT_GT(edge, w / 2 + 5);
  EXPECT_GT(Luma(At(edge - 2, h / 2)), 0.95f);
  EXPECT_LT(Luma(At(edge + 2, h / 2)), 0.05f) << "still: the edge stays sharp";
  blur->SetFloat("_SpeedFactor", 1.f);
  blur->EnableKeyword("EIGHT");
  Frame();
  // Right of the centre the zoom smear runs sideways: white is dragged across the edge.
  EXPECT_GT(Luma(At(edge + 2, h / 2)), 0.1f);
  // The smear mixes both sides: black pixels near the edge gain light and white ones lose it.
  EXPECT_LT(Luma(At(edge - 2, h / 2)), 0.9f);
  // Where the mask is white the picture stays sharp.
  auto mask = std::make_shared<Texture2D>(1, 1);
  mask->Fill(Color::white());
  blur->SetTexture("_MaskTex", mask);
  Frame();
  EXPECT_LT(Luma(At(edge + 2, h / 2)), 0.05f);
}

TEST_F(GLPixels, BrokenMeshIsSkippedWithAWarning) {
  MakeCamera({0, 0, -5});
  GameObject* go = MakeBox("Broken", {0, 0, 0}, Color::white(), "Unlit/Color");
  auto m = std::make_shared<Mesh>("broken");
  m->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // Three vertices allow the indices 0 to 2, and 7 would read past them. The backend has to find
  // this before the mesh goes to the driver.
  m->triangles = {0, 1, 7};
  // With proper bounds the mesh counts as in view, so it gets as far as the backend's check
  // instead of being culled on the way.
  m->RecalculateBounds();
  go->GetComponent<MeshRenderer>()->set_mesh(m);
  LogCapture cap;
  Frame();
  EXPECT_TRUE(cap.Contains("mesh 'broken' is not drawn", LogLevel::Warning));
  EXPECT_LT(Luma(Centre()), 0.05f);
}

}  // namespace rendertest

namespace rendertest {

// The sky dome is drawn behind everything opaque, also behind what lies beyond its own
// radius, and under what blends: the same picture as a dome drawn first.
TEST_F(GLPixels, SkyDomeFillsWhatNothingOpaqueCoversAndShowsThroughWhatBlends) {
  MakeCamera({0, 0, 0});
  GameObject* sky = GameObject::Create("Sky");
  auto* r = sky->AddComponent<MeshRenderer>();
  MeshDescriptor d;
  d.shape = "sphere";
  d.radius = 50;
  d.segments = 24;
  d.rings = 12;
  // The camera stands inside the sphere, so its triangles must face inward to be seen.
  d.inward = true;
  r->set_meshDescriptor(d);
  auto dome = std::make_shared<Material>("Sky/Dome");
  dome->set_color({0, 0, 1, 1});
  // The same blue as the main colour, so there is no gradient and one expected value serves for
  // any point of the sky.
  dome->SetColor("_HorizonColor", {0, 0, 1, 1});
  r->set_sharedMaterial(dome);
  MakeBox("Near", {-1, 0, 5}, Color::red());
  // About 84 from the camera, well past the dome's 50. A dome that took part in the depth test at
  // its real distance would hide it.
  MakeBox("BeyondTheDome", {25, 0, 80}, Color(0, 1, 0, 1), "Unlit/Color", {20, 20, 1});
  MakeBox("Glass", {0, 2, 5}, {1, 1, 1, 0.5f}, "Unlit/Transparent");
  Camera* cam = Camera::main();
  // Samples where a world point lands on the screen. The points of the boxes lie on their front
  // faces, half a unit before the centres.
  auto at = [&](const Vector3& p) {
    Vector3 s = cam->WorldToScreenPoint(p);
    return At(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  Frame();
  struct Case {
    const char* what;
    Vector3 point;
    Color expected;
  } cases[] = {
      {"the near box", {-1, 0, 4.5f}, Color::red()},
      {"the box beyond the dome's radius", {25, 0, 79.5f}, Color(0, 1, 0, 1)},
      {"the glass over the sky", {0, 2, 4.5f}, {0.5f, 0.5f, 1, 1}},
      {"the sky", {0, -2.2f, 5}, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    Color got = at(c.point);
    EXPECT_NEAR(got.r, c.expected.r, 0.03f) << c.what;
    EXPECT_NEAR(got.g, c.expected.g, 0.03f) << c.what;
    EXPECT_NEAR(got.b, c.expected.b, 0.03f) << c.what;
  }
}

// A lit face facing the camera takes ambient plus the sun by the cosine of its angle, and
// a point light by its distance, whichever way the backend lights it.
TEST_F(GLPixels, LitFaceTakesAmbientSunAndPointLight) {
  struct Case {
    float sunYaw;     // degrees; the sun at 0 shines straight onto the face
    bool pointLight;  // 1.5 from the face, range 10
    float expected;   // of the grey 0.5 box
  } cases[] = {
      {0, false, 0.5f * (0.2f + 1.f)},
      {60, false, 0.5f * (0.2f + 0.5f)},
      {120, false, 0.5f * 0.2f},  // from behind the face: ambient only
      {120, true, 0.5f * (0.2f + 0.85f * 0.85f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sun yaw " << c.sunYaw << (c.pointLight ? " with a point light" : ""));
    MakeCamera({0, 0, -5});
    GameObject* sun = MakeSun({0, c.sunYaw, 0});
    RenderSettings::set_ambientLight({0.2f, 0.2f, 0.2f, 1});
    GameObject* box = MakeBox("Grey", {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1}, "Standard", {2, 2, 1});
    GameObject* lamp = nullptr;
    if (c.pointLight) {
      lamp = GameObject::Create("Lamp");
      // The box is 1 deep, so its front is at z = -0.5 and the lamp 1.5 before it.
      lamp->transform()->set_position({0, 0, -2});
      auto* l = lamp->AddComponent<Light>();
      l->set_type(LightType::Point);
      l->set_range(10);
    }
    Frame();
    EXPECT_NEAR(Centre().r, c.expected, 0.02f);
    // The tolerance is wider here because the lamp's distance and angle change a little away from
    // the centre.
    EXPECT_NEAR(At(w / 2 + 8, h / 2 + 8).r, c.expected, 0.04f) << "off the centre of the face";
    // Each case builds its own camera and lights, and a sun left over would add to the next one's
    // sum.
    for (GameObject* go : {Camera::main()->gameObject(), sun, box, lamp})
      if (go) Destroy(go);
    engine->RunFrames(1);
  }
}

// Without a mask the smear is blended over a copy of the picture; the picture is the one a
// mask that keeps nothing sharp gives, for a camera filling the screen and one beside.
TEST_F(GLPixels, MotionBlurWithoutAMaskIsTheBlurOfAMaskThatKeepsNothing) {
  for (float left : {0.f, 0.5f}) {
    SCOPED_TRACE(testing::Message() << "viewport from " << left);
    GameObject* camGo = MakeCamera({0, 0, -5});
    Camera* cam = camGo->GetComponent<Camera>();
    // At 0.5 the camera fills the right half of the screen, so a blur that mixes up screen and
    // viewport coordinates would sample the wrong place.
    cam->set_rect({left, 0, 1 - left, 1});
    GameObject* box = MakeBox("Left", {-4.5f, 0, 0}, Color::white(), "Unlit/Color", {10, 20, 1});
    auto blur = std::make_shared<Material>("Hidden/MotionBlur");
    blur->SetMatrix("_CurrentToPreviousViewProjectionMatrix", Matrix4x4(1.f));
    blur->SetFloat("_SpeedFactor", 0.6f);
    AddMotionBlur(cam, blur, 4);
    auto keepNothing = std::make_shared<Texture2D>(1, 1);
    keepNothing->Fill(Color::black());
    blur->SetTexture("_MaskTex", keepNothing);
    Frame();
    // Copied because the next Frame() overwrites pixels.
    const std::vector<uint8_t> masked = pixels;
    // A null pointer takes the mask away again, which selects the way of drawing that has no mask.
    blur->SetTexture("_MaskTex", std::shared_ptr<Texture2D>());
    Frame();
    int smeared = 0, worst = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
      worst = std::max(worst, std::abs(int(pixels[i]) - int(masked[i])));
      // Looks at the red byte of each pixel. Box and background are white and black, so values
      // between 20 and 235 come from the smear.
      if (i % 4 == 0) smeared += pixels[i] > 20 && pixels[i] < 235;
    }
    // Two steps of 255 leave room for rounding, since the two ways blend in different passes.
    EXPECT_LE(worst, 2) << "the same picture";
    // Without this, two pictures with no blur at all would count as equal.
    EXPECT_GT(smeared, 50) << "and it is smeared";
    Destroy(camGo);
    Destroy(box);
    engine->RunFrames(1);
  }
}

}  // namespace rendertest
