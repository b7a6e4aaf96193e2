// Animator state machine on the real engine and fixed 1/60 s clock, with the example
// controllers in resources/anim (Example_Rider, Example_Page).
#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

#include "platform/anim/AnimatorSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"

namespace {

using namespace platform;
constexpr double kFrame = 1.0 / 60.0;

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() : engine(NL_RESOURCES_DIR) {
    engine.AddSystem<AnimatorSystem>();
    Time::set_timeScale(1.f);
  }
  // A rider object with the children the example controller animates.
  Animator* MakeRider(const std::string& name = "Rider") {
    GameObject* go = GameObject::Create(name);
    body = GameObject::Create("Body", go->transform())->transform();
    head = GameObject::Create("Head", body)->transform();
    head->set_localPosition({0, 1.5f, 0});
    auto* a = go->AddComponent<Animator>();
    a->set_runtimeAnimatorController("Example_Rider");
    return a;
  }
  AnimatorStateInfo Cur(Animator* a, int layer = 0) { return a->GetCurrentAnimatorStateInfo(layer); }

  Engine engine;
  Transform* body = nullptr;
  Transform* head = nullptr;
};

TEST_F(AnimatorTest, TriggerTransitionWaitsForItsExitTimeThenBlendsForItsDuration) {
  Animator* a = MakeRider();
  engine.RunFrames(10);
  a->SetTrigger("Special_Movement");
  // Idle is 2 s long; the transition may leave at normalised time 0.5 only.
  ASSERT_TRUE(engine.RunUntil([&] { return a->IsInTransition(0); }, 200));
  float t = Cur(a).normalizedTime;
  EXPECT_GE(t, 0.5f);
  EXPECT_LT(t, 0.5f + 1.f / 120.f);
  EXPECT_TRUE(Cur(a).IsName("Idle"));
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Special"));
  EXPECT_FALSE(a->GetBool("Special_Movement"));  // used up by the transition

  // 0.1 s of blending: 6 frames. Clip weights follow the progress.
  engine.RunFrames(3);
  ASSERT_TRUE(a->IsInTransition(0));
  auto clips = a->GetCurrentAnimatorClipInfo(0);
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0].clipName, "Idle");
  EXPECT_NEAR(clips[0].weight, 0.5f, 1e-4);
  engine.RunFrames(3);
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_TRUE(Cur(a).IsTag("Special"));
  EXPECT_NEAR(Cur(a).normalizedTime, 0.1 / 1.5, 1e-4);
  EXPECT_EQ(a->GetNextAnimatorStateInfo(0).shortNameHash, 0);

  // Special's exit time of 1 brings Idle back once its 1.5 s are over.
  ASSERT_TRUE(engine.RunUntil([&] { return Cur(a).IsName("Idle"); }, 200));
  // Leaves Idle on frame 60, Special is current from 66 and ends at 150, then 0.25 s of blend.
  EXPECT_EQ(Time::frameCount(), 60 + 6 + 84 + 15);
}

TEST_F(AnimatorTest, ExitTimeBelowOneRecursEveryLoop) {
  Animator* a = MakeRider();
  a->Play("Idle", 0, 0.6f);  // just past the exit point
  a->SetTrigger("Special_Movement");
  engine.RunFrames(1);
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetBool("Special_Movement"));  // still waiting
  ASSERT_TRUE(engine.RunUntil([&] { return a->IsInTransition(0); }, 400));
  EXPECT_GE(Cur(a).normalizedTime, 1.5f);  // the next loop's exit point
  EXPECT_LT(Cur(a).normalizedTime, 1.5f + 1.f / 120.f);
}

TEST_F(AnimatorTest, BoolConditionAndSpeedParameter) {
  Animator* a = MakeRider();
  engine.RunFrames(1);
  a->SetBool("IdleFast", true);
  a->SetFloat("RideSpeed", 2.f);
  engine.RunFrames(1);
  ASSERT_TRUE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("IdleFast"));
  engine.RunFrames(12);  // 0.2 s in all
  ASSERT_FALSE(a->IsInTransition(0));
  AnimatorStateInfo fast = Cur(a);
  EXPECT_TRUE(fast.IsName("IdleFast"));
  EXPECT_TRUE(fast.IsTag("Idle"));
  EXPECT_EQ(fast.speedMultiplier, 2.f);
  EXPECT_NEAR(fast.normalizedTime, 0.2 * 2, 1e-4);  // 1 s clip at double speed
  EXPECT_EQ(a->GetCurrentAnimatorClipInfo(0)[0].clipName, "Ride_Fast");

  a->set_speed(0.5f);
  engine.RunFrames(6);  // 0.1 s at half animator speed, double state speed
  EXPECT_NEAR(Cur(a).normalizedTime, 0.4 + 0.1, 1e-4);

  a->SetBool("IdleFast", false);
  engine.RunFrames(1);
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, AnyStateTransitionsTakeOverFromEveryState) {
  Animator* a = MakeRider();
  a->Play("Special");
  engine.RunFrames(5);
  a->SetBool("IsDead", true);
  engine.RunFrames(1);
  EXPECT_TRUE(Cur(a).IsTag("Dead"));  // duration 0: a cut
  EXPECT_FALSE(a->IsInTransition(0));

  // canTransitionToSelf off: the bool stays on but Dead is not restarted; as a one-shot
  // its time keeps growing past 1 and the pose holds the last key.
  engine.RunFrames(89);  // a cut state starts moving on the frame after it is entered
  EXPECT_TRUE(Cur(a).IsName("Dead"));
  EXPECT_NEAR(Cur(a).normalizedTime, 89 * kFrame, 1e-4);
  EXPECT_NEAR(math::Angle(head->localRotation(), math::Euler(90, 0, 0)), 0.f, 0.1f);

  // Int conditions pick the hit: HitIndex 1 is Greater than 0.
  a->SetInteger("HitIndex", 1);
  a->SetTrigger("Hit");
  engine.RunFrames(1);
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Hit_1"));
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsTag("Hit"));
  EXPECT_FALSE(a->GetBool("Hit"));
  a->SetBool("IsDead", false);
  engine.RunFrames(6);
  EXPECT_TRUE(Cur(a).IsName("Hit_1"));
  EXPECT_EQ(a->GetCurrentAnimatorClipInfo(0)[0].clipName, "Hit_Kick");
  EXPECT_NEAR(a->GetCurrentAnimatorClipInfo(0)[0].length, 0.6f, 1e-6);
}

TEST_F(AnimatorTest, PlayByNameOrHashWithNormalisedTime) {
  Animator* a = MakeRider();
  engine.RunFrames(3);
  a->Play("Special", 0, 0.5f);
  EXPECT_TRUE(Cur(a).IsName("Special"));  // at once
  EXPECT_FLOAT_EQ(Cur(a).normalizedTime, 0.5f);
  engine.RunFrames(30);
  EXPECT_NEAR(Cur(a).normalizedTime, 0.5 + 0.5 / 1.5, 1e-4);
  float before = Cur(a).normalizedTime;
  a->Play("Special");  // already playing: keeps its time
  EXPECT_FLOAT_EQ(Cur(a).normalizedTime, before);
  a->Play("Idle");  // another state: from the start
  EXPECT_EQ(Cur(a).normalizedTime, 0.f);

  a->Play(Animator::StringToHash("Base Layer.Dead"), 0, 0.25f);
  EXPECT_TRUE(Cur(a).IsName("Base Layer.Dead"));
  EXPECT_FLOAT_EQ(Cur(a).normalizedTime, 0.25f);
  engine.RunFrames(6);
  a->Play(0, -1, 0.f);  // hash 0: the current state again, from its start
  EXPECT_TRUE(Cur(a).IsName("Dead"));
  EXPECT_EQ(Cur(a).normalizedTime, 0.f);

  // Play cuts a running transition; the second layer's state is found with layer -1.
  a->SetBool("IsDead", false);
  a->Play("Idle");
  a->SetBool("IdleFast", true);
  engine.RunFrames(1);
  ASSERT_TRUE(a->IsInTransition(0));
  a->Play("Special", 0, 0.f);
  EXPECT_FALSE(a->IsInTransition(0));
  a->Play("Lean", -1, 0.5f);
  EXPECT_FLOAT_EQ(Cur(a, 1).normalizedTime, 0.5f);

  LogCapture cap;
  a->Play("Wheelie");
  a->Play("Wheelie");
  a->Play("Idle", 5);
  EXPECT_EQ(cap.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(cap.Contains("no state \"Wheelie\""));
  EXPECT_TRUE(cap.Contains("no layer 5"));
}

TEST_F(AnimatorTest, NormalisedTimeGrowsOverLoopsAndCurvesFollowIt) {
  Animator* a = MakeRider();
  const Vector3 rest = body->localPosition();
  engine.RunFrames(60);  // 1 s of a 2 s loop: the bob's top
  EXPECT_NEAR(Cur(a).normalizedTime, 0.5, 1e-4);
  EXPECT_NEAR(body->localPosition().y, 0.1f, 1e-4);
  engine.RunFrames(120);  // 1.5 loops
  AnimatorStateInfo info = Cur(a);
  EXPECT_NEAR(info.normalizedTime, 1.5, 1e-4);
  EXPECT_TRUE(info.loop);
  EXPECT_FLOAT_EQ(info.length, 2.f);
  EXPECT_TRUE(info.IsName("Idle") && info.IsName("Base Layer.Idle") && !info.IsName("Lean"));
  EXPECT_TRUE(info.IsTag("Idle") && !info.IsTag("Hit"));
  EXPECT_EQ(info.tagHash, Animator::StringToHash("Idle"));
  EXPECT_NEAR(body->localPosition().y, 0.1f, 1e-4);
  engine.RunFrames(30);
  EXPECT_NEAR(body->localPosition().y, 0.05f, 1e-4);

  // Halfway through the 0.2 s blend to IdleFast the pose is halfway between the two.
  a->SetBool("IdleFast", true);
  engine.RunFrames(1);  // starts (Idle at 1.75 + 1/120)
  engine.RunFrames(6);
  float idleY = 0.1f * (1.f - static_cast<float>(std::fmod(Cur(a).normalizedTime * 2.0, 1.0)));
  EXPECT_NEAR(body->localPosition().y, 0.5f * idleY + 0.5f * -0.2f, 1e-3);
  EXPECT_NEAR(body->localPosition().z, 0.05f, 1e-4);

  // An additive layer adds its offset from the rest pose by its weight.
  engine.RunFrames(6);
  a->SetLayerWeight(1, 0.5f);
  engine.RunFrames(1);
  EXPECT_EQ(a->layerCount(), 2);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.5f);
  EXPECT_NEAR(body->localPosition().x, rest.x + 0.25f, 1e-5);
  EXPECT_NEAR(body->localPosition().y, -0.2f, 1e-5);
}

TEST_F(AnimatorTest, UpdateModesPickTheirClock) {
  auto makePage = [](const char* name, AnimatorUpdateMode mode) {
    GameObject* go = GameObject::Create(name);
    GameObject::Create("Panel", go->transform());
    auto* a = go->AddComponent<Animator>();
    a->set_runtimeAnimatorController("Example_Page");
    a->set_updateMode(mode);
    a->Play("Show");
    return a;
  };
  Animator* normal = makePage("Normal", AnimatorUpdateMode::Normal);
  Animator* unscaled = makePage("Unscaled", AnimatorUpdateMode::UnscaledTime);
  Animator* physics = makePage("Physics", AnimatorUpdateMode::AnimatePhysics);

  Time::set_timeScale(0.f);  // the game is paused
  engine.RunFrames(21);      // 0.35 s of real time
  EXPECT_EQ(normal->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
  EXPECT_EQ(physics->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
  EXPECT_NEAR(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5, 1e-4);
  EXPECT_NEAR(unscaled->transform()->Find("Panel")->localScale().x, 0.5f, 1e-4);

  Time::set_timeScale(1.f);
  engine.RunFrames(21);
  EXPECT_NEAR(normal->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5, 1e-4);
  // The physics one moves in whole fixed steps of 0.02 s.
  double steps = physics->GetCurrentAnimatorStateInfo(0).normalizedTime * 0.7 / Time::fixedDeltaTime();
  EXPECT_NEAR(steps, std::round(steps), 1e-3);
  EXPECT_NEAR(steps, 17, 1);
  // Past its end a one-shot holds the last pose.
  engine.RunFrames(60);
  EXPECT_GT(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.f);
  EXPECT_FLOAT_EQ(unscaled->transform()->Find("Panel")->localScale().x, 1.f);
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsAndReactivationStartsOver) {
  Animator* a = MakeRider();
  const Vector3 rest = body->localPosition();
  a->SetBool("IdleFast", true);
  a->SetInteger("HitIndex", 4);
  engine.RunFrames(30);
  ASSERT_TRUE(Cur(a).IsName("IdleFast"));
  a->set_enabled(false);
  engine.RunFrames(30);
  EXPECT_TRUE(Cur(a).IsName("IdleFast"));  // frozen while disabled
  Vector3 held = body->localPosition();
  EXPECT_NE(held, rest);

  // Enabling again, like re-activating the object, is a Rebind: default state, default
  // parameters, children back to their rest pose until the next frame poses them.
  a->set_enabled(true);
  EXPECT_TRUE(Cur(a).IsName("Idle"));
  EXPECT_EQ(Cur(a).normalizedTime, 0.f);
  EXPECT_FALSE(a->GetBool("IdleFast"));
  EXPECT_EQ(a->GetInteger("HitIndex"), 0);
  EXPECT_EQ(body->localPosition(), rest);

  a->gameObject()->SetActive(false);
  a->gameObject()->SetActive(true);
  engine.RunFrames(1);
  EXPECT_NEAR(Cur(a).normalizedTime, kFrame / 2, 1e-5);

  // Rebind finds a new model's children by path.
  Destroy(body->gameObject());
  engine.RunFrames(1);
  Transform* newBody = GameObject::Create("Body", a->transform())->transform();
  newBody->set_localPosition({0, 3, 0});
  a->Rebind();
  engine.RunFrames(1);
  EXPECT_NEAR(newBody->localPosition().y, 0.1f * static_cast<float>(kFrame), 1e-4);
}

TEST_F(AnimatorTest, MissingNamesWarnOnceAndNeverCrash) {
  LogCapture cap;
  Animator* a = MakeRider();  // Body/Head exists; everything is bound
  EXPECT_EQ(cap.Count(LogLevel::Warning), 0);
  a->SetTrigger("Jump");
  a->SetTrigger("Jump");
  EXPECT_FALSE(a->GetBool("Jump"));
  a->SetBool("Hit", true);       // a trigger: wrong kind
  a->SetFloat("HitIndex", 1.f);  // an int: wrong kind
  EXPECT_TRUE(a->GetBool("IdleFast") == false);
  EXPECT_EQ(cap.Count(LogLevel::Warning), 3);
  EXPECT_TRUE(cap.Contains("no parameter \"Jump\""));
  EXPECT_TRUE(cap.Contains("\"Hit\" is a trigger parameter"));

  // A controller that is not there: one error for the name, one warning per animator.
  GameObject* go = GameObject::Create("Ghost");
  auto* g = go->AddComponent<Animator>();
  g->set_runtimeAnimatorController("No_Such_Controller");
  auto* g2 = GameObject::Create("Ghost2")->AddComponent<Animator>();
  g2->set_runtimeAnimatorController("No_Such_Controller");
  g->SetTrigger("Idle");
  g->Play("Idle");
  EXPECT_FALSE(g->IsInTransition(0));
  EXPECT_EQ(g->GetCurrentAnimatorStateInfo(0).shortNameHash, 0);
  EXPECT_EQ(g->layerCount(), 0);
  engine.RunFrames(2);
  EXPECT_TRUE(cap.Contains("animator controller \"No_Such_Controller\": cannot load", LogLevel::Error));
  EXPECT_TRUE(cap.Contains("no controller is playing"));
  EXPECT_EQ(g->runtimeAnimatorController(), "No_Such_Controller");

  // A child the curves name but the model lacks.
  GameObject* bare = GameObject::Create("Bare");
  bare->AddComponent<Animator>()->set_runtimeAnimatorController("Example_Rider");
  engine.RunFrames(1);
  EXPECT_TRUE(cap.Contains("no child \"Body\""));
  EXPECT_TRUE(cap.Contains("no child \"Body/Head\""));
}

TEST_F(AnimatorTest, BuiltFromATemplateWithItsFields) {
  json tpl = json::parse(R"({"name": "Stand", "children": [{"name": "Panel"}],
    "components": [{"type": "Animator", "runtimeAnimatorController": "Example_Page",
                    "updateMode": "UnscaledTime", "speed": 2}]})");
  GameObject* go = Resources::Build(tpl, "test", nullptr, nullptr);
  ASSERT_NE(go, nullptr);
  auto* a = go->GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->updateMode(), AnimatorUpdateMode::UnscaledTime);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Hide"));
  Time::set_timeScale(0.f);
  engine.RunFrames(6);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1 * 2 / 0.5, 1e-4);
}

TEST(AnimatorSystemAddedLate, PicksUpAnimatorsThatWereAlreadyActive) {
  Engine engine(NL_RESOURCES_DIR);
  GameObject* go = GameObject::Create("Page");
  GameObject::Create("Panel", go->transform());
  auto* a = go->AddComponent<Animator>();
  a->set_runtimeAnimatorController("Example_Page");
  engine.RunFrames(3);
  engine.AddSystem<AnimatorSystem>();
  engine.RunFrames(6);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1 / 0.5, 1e-4);
  EXPECT_EQ(engine.GetSystem<AnimatorSystem>()->animatorCount(), 1u);
}

TEST(AnimatorControllerContent, BadItemsAreReportedAndLeftOut) {
  json j = json::parse(R"({
    "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Go", "type": "bool"},
                   {"name": "N", "type": "int", "default": 1.5}, {"name": "X", "type": "vector"},
                   {"name": "F", "type": "float", "default": 2}],
    "layers": [
      {"name": "Base", "defaultState": "Nope",
       "states": [{"name": "A", "length": 0}, {"name": "A"}, {"name": "B", "speedParameter": "Go",
                   "curves": [{"path": "", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]},
                              {"path": "P", "property": "colour", "keys": [{"time": 0, "value": [0, 0, 0]}]},
                              {"path": "P", "property": "scale", "keys": [{"time": 0, "value": [1, 1]}]},
                              {"path": "P", "property": "scale", "keys": [{"time": 1, "value": [2, 2, 2]}, {"time": 0, "value": [1, 1, 1]}]}]}],
       "transitions": [{"from": "A", "to": "Z", "hasExitTime": true},
                       {"from": "A", "to": "B"},
                       {"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "Greater", "threshold": 1}]},
                       {"from": "A", "to": "B", "conditions": [{"parameter": "F", "mode": "Less"}]},
                       {"from": "Any State", "to": "B", "conditions": [{"parameter": "Go", "mode": "If"}]}]},
      {"name": "Empty", "states": []}
    ]})");
  LogCapture cap;
  auto c = AnimatorController::FromJson(j, "Broken");
  // 2nd Go, N default, X type; A length, 2nd A, B speed parameter, empty path, colour,
  // short value; default state; Z, no conditions, Greater on trigger, missing threshold
  // (each with its "left out" line); empty layer.
  EXPECT_EQ(c->errorCount(), 17);
  EXPECT_TRUE(
      cap.Contains("animator controller Broken: layer \"Base\": state \"A\": \"length\" must be above 0"));
  ASSERT_EQ(c->parameters().size(), 3u);
  ASSERT_EQ(c->layers().size(), 1u);
  const AnimatorLayer& base = c->layers()[0];
  ASSERT_EQ(base.states.size(), 2u);
  EXPECT_EQ(base.states[0].length, 1.f);
  EXPECT_EQ(base.defaultState, 0);
  EXPECT_EQ(base.states[1].speedParameter, -1);
  ASSERT_EQ(base.states[1].curves.size(), 1u);
  EXPECT_EQ(base.states[1].curves[0].Sample(0.5f), Vector3(1.5f));  // keys sorted
  EXPECT_EQ(base.transitions.size(), 1u);
  EXPECT_EQ(base.anyStateTransitions.size(), 1u);

  EXPECT_EQ(AnimatorController::FromJson(json::array(), "NotAnObject")->errorCount(), 1);
}

}  // namespace
