// Rendering components as data: cameras, materials, meshes, the bend, the texture pool.
#include <cmath>
#include <functional>
#include <random>

#include "RenderFixture.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Png.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureAssets.h"
#include "platform/render/WorldBendController.h"

namespace rendertest {

using ComponentTest = NullRenderTest;

// Checks the render components through their getters, the messages they log and the draw records
// of a backend that leaves no picture to compare. Tests that need a frame call engine->RunFrames
// and then look at null->RecordsOf, or at the item list from render->BuildFrame; the others work
// on materials, meshes and files directly. Components come from setters or from JSON through
// Resources::Build, and the same limits are expected on both paths. Bad input has to give a usable
// object plus a logged message, so a LogCapture must exist before the call it watches. The pool of
// temporary textures is static, so its counts carry over from whatever ran earlier.
TEST_F(ComponentTest, FieldOfViewIsClampedIntoOneTo179Degrees) {
  auto* cam = MakeCamera({0, 0, 0})->GetComponent<Camera>();
  struct Case {
    float set, want;
  } cases[] = {{-5, 1}, {0, 1}, {0.5f, 1}, {1, 1}, {60, 60}, {179, 179}, {200, 179}};
  for (auto c : cases) {
    cam->set_fieldOfView(c.set);
    EXPECT_EQ(cam->fieldOfView(), c.want) << "set " << c.set;
  }
  // The loop ended on 179, so still reading 179 means the set was dropped. A plain std::clamp
  // would not do that: its comparisons are false for a NaN, which would pass straight through.
  cam->set_fieldOfView(NAN);
  EXPECT_EQ(cam->fieldOfView(), 179) << "a non-number is ignored";
  GameObject* go = Resources::Build(
      json::parse(R"({"name": "C", "components": [{"type": "Camera", "fieldOfView": 500}]})"), "test",
      nullptr, nullptr);
  EXPECT_EQ(go->GetComponent<Camera>()->fieldOfView(), 179) << "templates are clamped too";
}

// Each point takes four routes that must agree: to the screen and back, through the two matrices,
// through the viewport call, and along a ray from the screen point. The second half fixes the
// signs of the axes, which a round trip alone can't show because two mirrored conversions cancel
// out.
TEST_F(ComponentTest, CameraProjectionRoundTripsAndFollowsTheLeftHandedWorld) {
  // The aspect of 0.5625 and the screen centre at x = 360 further down both follow from this size.
  Screen::SetSize(720, 1280);
  auto* cam = MakeCamera({3, 2, -10}, {15, 30, 0}, 70.f)->GetComponent<Camera>();
  const Vector3 pts[] = {{0, 0, 0}, {5, -1, 20}, {-4, 6, 3}};
  for (const Vector3& p : pts) {
    Vector3 s = cam->WorldToScreenPoint(p);
    // s carries the depth in its z, and the way back needs it: x and y alone name a whole ray, not
    // a point.
    Vector3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(glm::length(back - p), 0.f, 1e-3f);
    // The matrices give the same point.
    Vector4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix() * Vector4(p, 1);
    Vector3 v = cam->WorldToViewportPoint(p);
    // After the division by w the visible range is -1..1, and the viewport's is 0..1, so a point
    // on the view axis goes from 0 to 0.5.
    EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, v.x, 1e-4f);
    EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, v.y, 1e-4f);
    // The viewport's z is the distance along the camera's forward axis, not the straight-line
    // distance. For the point {0, 0, 0} that is the offset (-3, -2, 10) projected onto forward.
    EXPECT_NEAR(v.z, glm::dot(p - Vector3(3, 2, -10), cam->transform()->forward()), 1e-4f);
    Camera::Ray ray = cam->ScreenPointToRay(s);
    // The dot product is the distance along the ray only if direction has length 1, so a ray that
    // is not normalized fails here as well as one that misses the point.
    Vector3 onRay = ray.origin + ray.direction * glm::dot(p - ray.origin, ray.direction);
    EXPECT_NEAR(glm::length(onRay - p), 0.f, 1e-3f);
  }
  // Plain camera at the origin: +X right, +Y up, behind gives a negative z.
  auto* plain = MakeCamera({0, 0, 0})->GetComponent<Camera>();
  EXPECT_GT(plain->WorldToViewportPoint({1, 0, 10}).x, 0.5f);
  EXPECT_GT(plain->WorldToViewportPoint({0, 1, 10}).y, 0.5f);
  EXPECT_LT(plain->WorldToViewportPoint({0, 0, -5}).z, 0.f);
  EXPECT_NEAR(plain->aspect(), 720.f / 1280.f, 1e-6f);
  EXPECT_NEAR(plain->WorldToScreenPoint({0, 0, 10}).x, 360.f, 1e-3f);
}

// Reading material() gives a renderer its own copy and puts it in the place of the shared one;
// sharedMaterial() hands out what is there without copying. Code that only wants to look should
// use sharedMaterial(), or it splits the renderer off from the other sharers.
TEST_F(ComponentTest, MaterialIsCopiedOnFirstAccessAndSharedOtherwise) {
  auto shared = std::make_shared<Material>("Standard");
  shared->name = "Car";
  shared->set_color(Color::red());
  auto* a = MakeBox("A", {0, 0, 0}, Color::white())->GetComponent<MeshRenderer>();
  auto* b = MakeBox("B", {0, 0, 0}, Color::white())->GetComponent<MeshRenderer>();
  a->set_sharedMaterial(shared);
  b->set_sharedMaterial(shared);
  auto own = a->material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->name, "Car (Instance)");
  EXPECT_EQ(own->color(), Color::red()) << "the copy starts with every property";
  EXPECT_EQ(a->material(), own) << "later calls return the same copy";
  EXPECT_EQ(a->sharedMaterial(), own);
  // Set by property name on purpose: "_Color" and color() are two ways to the same value, and the
  // change must stay in the copy.
  own->SetColor("_Color", {0, 1, 0, 1});
  EXPECT_EQ(shared->color(), Color::red());
  EXPECT_EQ(b->sharedMaterial(), shared);
  shared->set_color({0, 0, 1, 1});
  EXPECT_EQ(b->sharedMaterial()->color(), Color(0, 0, 1, 1)) << "a shared change reaches every sharer";
  EXPECT_EQ(own->color(), Color(0, 1, 0, 1));
  // A material given as the renderer's own is not copied again.
  auto mine = std::make_shared<Material>("Unlit/Color");
  b->set_material(mine);
  EXPECT_EQ(b->material(), mine);

  // The colour read is the one set last, whatever was read before.
  const Color before = mine->color();
  mine->set_color({0.5f, 0.25f, 0, 1});
  EXPECT_NE(mine->color(), before);
  EXPECT_EQ(mine->color(), Color(0.5f, 0.25f, 0, 1));
  // After a read through color(), a write by name has to show in the next read as well; a colour
  // remembered from the earlier read would still be {0.5, 0.25, 0}.
  mine->SetColor("_Color", {0, 0, 0.75f, 1});
  EXPECT_EQ(mine->color(), Color(0, 0, 0.75f, 1));
  // shared has been blue since the set_color above, so blue is what arrives here.
  mine->CopyPropertiesFromMaterial(*shared);
  EXPECT_EQ(mine->color(), Color(0, 0, 1, 1)) << "taken over with the other's properties";
  // Changing the source after the copy shows that the values were taken over, not linked: mine
  // stays blue while shared turns green.
  shared->set_color(Color(0, 1, 0, 1));
  EXPECT_EQ(mine->color(), Color(0, 0, 1, 1));
  EXPECT_EQ(shared->color(), Color(0, 1, 0, 1));
  const Material plain("Standard");
  // plain has had no colour set, so copying from it must also remove the blue mine held. Merging
  // in just the properties the source has would leave the blue behind.
  mine->CopyPropertiesFromMaterial(plain);
  EXPECT_EQ(mine->color(), plain.color()) << "no colour of its own any more: the shader's";
}

// Covers how a value is looked up (the material's own, then the global one), how JSON fills a
// material, and what JSON that can't be used leaves behind.
TEST_F(ComponentTest, MaterialPropertiesKeywordsAndJson) {
  Material m("Sky/Dome");
  EXPECT_TRUE(m.HasProperty(WorldBendController::kSkyScrollProperty)) << "declared by the shader";
  EXPECT_FALSE(m.HasProperty("_Nope"));
  // Setting a property the shader does not declare still stores it, and from then on HasProperty
  // reports it.
  m.SetFloat("_Nope", 2.5f);
  EXPECT_TRUE(m.HasProperty("_Nope"));
  // Written by name and read by id, so both must lead to the same slot.
  EXPECT_EQ(m.GetFloat(Shader::PropertyToID("_Nope")), 2.5f);
  m.SetVector("_CurveScroll", {1, 2, 0, 0});
  EXPECT_EQ(m.GetVector("_CurveScroll"), Vector4(1, 2, 0, 0));
  m.set_mainTextureOffset({0.25f, 0.5f});
  m.set_mainTextureScale({2, 3});
  EXPECT_EQ(m.mainTextureOffset(), Vector2(0.25f, 0.5f));
  EXPECT_EQ(m.mainTextureScale(), Vector2(2, 3));
  m.EnableKeyword("EIGHT");
  EXPECT_TRUE(m.IsKeywordEnabled("EIGHT"));
  m.DisableKeyword("EIGHT");
  EXPECT_FALSE(m.IsKeywordEnabled("EIGHT"));
  // Globals fill what a material leaves unset; a material's own value wins.
  Shader::SetGlobalFloat("_Wind", 3.f);
  EXPECT_EQ(m.GetFloat("_Wind"), 3.f);
  m.SetFloat("_Wind", 1.f);
  EXPECT_EQ(m.GetFloat("_Wind"), 1.f);

  LogCapture cap;
  auto j = json::parse(R"({"name": "Road", "shader": "Unlit/Texture", "color": [0.5, 0.5, 0.5],
      "floats": {"_Glossiness": 0.2}, "colors": {"_EmissionColor": "#FF000080"}, "keywords": ["TEN"],
      "textures": {"_MainTex": {"procedural": "checker", "width": 4, "height": 4, "cells": 2}},
      "mainTextureScale": [1, 20], "renderQueue": 2100})");
  auto road = Material::FromJson(j, "test");
  // Checked before the bad material below is read, because cap goes on collecting and that one
  // logs errors.
  EXPECT_EQ(cap.Count(LogLevel::Error), 0);
  EXPECT_EQ(road->name, "Road");
  EXPECT_EQ(road->shaderName(), "Unlit/Texture");
  // Three numbers in the JSON leave alpha at 1.
  EXPECT_EQ(road->color(), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_NEAR(road->GetFloat("_Glossiness"), 0.2f, 1e-6f);
  // The last two hex digits are alpha: 80 is 128 of 255, about 0.502.
  EXPECT_NEAR(road->GetColor("_EmissionColor").a, 128 / 255.f, 1e-3f);
  EXPECT_TRUE(road->IsKeywordEnabled("TEN"));
  ASSERT_NE(road->mainTexture(), nullptr);
  EXPECT_EQ(road->mainTexture()->GetPixel(0, 0), Color::white());
  // Two cells over 4 pixels make each cell 2 wide, so x = 0 lies in the first, white cell and x =
  // 2 starts the black one.
  EXPECT_EQ(road->mainTexture()->GetPixel(2, 0), Color::black());
  EXPECT_EQ(road->mainTextureScale(), Vector2(1, 20));
  EXPECT_EQ(road->renderQueue(), 2100);

  auto bad =
      Material::FromJson(json::parse(R"({"shader": "Nope/Nothing", "floats": {"_A": "x"}})"), "bad.json");
  EXPECT_EQ(bad->shader().name, "Standard") << "an unknown shader draws as Standard";
  EXPECT_TRUE(cap.Contains("unknown shader 'Nope/Nothing'", LogLevel::Error));
  EXPECT_TRUE(cap.Contains("bad.json", LogLevel::Error));

  // A file whose root is no object is an error, not a silent default.
  for (const char* text : {"[1, 2]", "5", "\"Standard\""}) {
    LogCapture each;
    auto m = Material::FromJson(json::parse(text), "notobject.json");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader().name, "Standard");
    EXPECT_TRUE(each.Contains("notobject.json", LogLevel::Error)) << text;
    EXPECT_TRUE(each.Contains("a material is a JSON object", LogLevel::Error)) << text;
    LogCapture tex;
    auto t = TextureAssets::Procedural(json::parse(text), "notobject.json");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(tex.Contains("a procedural texture is a JSON object", LogLevel::Error)) << text;
  }
  LogCapture huge;
  // The width has to be cut to the limit before pixels are allocated: 100000000 x 8 at four bytes
  // a pixel would be 3.2 GB.
  auto t = TextureAssets::Procedural(json::parse(R"({"width": 100000000, "height": 8})"), "huge.json");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 4096);
  EXPECT_TRUE(huge.Contains("huge.json: <root> width: 100000000 is outside 1..4096", LogLevel::Error));
}

// Follows a template from JSON to a renderer, then to an instance of it, then does the same with a
// template whose mesh and material can't be found. The camera is there for the frame at the end,
// which needs something to draw for.
TEST_F(ComponentTest, TemplatesBuildRenderersAndCopiesShareTheirMaterials) {
  MakeCamera({0, 0, -10});
  auto j = json::parse(R"({"name": "Car", "components": [{"type": "MeshRenderer",
      "mesh": {"shape": "merged", "parts": [{"shape": "box", "size": [2, 1, 4]},
                                            {"shape": "cylinder", "radius": 0.4, "height": 0.3,
                                             "position": [1, -0.5, 1.5], "rotation": [0, 0, 90],
                                             "color": [0.1, 0.1, 0.1]}]},
      "material": {"shader": "Standard", "color": [1, 0, 0]}}]})");
  LogCapture cap;
  GameObject* car = Resources::Build(j, "Vehicles/Car", nullptr, nullptr);
  ASSERT_NE(car, nullptr);
  auto* r = car->GetComponent<MeshRenderer>();
  ASSERT_NE(r->mesh(), nullptr);
  // Only the cylinder names a colour, yet the box's vertices need an entry too: the colour list
  // runs parallel to the vertex list.
  EXPECT_EQ(r->mesh()->colors.size(), r->mesh()->vertices.size()) << "part colours become vertex colours";
  EXPECT_EQ(r->sharedMaterial()->color(), Color::red());
  EXPECT_EQ(cap.Count(LogLevel::Error), 0);

  // From here r holds own instead of the template's material, so the instance below must pick up
  // own.
  auto own = r->material();
  own->set_color({0, 1, 0, 1});
  GameObject* copy = Instantiate(car);
  auto* rc = copy->GetComponent<MeshRenderer>();
  EXPECT_EQ(rc->sharedMaterial(), own) << "a copy shares the original's material";
  EXPECT_EQ(rc->mesh(), r->mesh()) << "and its mesh";
  // The instance's first material() call splits it off; own staying green shows the white went
  // into the new copy.
  rc->material()->set_color(Color::white());
  EXPECT_EQ(own->color(), Color(0, 1, 0, 1));

  auto bad = json::parse(R"({"name": "Bad", "components": [{"type": "MeshRenderer",
      "mesh": {"shape": "torus"}, "material": "Materials/Missing"}]})");
  GameObject* b = Resources::Build(bad, "Bad", nullptr, nullptr);
  auto* rb = b->GetComponent<MeshRenderer>();
  ASSERT_NE(rb->mesh(), nullptr) << "a bad shape still draws, as a unit box";
  // A box has 6 faces of 2 triangles.
  EXPECT_EQ(rb->mesh()->triangleCount(), 12);
  EXPECT_EQ(rb->sharedMaterial(), nullptr);
  EXPECT_TRUE(cap.Contains("unknown shape 'torus'", LogLevel::Error));
  EXPECT_TRUE(cap.Contains("Materials/Missing", LogLevel::Error));
  engine->RunFrames(1);
  // The material stayed null, so this record shows that a missing material does not keep the
  // renderer from being drawn.
  EXPECT_EQ(null->RecordsOf("Bad").size(), 1u) << "drawn with the default material";
}

// Builds each shape by the route a template takes, JSON through the field reader into a
// descriptor, and checks the triangles' winding against the stored normals. A shape with both
// turned inside out would pass that comparison; the sign of the volume catches it for the closed
// ones.
TEST_F(ComponentTest, ProceduralShapesAreClosedWithOutwardFronts) {
  struct Case {
    const char* json;
    bool closed;
  } cases[] = {
      {R"({"shape": "box", "size": [1, 2, 3], "subdivisions": 4})", true},
      {R"({"shape": "sphere", "radius": 2})", true},
      {R"({"shape": "cylinder", "radius": 1, "height": 2})", true},
      {R"({"shape": "capsule", "radius": 0.5, "height": 3})", true},
      {R"({"shape": "extrude", "profile": [[0,0],[2,0],[2,1],[1,0.4],[0,1]], "length": 2})", true},
      {R"({"shape": "plane", "size": [4, 0, 4], "subdivisions": 3})", false},
      {R"({"shape": "quad", "size": [2, 1, 0]})", false},
  };
  for (const auto& c : cases) {
    MeshDescriptor d;
    FieldContext ctx;
    json src = json::parse(c.json);
    FieldReader r(src, ctx);
    d.Fields(r);
    auto m = MeshShapes::Build(d);
    std::string why;
    ASSERT_TRUE(m->Validate(&why)) << c.json << ": " << why;
    ASSERT_GT(m->triangleCount(), 0) << c.json;
    // Fronts agree with the normals, and closed shapes enclose positive volume with them
    // (the divergence sum of a closed surface with outward fronts).
    double volume = 0;
    for (size_t i = 0; i < m->triangles.size(); i += 3) {
      const Vector3& a = m->vertices[m->triangles[i]];
      const Vector3& b = m->vertices[m->triangles[i + 1]];
      const Vector3& cc = m->vertices[m->triangles[i + 2]];
      Vector3 f = glm::cross(b - a, cc - a);
      // The sum is not divided by three because just its sign against the face's own direction
      // matters.
      Vector3 n =
          m->normals[m->triangles[i]] + m->normals[m->triangles[i + 1]] + m->normals[m->triangles[i + 2]];
      // A triangle without area has no direction to compare.
      if (glm::length(f) > 1e-9f) {
        EXPECT_GE(glm::dot(f, n), 0.f) << c.json << " triangle " << i / 3;
      }
      // Signed volume of the tetrahedron from the origin to this triangle. Triangles facing away
      // from the origin add and those facing it subtract, so a closed surface sums to its volume,
      // 6 for the 1 x 2 x 3 box.
      volume += glm::dot(a, glm::cross(b, cc)) / 6.0;
    }
    // For an open shape the sum depends on where the origin lies and says nothing about the
    // winding.
    if (c.closed) {
      EXPECT_GT(volume, 0.0) << c.json;
    }
  }
  MeshDescriptor box;
  box.size = {1, 2, 3};
  auto m = MeshShapes::Build(box);
  EXPECT_EQ(m->bounds().min, Vector3(-0.5f, -1, -1.5f));
  EXPECT_EQ(m->bounds().max, Vector3(0.5f, 1, 1.5f));
  // The concave extrusion's caps cover exactly the outline's area.
  MeshDescriptor ex;
  ex.shape = "extrude";
  ex.profile = {{0, 0}, {2, 0}, {2, 1}, {1, 0.4f}, {0, 1}};
  auto e = MeshShapes::Build(ex);
  double cap = 0;
  for (size_t i = 0; i < e->triangles.size(); i += 3) {
    const Vector3& a = e->vertices[e->triangles[i]];
    // The cap's normals point along -Z; the sides and the far cap are left out so that one outline
    // is measured.
    if (e->normals[e->triangles[i]].z > -0.5f) continue;  // the front cap only
    Vector3 f = glm::cross(e->vertices[e->triangles[i + 1]] - a, e->vertices[e->triangles[i + 2]] - a);
    cap += glm::length(f) / 2;
  }
  // The 2 x 1 rectangle less the notch, a triangle of base 2 and height 0.6: 2 - 0.6 = 1.4.
  // Cutting the outline as a plain fan from its first point would give 1 + 0.1 + 0.5 = 1.6, as one
  // triangle then lies partly outside it.
  EXPECT_NEAR(cap, 2 * 1 - 0.5 * 2 * 0.6, 1e-4);
  // Equal descriptors share one mesh.
  EXPECT_EQ(MeshShapes::Shared(box), MeshShapes::Shared(box));
}

TEST_F(ComponentTest, BendMovesOnlyWhatLiesAheadOfThePivotAndBias) {
  GameObject* pivot = GameObject::Create("Pivot");
  pivot->transform()->set_position({0, 0, 10});
  auto* bend = GameObject::Create("Bend")->AddComponent<WorldBendController>();
  bend->set_pivotPoint(pivot->transform());
  // x of the bias delays the vertical bend and y the horizontal one, matching the order in the
  // bend vector.
  bend->set_bias({5, 0});
  bend->set_verticalBend(2);
  bend->set_horizontalBend(1);
  EXPECT_EQ(bend->bendVector(), Vector3(2, 1, 0)) << "x and y of the bend vector are the two amounts";
  bend->set_bendVector({-3, 4, 7});
  EXPECT_EQ(bend->verticalBend(), -3.f);
  EXPECT_EQ(bend->horizontalBend(), 4.f);
  EXPECT_EQ(bend->BendPoint({1, 2, 9}), Vector3(1, 2, 9)) << "behind the pivot nothing moves";
  Vector3 p = bend->BendPoint({1, 2, 40});
  float k = BendParams::kCurvature;
  // The point is 30 past the pivot at z = 10, and the offset grows with the square of what is left
  // after the bias: 25 here, the full 30 for x. A positive horizontal amount moves the point
  // toward -X.
  EXPECT_NEAR(p.y, 2 - 3 * k * 25 * 25, 1e-4f) << "vertical: 30 ahead, 5 of them bias";
  EXPECT_NEAR(p.x, 1 - 4 * k * 30 * 30, 1e-4f) << "horizontal: no bias";
  EXPECT_EQ(p.z, 40.f);
  // The slope in degrees is amount x distance / 10, as the roadside keepers turn.
  float d = 50, e = 0.01f;
  bend->set_bendVector({1, 0, 0});
  bend->set_bias({0, 0});
  // Height difference over a step of 0.02 centred on d, which is the slope at d itself. The bias
  // was set to zero first so that d counts from the pivot; for 50 ahead at amount 1 the angle
  // should be 5 degrees.
  float slope = (bend->BendPoint({0, 0, 10 + d + e}).y - bend->BendPoint({0, 0, 10 + d - e}).y) / (2 * e);
  EXPECT_NEAR(std::atan(slope) * math::kRad2Deg, d / 10, 0.1f);
  EXPECT_EQ(WorldBendController::Active(), bend);
  bend->set_enabled(false);
  EXPECT_FALSE(WorldBendController::Current().enabled);
}

// The world bounds are kept between frames; each way they can change shows at once, in the
// bounds and in what the camera culls.
TEST_F(ComponentTest, RendererBoundsFollowTheTransformAndTheMesh) {
  MakeCamera({0, 0, -10});
  GameObject* parent = GameObject::Create("Parent");
  GameObject* box = MakeBox("Box", {0, 0, 0}, Color::white());
  box->transform()->SetParent(parent->transform(), true);
  auto* r = box->GetComponent<MeshRenderer>();
  auto centre = [&] { return r->bounds().center(); };
  // Runs a frame before looking, since the records tell what the last frame drew. That frame also
  // reads the bounds, so the moves that follow meet bounds already worked out once.
  auto drawn = [&] {
    engine->RunFrames(1);
    return !null->RecordsOf("Box").empty();
  };
  EXPECT_EQ(centre(), Vector3(0, 0, 0));
  EXPECT_TRUE(drawn());
  EXPECT_EQ(centre(), Vector3(0, 0, 0)) << "read again, unchanged";

  box->transform()->set_localPosition({1, 0, 0});
  EXPECT_EQ(centre(), Vector3(1, 0, 0));
  // Only the parent moves here; the child's own local position stays {1, 0, 0}, so the change has
  // to reach the renderer through the hierarchy.
  parent->transform()->set_position({0, 2, 0});
  EXPECT_EQ(centre(), Vector3(1, 2, 0));
  parent->transform()->set_position({0, 0, -20});  // behind the camera
  EXPECT_FALSE(drawn());
  parent->transform()->set_position({0, 0, 0});
  EXPECT_TRUE(drawn());

  MeshDescriptor d;
  d.shape = "box";
  d.size = {4, 1, 1};
  r->set_meshDescriptor(d);
  EXPECT_EQ(r->bounds().size(), Vector3(4, 1, 1));
  // A mesh of its own, reshaped in place.
  auto mesh = std::make_shared<Mesh>("Own");
  mesh->vertices = {{0, 0, 0}, {1, 1, 1}, {0, 1, 0}};
  mesh->triangles = {0, 1, 2};
  mesh->RecalculateBounds();
  r->set_mesh(mesh);
  EXPECT_EQ(r->bounds().size(), Vector3(1, 1, 1));
  // The renderer keeps the same mesh pointer, so comparing pointers would not reveal this change.
  // Writing a vertex alone does not update the mesh's box; RecalculateBounds does.
  mesh->vertices[1] = {3, 1, 1};
  mesh->RecalculateBounds();
  EXPECT_EQ(r->bounds().size(), Vector3(3, 1, 1));
}

// The corner-by-corner boxes the collector's shortcuts must reproduce bit for bit.
Box3 CornerBox(const Box3& b, const std::function<Vector3(const Vector3&)>& map) {
  Box3 out;
  // The three bits of i pick min or max for x, y and z: i = 5 (binary 101) is max x, min y, max z.
  for (int i = 0; i < 8; ++i)
    out.Encapsulate(
        map({(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z}));
  return out;
}

// Compares two shortcuts with the long way round, using plain equality and no tolerance.
// Reordering float operations in either one can change the last bit and fail the test.
TEST_F(ComponentTest, WorldBoundsAndBentDepthsAreExactlyThoseOfTheEightCorners) {
  // The fixed seed repeats the same boxes from run to run, so a failing case number can be looked
  // at again.
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-1.f, 1.f);
  auto v3 = [&](float scale) { return Vector3(u(rng), u(rng), u(rng)) * scale; };
  for (int i = 0; i < 200; ++i) {
    Box3 local;
    local.Encapsulate(v3(3));
    local.Encapsulate(v3(3));
    // The scale is 0.5 plus up to 2 on each axis, so it never reaches zero or mirrors the box.
    Matrix4x4 m = math::TRS(v3(500), math::Euler(v3(180)), Vector3(0.5f) + glm::abs(v3(2)));
    Box3 want = CornerBox(local, [&](const Vector3& c) { return Vector3(m * Vector4(c, 1.f)); });
    Box3 got = local.Transformed(m);
    ASSERT_TRUE(got.valid);
    EXPECT_EQ(got.min, want.min) << "case " << i;
    EXPECT_EQ(got.max, want.max) << "case " << i;
  }
  // An empty box has no corners to move and must stay empty rather than become a box around the
  // matrix's origin.
  EXPECT_FALSE(Box3{}.Transformed(Matrix4x4(1.f)).valid);

  // Boxes ahead of a camera under a bend that climbs and turns: each one's sorting depth is
  // that of the centre of its bent corners, as the bent shader draws them.
  GameObject* camGo = MakeCamera({0, 3, -10}, {5, 0, 0});
  auto* bend = GameObject::Create("Bend")->AddComponent<WorldBendController>();
  GameObject* pivot = GameObject::Create("Pivot");
  pivot->transform()->set_position({0, 0, 4});
  bend->set_pivotPoint(pivot->transform());
  bend->set_bias({3, 8});
  bend->set_bendVector({-2.5f, 3.5f, 0});
  // Depths of 0 to 120 put boxes before, across and beyond the points where the bend sets in: z =
  // 7 for the vertical part (pivot 4 plus bias 3) and z = 12 for the horizontal one.
  std::uniform_real_distribution<float> depth(0.f, 120.f);
  std::vector<MeshRenderer*> boxes;
  for (int i = 0; i < 60; ++i) {
    Vector3 at(u(rng) * 4, u(rng) * 2, depth(rng));
    GameObject* go =
        MakeBox("Box" + std::to_string(i), at, Color::white(), "Standard", Vector3(0.5f) + glm::abs(v3(4)));
    go->transform()->set_eulerAngles(v3(40));
    boxes.push_back(go->GetComponent<MeshRenderer>());
  }
  engine->RunFrames(1);
  CameraFrame f = render->BuildFrame(*camGo->GetComponent<Camera>());
  ASSERT_TRUE(f.bend.enabled);
  size_t checked = 0;
  for (MeshRenderer* r : boxes) {
    // The corners bent are those of the renderer's world box, not of the turned mesh, and the
    // depth is taken at the centre of the box around the results.
    Box3 bent = CornerBox(r->bounds(), [&](const Vector3& c) { return f.bend.Apply(c); });
    float want = glm::dot(bent.center() - f.position, f.forward);
    for (const DrawItem& it : f.items)
      if (it.object == r->gameObject()) {
        EXPECT_EQ(it.viewDepth, want) << r->gameObject()->name;
        ++checked;
      }
  }
  // Culled boxes have no item and are passed over above, so without this count an empty frame
  // would pass.
  EXPECT_GT(checked, 30u) << "most boxes are in view";
}

TEST_F(ComponentTest, TemporaryRenderTexturesAreReusedAndReleasedOnce) {
  RenderTexture::CollectTemporaries(Time::frameCount() + 1000);  // start from an empty pool
  auto a = RenderTexture::GetTemporary(64, 32, 0);
  auto b = RenderTexture::GetTemporary(64, 32, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(RenderTexture::liveTemporaryCount(), 2u);
  RenderTexture::ReleaseTemporary(a);
  // a was handed back and has the right size, so it is taken again; b has the same size but is
  // still out.
  auto c = RenderTexture::GetTemporary(64, 32, 0);
  EXPECT_EQ(c, a) << "a released texture of the same size comes back";
  auto d = RenderTexture::GetTemporary(32, 32, 0);
  EXPECT_NE(d, b);
  LogCapture cap;
  RenderTexture::ReleaseTemporary(b);
  RenderTexture::ReleaseTemporary(b);
  EXPECT_TRUE(cap.Contains("not a taken temporary", LogLevel::Warning));
  // The pool holds b alone, as a went out again as c. A second entry for b would let two later
  // callers draw into one texture.
  EXPECT_EQ(RenderTexture::pooledCount(), 1u) << "a double release does not hand the texture out twice";
  RenderTexture::ReleaseTemporary(c);
  RenderTexture::ReleaseTemporary(d);
  RenderTexture::CollectTemporaries(Time::frameCount() + 100);
  EXPECT_EQ(RenderTexture::pooledCount(), 0u) << "unused temporaries are dropped after a while";
}

TEST_F(ComponentTest, PngRoundTripAndBadFiles) {
  std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40, 50, 60};
  // The list above holds 18 bytes, and the 7s fill it up to the 24 that 3 x 2 RGBA pixels take.
  // Alpha varies and is 0 for one coloured pixel, so a writer that drops or multiplies in alpha
  // would show.
  px.resize(3 * 2 * 4, 7);
  std::string path = std::string(NL_BINARY_DIR) + "/render_png_test.png";
  std::string err;
  ASSERT_TRUE(WritePng(path, 3, 2, px, &err)) << err;
  int w = 0, h = 0;
  std::vector<uint8_t> back;
  ASSERT_TRUE(ReadPng(path, w, h, back, &err)) << err;
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(back, px);
  // 4 x 4 pixels need 64 bytes and px has 24; the size must be checked before anything is read
  // from it.
  EXPECT_FALSE(WritePng(path, 4, 4, px, &err)) << "too few pixels";
  EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", 3, 2, px, &err));
  EXPECT_NE(err.find("cannot open"), std::string::npos);
  // Replaces the good file at the same path, so the reader meets a file that opens but whose
  // content is wrong.
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fputs("not a png", f);
  std::fclose(f);
  EXPECT_FALSE(ReadPng(path, w, h, back, &err));
  EXPECT_NE(err.find("not a PNG"), std::string::npos);
  std::remove(path.c_str());
}

}  // namespace rendertest
