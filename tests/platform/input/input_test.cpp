// Input snapshot: scripted touches, keys, buttons, axes, the accelerometer and the SDL
// mapping, driven through real engine frames on the fixed 1/60 s clock.
#include "platform/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInput.h"
#include "support/TempDir.h"

namespace {

using namespace platform;
// Expected times and easing steps below are written as multiples of this step; 3 * kDt, for
// example, is 0.05.
constexpr float kDt = 1.f / 60.f;

// Each test gets its own engine with an InputSystem and one ScriptedInput feeding it. Tests queue
// entries by frame number, run to a frame with RunTo and read the static Input functions. The
// frame numbers in the scripts are absolute, so they rely on the count starting afresh with each
// engine.
class InputTest : public ::testing::Test {
 protected:
  InputTest() : engine(NL_RESOURCES_DIR) {
    system = engine.AddSystem<InputSystem>();
    script = system->AddSource<ScriptedInput>();
  }
  // Runs frames until the one numbered `frame` has finished.
  void RunTo(int frame) {
    while (Time::frameCount() < frame) engine.Frame();
  }
  // Built in the initialiser list, because the constructor body needs it to create the other two.
  // The pointers below are borrowed; the fixture never deletes them.
  Engine engine;
  InputSystem* system;
  ScriptedInput* script;
};

// Frame 5 has no entry, so the finger still counts as touching but reads Stationary with no delta.
// Ended is readable on frame 6 only, and frame 7 has no touch.
TEST_F(InputTest, TouchDragReportsPhasesPositionsAndDeltasPerFrame) {
  script->TouchAt(2, 0, TouchPhase::Began, {100, 200})
      .TouchAt(3, 0, TouchPhase::Moved, {110, 205})
      .TouchAt(4, 0, TouchPhase::Moved, {130, 215})
      .TouchAt(6, 0, TouchPhase::Ended, {135, 215});
  struct Row {
    int frame;
    int count;
    TouchPhase phase;
    Vector2 pos, delta;
    float deltaTime;
  };
  // Rows must stay in rising frame order: RunTo only moves forward and does nothing for a frame
  // already reached.
  const Row rows[] = {
      {1, 0, {}, {}, {}, 0},
      {2, 1, TouchPhase::Began, {100, 200}, {0, 0}, 0},
      {3, 1, TouchPhase::Moved, {110, 205}, {10, 5}, kDt},
      {4, 1, TouchPhase::Moved, {130, 215}, {20, 10}, kDt},
      {5, 1, TouchPhase::Stationary, {130, 215}, {0, 0}, kDt},
      {6, 1, TouchPhase::Ended, {135, 215}, {5, 0}, 2 * kDt},  // last change was frame 4
      {7, 0, {}, {}, {}, 0},
  };
  for (const Row& r : rows) {
    RunTo(r.frame);
    SCOPED_TRACE(r.frame);
    ASSERT_EQ(Input::touchCount(), r.count);
    // Rows without a touch leave their other columns unread, and GetTouch(0) would be out of range
    // there.
    if (r.count == 0) continue;
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, r.phase);
    EXPECT_EQ(t.position, r.pos);
    // The delta is measured from the previous reported spot: frame 4 gives (130, 215) - (110, 205)
    // = (20, 10).
    EXPECT_EQ(t.deltaPosition, r.delta);
    EXPECT_NEAR(t.deltaTime, r.deltaTime, 1e-4);
  }
}

// Touches are listed in the order they began, not by finger id, so finger 3 comes before finger 1.
TEST_F(InputTest, TwoFingersKeepTheirIdsAndOrder) {
  script->TouchAt(1, 3, TouchPhase::Began, {10, 10})
      .TouchAt(2, 1, TouchPhase::Began, {50, 50})
      .TouchAt(3, 3, TouchPhase::Ended, {12, 10})
      .TouchAt(3, 1, TouchPhase::Moved, {60, 50});
  // Finger 3 has no entry for frame 2, so it turns Stationary while finger 1 begins.
  RunTo(2);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  // The ended finger still holds index 0 during its last frame, so finger 1 is still found at
  // index 1.
  RunTo(3);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  // With finger 3 gone, finger 1 slides down to index 0. Code that follows a finger across frames
  // must therefore match fingerId, not the index.
  RunTo(4);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);

  LogCapture cap;
  // One touch is left, so index 5 is out of range. The call logs an error and returns a touch
  // whose fingerId is -1.
  Touch none = Input::GetTouch(5);
  EXPECT_EQ(none.fingerId, -1);
  EXPECT_TRUE(cap.Contains("out of range", LogLevel::Error));
}

TEST_F(InputTest, TapWithinOneFrameStillReadsBeganThenEnded) {
  // A tap shorter than a frame, then a second tap at the same spot: tapCount 2.
  script->TouchAt(2, 0, TouchPhase::Began, {40, 40}).TouchAt(2, 0, TouchPhase::Ended, {40, 40});
  script->TouchAt(6, 0, TouchPhase::Began, {45, 42}).TouchAt(7, 0, TouchPhase::Ended, {45, 42});
  script->TouchAt(9, 0, TouchPhase::Began, {400, 40});  // far away: a first tap again
  // Both entries are due on frame 2, but a touch shows one phase per frame: Began is read now and
  // Ended waits for frame 3.
  RunTo(2);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  RunTo(3);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  RunTo(4);
  EXPECT_EQ(Input::touchCount(), 0);
  // This tap begins three frames after the first was released and only (5, 2) pixels away, so it
  // counts as the second of a pair.
  RunTo(6);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
  // The jump from (45, 42) to (400, 40) is 355 pixels across, so the count starts over at 1
  // although only two frames have passed since the last release.
  RunTo(9);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

// Space is held on frames 3 to 5 and button 1 on frames 3 and 4; the release frame itself already
// reads as not held. Escape goes down and up within frame 8, so its release is put off to frame 9
// and the press can still be seen.
TEST_F(InputTest, KeyAndButtonPressedAndReleasedLastExactlyOneFrame) {
  script->KeyDown(3, KeyCode::Space).KeyUp(6, KeyCode::Space);
  script->MouseButton(3, 1, true).MouseButton(5, 1, false);
  script->KeyDown(8, KeyCode::Escape).KeyUp(8, KeyCode::Escape);  // a press within one frame
  struct Row {
    int frame;
    // The first three columns are Space, the next three mouse button 1 and the last three Escape.
    // The back column doubles as Escape's down edge, which is why the anyKeyDown check uses it.
    bool held, down, up, btn, btnDown, btnUp, back, escHeld, escUp;
  };
  const Row rows[] = {
      {2, false, false, false, false, false, false, false, false, false},
      {3, true, true, false, true, true, false, false, false, false},
      {4, true, false, false, true, false, false, false, false, false},
      {5, true, false, false, false, false, true, false, false, false},
      {6, false, false, true, false, false, false, false, false, false},
      {7, false, false, false, false, false, false, false, false, false},
      {8, false, false, false, false, false, false, true, true, false},
      {9, false, false, false, false, false, false, false, false, true},
      {10, false, false, false, false, false, false, false, false, false},
  };
  for (const Row& r : rows) {
    RunTo(r.frame);
    SCOPED_TRACE(r.frame);
    EXPECT_EQ(Input::GetKey(KeyCode::Space), r.held);
    EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), r.down);
    EXPECT_EQ(Input::GetKeyUp(KeyCode::Space), r.up);
    EXPECT_EQ(Input::GetMouseButton(1), r.btn);
    EXPECT_EQ(Input::GetMouseButtonDown(1), r.btnDown);
    EXPECT_EQ(Input::GetMouseButtonUp(1), r.btnUp);
    EXPECT_EQ(Input::backKeyPressed(), r.back);
    EXPECT_EQ(Input::GetKey(KeyCode::Escape), r.escHeld);
    EXPECT_EQ(Input::GetKeyUp(KeyCode::Escape), r.escUp);
    // Held mouse buttons are part of the expected answer here, as their down edges are in the
    // anyKeyDown line below.
    EXPECT_EQ(Input::anyKey(), r.held || r.btn || r.escHeld);
    EXPECT_EQ(Input::anyKeyDown(), r.down || r.btnDown || r.back);
  }
  EXPECT_FALSE(Input::GetMouseButton(7));  // not a button: false, no crash
}

TEST_F(InputTest, PointerAndScrollAxesScaleAsDocumented) {
  // Both frame 3 moves give absolute spots, so only the last one counts against frame 2: (103, 46)
  // - (100, 50) = (3, -4).
  script->MouseMove(2, {100, 50}).MouseMove(3, {90, 50}).MouseMove(3, {103, 46});  // moves add up
  script->MouseMove(4, {203, 96}).Scroll(4, {0, 2});
  RunTo(2);
  EXPECT_EQ(Input::mousePosition(), Vector3(100, 50, 0));
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);  // the first known spot is not a move from (0, 0)
  RunTo(3);
  // Mouse axes are pixels moved times 0.1, so 3 pixels give 0.3 and -4 give -0.4.
  EXPECT_NEAR(Input::GetAxis("Mouse X"), 0.3f, 1e-5);
  EXPECT_NEAR(Input::GetAxisRaw("Mouse Y"), -0.4f, 1e-5);
  RunTo(4);
  // From (103, 46) to (203, 96) is (100, 50) pixels, hence 10 and 5. The mouse axes are not
  // clamped to 1 as the key axes are.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 10.f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 5.f);
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
  // The wheel has the same 0.1 factor: 2 notches read 0.2 on the axis, while mouseScrollDelta
  // keeps the plain 2.
  EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.2f, 1e-6);
  // Movement and scroll belong to one frame; with no entries on frame 5 the axes drop straight to
  // 0 without easing.
  RunTo(5);
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.f);
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);

  LogCapture cap;
  // An unknown axis name reads 0. GetAxis and GetAxisRaw share the record of names already warned
  // about, so the two calls log one warning.
  EXPECT_EQ(Input::GetAxis("Fire1"), 0.f);
  EXPECT_EQ(Input::GetAxisRaw("Fire1"), 0.f);
  EXPECT_EQ(cap.Count(LogLevel::Warning), 1);  // warned once per name
}

// At 3 per second an axis moves 0.05 per frame towards its raw value. The raw value jumps at once.
TEST_F(InputTest, KeyAxesEaseAtThreePerSecondAndSnapOnReversal) {
  script->KeyDown(2, KeyCode::RightArrow);                         // 20 frames right
  script->KeyUp(22, KeyCode::RightArrow).KeyDown(22, KeyCode::A);  // reverse
  script->KeyDown(30, KeyCode::D);                                 // A and D: raw 0
  script->KeyDown(40, KeyCode::W);
  RunTo(2);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.f);
  // The first step is taken in the very frame the key goes down.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 3 * kDt, 1e-5);
  // Frames 2 to 11 make 10 steps of 0.05, which is 0.5.
  RunTo(11);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4);
  // Frame 21 takes the twentieth step and reaches exactly 1, the full value, just before the
  // reversal.
  RunTo(21);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.f);
  RunTo(22);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.f);
  // Without the snap the value would be easing down from 1 and read 0.95 here. It starts from 0
  // instead and takes one step the other way.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -3 * kDt, 1e-5);  // snapped through 0
  RunTo(30);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.f);
  // Frames 22 to 29 take 8 steps to -0.40. With A and D both held the target is 0, so the axis
  // eases one step back to -0.35 instead of snapping.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.40f + 3 * kDt, 1e-4);  // -0.40 at frame 29, now easing back
  RunTo(40);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.f);
}

TEST_F(InputTest, AxesEaseInRealTimeWhileTheGameIsPaused) {
  // Set before the first frame, so no step runs at normal speed. Frames are still counted while
  // paused, which lets RunTo finish.
  Time::set_timeScale(0.f);
  script->KeyDown(1, KeyCode::UpArrow);
  RunTo(10);
  // Ten frames of 0.05 each; easing by scaled time would have left this at 0.
  EXPECT_NEAR(Input::GetAxis("Vertical"), 0.5f, 1e-4);
}

// Reads the snapshot in Update and again in LateUpdate of the same frame.
class Probe : public Behaviour {
 public:
  // Must be set before frame 7, when Update queues an event through it.
  InputSystem* system = nullptr;
  // Each pair holds a frame number and whether Return was held at that moment.
  std::vector<std::pair<int, bool>> updateSeen, lateSeen;
  void Update() override {
    updateSeen.emplace_back(Time::frameCount(), Input::GetKey(KeyCode::Return));
    // Arrives mid-frame: must not show before the next frame starts.
    if (Time::frameCount() == 7) system->Queue(InputEvent::Key(KeyCode::Return, false));
  }
  // Runs after Update, so on frame 7 it reads the key after the release was queued and must still
  // see it held.
  void LateUpdate() override { lateSeen.emplace_back(Time::frameCount(), Input::GetKey(KeyCode::Return)); }
};

TEST_F(InputTest, EventsForFrameNAppearOnlyAtTheStartOfFrameN) {
  auto* probe = GameObject::Create("Probe")->AddComponent<Probe>();
  probe->system = system;
  script->KeyDown(5, KeyCode::Return);
  RunTo(9);
  std::vector<std::pair<int, bool>> expected;
  // Held on frames 5, 6 and 7. The release queued during frame 7 takes effect at the start of
  // frame 8.
  for (int f = 1; f <= 9; ++f) expected.emplace_back(f, f >= 5 && f <= 7);
  // The probe starts on frame 1, so both lists begin there.
  EXPECT_EQ(probe->updateSeen, expected);
  EXPECT_EQ(probe->lateSeen, expected);
  // The release edge was on frame 8, so it is already over on frame 9.
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return) == false);

  LogCapture cap;
  // Nine frames have finished, so the late entry is handed out on frame 10, the number the warning
  // names.
  script->KeyDown(3, KeyCode::B);  // already past: given at the next frame, with a warning
  engine.Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));
  EXPECT_TRUE(cap.Contains("due before frame 10", LogLevel::Warning));
}

// Entries 0 to 6 are good and 7 to 13 each break a different rule: unknown phase, unknown key,
// negative frame, no frame, mouse without y, tilt that is not a number, and no action at all.
TEST_F(InputTest, ScriptFileFeedsTouchesKeysTiltAndSkipsBadEntries) {
  testsupport::TempDir dir;
  std::string path = dir.Write("script.json", R"({"events": [
    {"frame": 2, "touch": {"id": 0, "phase": "began", "x": 100, "y": 200}},
    {"frame": 3, "touch": {"id": 0, "phase": "moved", "x": 120, "y": 190}},
    {"frame": 3, "keyDown": "Alpha1"},
    {"frame": 3, "tilt": 0.6},
    {"frame": 4, "touch": {"id": 0, "phase": "ended", "x": 120, "y": 190}},
    {"frame": 4, "keyUp": "Alpha1", "mouse": {"x": 5, "y": 6, "button": 0, "down": true}},
    {"frame": 5, "acceleration": [0.1, 0.2, -0.9], "scroll": [1, -1]},
    {"frame": 2, "touch": {"id": 0, "phase": "wiggle", "x": 1, "y": 1}},
    {"frame": 2, "keyDown": "NoSuchKey"},
    {"frame": -1, "keyDown": "A"},
    {"touch": {"id": 1, "phase": "began", "x": 1, "y": 1}},
    {"frame": 2, "mouse": {"x": 5}},
    {"frame": 2, "keyDown": "C", "tilt": "left"},
    {"frame": 2}
  ]})");
  LogCapture cap;
  // Bad entries are logged and dropped one by one while the rest of the script still loads.
  // Numbers too large for a float are treated more strictly and refuse the whole script.
  ASSERT_TRUE(script->LoadFile(path));
  EXPECT_EQ(cap.Count(LogLevel::Error), 8);  // seven bad entries and the summary
  // Entries are numbered from 0 in messages, so event 7 is the eighth one in the array.
  EXPECT_TRUE(cap.Contains("script.json: event 7: unknown touch phase \"wiggle\""));
  EXPECT_EQ(script->lastFrame(), 5);
  EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));  // lying flat until told otherwise

  RunTo(2);
  // That entry holds a valid keyDown beside the bad tilt. An entry is taken whole or not at all,
  // so C stays up.
  EXPECT_FALSE(Input::GetKey(KeyCode::C));  // the half-bad entry added nothing
  RunTo(3);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, -10));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha1));
  EXPECT_NEAR(Input::acceleration().x, 0.6f, 1e-6);
  // A tilt sets x and derives z so that gravity keeps length 1: -sqrt(1 - 0.6 * 0.6) = -0.8. The
  // acceleration entry on frame 5 is passed on as written.
  EXPECT_NEAR(Input::acceleration().z, -0.8f, 1e-6);
  RunTo(4);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // One entry may hold several actions; this release and the mouse press below come from the same
  // one.
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Alpha1));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(5, 6, 0));
  RunTo(5);
  EXPECT_EQ(Input::acceleration(), Vector3(0.1f, 0.2f, -0.9f));
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(1, -1));
  EXPECT_EQ(script->pendingCount(), 0u);

  // Unlike single bad entries, these make the load itself fail: no file, JSON cut off half-way,
  // and an object without an "events" list.
  EXPECT_FALSE(script->LoadFile(dir.path() + "/missing.json"));
  EXPECT_FALSE(script->LoadFile(dir.Write("broken.json", "{\"events\": [")));
  EXPECT_FALSE(script->LoadJson(nlohmann::json{{"frames", 1}}, "inline"));
}

// The Input functions are static and can be called with no InputSystem in the engine. They then
// give resting values instead of failing.
TEST(InputWithoutSystem, AnswersNothingPressedAndLyingFlat) {
  Engine engine(NL_RESOURCES_DIR);
  engine.RunFrames(2);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::anyKey());
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
  EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));
}

// --- SDL mapping, with hand-made events (no window: the set screen size applies) ---

SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y) {
  // Zeroing the event leaves the unset fields at 0.
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
// Only the absolute position is filled in, so the mapping has to work out movement from successive
// spots. SDL counts y downwards from the top.
SDL_Event MouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// Without a scancode the mapping has only the keycode to go by. The zeroed repeat field makes the
// event a fresh press.
SDL_Event Key(Uint32 type, SDL_Keycode sym, SDL_Scancode sc = SDL_SCANCODE_UNKNOWN) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = sc;
  return e;
}
// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Adds an SDL source beside the scripted one. Tests hand events straight to HandleEvent and read
// the result after the next frame.
class SdlInputTest : public InputTest {
 protected:
  SdlInputTest() {
    sdl = system->AddSource<SdlInput>();
    sdl->set_screenSize(800, 600);
  }
  SdlInput* sdl;
};

TEST_F(SdlInputTest, LeftMouseIsOneTouchInBottomLeftPixels) {
  sdl->HandleEvent(MouseMotion(100, 100));
  sdl->HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
  engine.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // SDL's y runs down and the engine's runs up: on a 600 pixel high screen, 600 - 100 = 500.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 500));
  EXPECT_EQ(Input::mousePosition(), Vector3(100, 500, 0));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));

  // A real finger meanwhile gets the next free id; its normalised spot maps to pixels.
  sdl->HandleEvent(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f));
  sdl->HandleEvent(MouseMotion(110, 90));
  sdl->HandleEvent(MouseMotion(120, 80));
  engine.Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // Two motions fall in this frame and count as one move, from (100, 500) to (120, 520).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 20));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  // x is 0.25 * 800 = 200 and y is 600 - 0.25 * 600 = 450.
  EXPECT_EQ(Input::GetTouch(1).position, Vector2(200, 450));
  EXPECT_NEAR(Input::GetAxis("Mouse X"), 2.f, 1e-5);

  sdl->HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 80));
  sdl->HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 120, 80));
  engine.Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));  // right button: pointer only, no touch
  engine.Frame();
  EXPECT_EQ(Input::touchCount(), 1);
  // The finger moves down to index 0 but keeps id 1, even though id 0 is free again.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(SdlInputTest, ArrowKeysTiltTheAccelerometerSmoothly) {
  sdl->HandleEvent(Key(SDL_KEYDOWN, SDLK_RIGHT));
  // The key waits for the next frame, so that frame takes the first tilt step.
  const int start = Time::frameCount() + 1;
  RunTo(start + 5);  // 6 frames = 0.1 s at 2.5 per second
  EXPECT_TRUE(Input::GetKey(KeyCode::RightArrow));
  // Each frame adds 2.5 / 60, about 0.0417, so six frames give 0.25.
  EXPECT_NEAR(Input::acceleration().x, 0.25f, 1e-4);
  EXPECT_NEAR(Input::acceleration().z, -std::sqrt(1 - 0.25f * 0.25f), 1e-4);
  RunTo(start + 30);
  // The tilt stops at 0.5, reached after 12 frames; the rest show that it holds there.
  EXPECT_FLOAT_EQ(Input::acceleration().x, 0.5f);
  sdl->HandleEvent(Key(SDL_KEYDOWN, SDLK_LEFT));  // both held: back to level
  RunTo(start + 60);
  EXPECT_FLOAT_EQ(Input::acceleration().x, 0.f);
  // Left is still held, so letting go of right swings the tilt to the other limit.
  sdl->HandleEvent(Key(SDL_KEYUP, SDLK_RIGHT));
  RunTo(start + 90);
  EXPECT_FLOAT_EQ(Input::acceleration().x, -0.5f);
}

TEST_F(SdlInputTest, BackKeyRepeatsAndFocusLoss) {
  sdl->HandleEvent(Key(SDL_KEYDOWN, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK));
  // Built as another press of A and flagged as a repeat further down, so it differs from the first
  // press only in that flag.
  SDL_Event repeat = Key(SDL_KEYDOWN, SDLK_a);
  sdl->HandleEvent(Key(SDL_KEYDOWN, SDLK_a));
  repeat.key.repeat = 1;
  engine.Frame();
  // The Android back key is read as Escape. No key-up is sent for it, so it is still held when
  // focus goes.
  EXPECT_TRUE(Input::backKeyPressed());
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  sdl->HandleEvent(repeat);  // auto-repeat is not a new press
  sdl->HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
  engine.Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(Input::GetKey(KeyCode::A));
  ASSERT_EQ(Input::touchCount(), 1);

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No key-up or button-up events follow. Losing focus must itself release whatever is held, or
  // keys would stay stuck down.
  sdl->HandleEvent(focus);
  engine.Frame();
  EXPECT_FALSE(Input::anyKey());
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  ASSERT_EQ(Input::touchCount(), 1);
  // The touch is Canceled rather than Ended and stays at its last spot, where y is 600 - 10 = 590.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 590));
}

}  // namespace
