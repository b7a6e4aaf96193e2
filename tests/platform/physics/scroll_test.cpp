// The road scene: 300 static tiles under a world root that scrolls every frame, 20 dynamic
// cars resting on them, and a fixed finish line the road passes through.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/core/Time.h"

using namespace platform;
using namespace physics_test;

namespace {

class Scroller : public Behaviour {
 public:
  float speed = 30;
  void Update() override { transform()->Translate({0, 0, -speed * Time::deltaTime()}, Space::World); }
};

TEST_F(PhysicsTest, ThreeHundredScrolledStaticCollidersWithTwentyBodiesStayCorrect) {
  const int road = LayerMask::NameToLayer("Road"), car = LayerMask::NameToLayer("Car");
  GameObject* root = GameObject::Create("World");
  root->AddComponent<Scroller>();
  std::vector<GameObject*> tiles;
  for (int i = 0; i < 300; ++i) {
    // Tile i covers z in [2i - 1, 2i + 1]; tops at y = 0.
    tiles.push_back(
        Box("Tile" + std::to_string(i), {0, -0.25f, 2.f * i}, {4, 0.5f, 2}, false, root->transform()));
    tiles.back()->layer = road;
  }
  std::vector<GameObject*> cars;
  std::vector<ContactLog*> carLogs;
  for (int i = 0; i < 20; ++i) {
    GameObject* c = Box("Car" + std::to_string(i), {i % 2 ? 1.f : -1.f, 0.5f, 30.f * i}, Vector3(1), false,
                        root->transform());
    c->layer = car;
    Body(c, false, true);
    cars.push_back(c);
    carLogs.push_back(Log(c));
  }
  GameObject* finish = Box("Finish", {0, 1, 0}, {10, 4, 0.2f}, true);
  Body(finish, true);
  ContactLog* finishLog = Log(finish);

  engine.RunFrames(190);  // the road has moved 114 m
  ASSERT_NEAR(root->transform()->position().z, -114.f, 1e-2f);

  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(cars[i]->name);
    Vector3 local = cars[i]->transform()->localPosition();
    EXPECT_NEAR(local.x, i % 2 ? 1.f : -1.f, 0.01f);
    EXPECT_NEAR(local.y, 0.5f, 0.02f);  // resting on the road, never through it
    EXPECT_NEAR(local.z, 30.f * i, 0.01f);
    EXPECT_EQ(carLogs[i]->Count("CollisionEnter"), 1);
    EXPECT_EQ(carLogs[i]->Count("CollisionExit"), 0);
    EXPECT_EQ(carLogs[i]->Count("CollisionStay"), 189);
    EXPECT_EQ(carLogs[i]->First("CollisionEnter")->other.get(), tiles[15 * i]->GetComponent<Collider>());
    // Queried between steps, after this frame's scroll: the tile right under the car.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(cars[i]->transform()->position(), {0, -1, 0}, hit, 5.f, 1 << road));
    EXPECT_EQ(hit.collider, tiles[15 * i]->GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 0.5f, 0.02f);
  }

  // The finish line at z = 0 now sits on tile 57 (local z 114); tiles 0-56 and cars 0-3
  // went through it.
  int tileEnters = 0, tileExits = 0, carEnters = 0, carExits = 0;
  for (auto& e : finishLog->entries) {
    bool isTile = e.other->gameObject()->layer == road;
    if (e.what == "TriggerEnter") (isTile ? tileEnters : carEnters)++;
    if (e.what == "TriggerExit") (isTile ? tileExits : carExits)++;
  }
  EXPECT_EQ(tileEnters, 58);
  EXPECT_EQ(tileExits, 57);
  EXPECT_EQ(carEnters, 4);
  EXPECT_EQ(carExits, 4);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(carLogs[i]->Count("TriggerEnter"), i < 4 ? 1 : 0) << i;
  EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 0.05f, 1 << road).size(), 0u);
  EXPECT_EQ(Physics::OverlapSphere({0, -0.1f, 0}, 0.05f, 1 << road).front(),
            tiles[57]->GetComponent<Collider>());
}

}  // namespace
