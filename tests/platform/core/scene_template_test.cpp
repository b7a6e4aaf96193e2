// Scene loading by build index and template loading, including bad content.
#include <gtest/gtest.h>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "support/TempDir.h"

using namespace platform;

namespace {

// Builds scenes and templates from JSON files written to a temporary directory, and checks what is
// created, in which frame, and what is logged for bad content. One component with fields of many
// kinds is registered under the type name used in the JSON; its Fields method ties JSON keys to
// members, and its defaults later reveal whether a bad value was dropped. The fixture writes a
// small build list with three scenes and one template, then points an engine at that directory.
// Tests add further files before asking for them by path without the extension.
enum class Mood { Calm, Angry };

// Having its own Fields method makes this struct usable as a nested value: the JSON object under
// "settings" is read through it, so {"count": 5} reaches settings.count.
struct Settings {
  int count = 0;
  std::string label;
  template <class V>
  void Fields(V& v) {
    v("count", count);
    v("label", label);
  }
};

// The bad-content test compares against these defaults. Values such as 7 and 1.5 are not zero, so
// a member that was reset instead of kept would show. Changing a default here means changing those
// checks too.
struct Marker : Behaviour {
  int number = 7;
  float speed = 1.5f;
  bool flag = false;
  std::string text = "default";
  Mood mood = Mood::Calm;
  Vector3 offset{0, 0, 0};
  Color tint = Color::white();
  std::vector<int> list;
  Settings settings;
  Ref<GameObject> target;
  Ref<Transform> targetTransform;
  Ref<Marker> other;
  Prefab prefab;
  AnimationCurve curve;
  int lanes = 3;  // a count with the range a game needs
  float rate = 1.f;
  // The keys are the names used in the JSON and also appear in error lines, as in
  // "SceneTestMarker.number", so renaming one breaks both the templates and the expected messages.
  template <class V>
  void Fields(V& v) {
    // The two extra arguments are the permitted range. A value outside it is logged and replaced
    // by the nearest end: 10000 becomes 20 and -4 becomes 1.
    v("lanes", lanes, 1, 20);
    v("rate", rate, 0.f, 100.f);
    v("number", number);
    v("speed", speed);
    v("flag", flag);
    v("text", text);
    v("mood", mood);
    v("offset", offset);
    v("tint", tint);
    v("list", list);
    v("settings", settings);
    v("target", target);
    v("targetTransform", targetTransform);
    v("other", other);
    v("prefab", prefab);
    v("curve", curve);
  }
  // Remembers whether the reference was already resolved when Awake ran; looking at target
  // afterwards could not tell the two orders apart. The flag is left out of Fields, so JSON does
  // not set it.
  void Awake() override { awokeWithTarget = static_cast<bool>(target); }
  bool awokeWithTarget = false;
};
// The string is what "type" must say in the JSON, and it prefixes the field names in error lines.
// It need not match the C++ name.
NL_REGISTER_COMPONENT(Marker, "SceneTestMarker");

}  // namespace

// An explicit specialisation has to stand in a namespace that encloses the primary template, so
// the unnamed namespace is closed before it and opened again after it.
template <>
struct platform::EnumNames<Mood> {
  // Names are matched to enumerators by position, so the order must follow the enum: index 1 is
  // "Angry", which is Mood::Angry. Their number also sets the range a numeric value may have, here
  // 0 to 1.
  static std::span<const char* const> names() {
    // Static because the returned span only points at the array; a local one would be gone when
    // the caller reads it.
    static const char* const n[] = {"Calm", "Angry"};
    return n;
  }
};

namespace {

class SceneTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The position in this list is the build index: 0 is A, 1 is B, 2 is C, and any other index is
    // refused.
    dir.Write("scenes.json", R"({"scenes": ["Scenes/A", "Scenes/B", "Scenes/C"]})");
    dir.Write("Scenes/A.json", R"({"name": "A", "objects": [{"name": "InA"}, {"name": "KeepMe"}]})");
    // The reference names an object that comes later in the same file, so it can be resolved only
    // after the objects of the scene have been created.
    dir.Write("Scenes/B.json", R"({"name": "B", "objects": [{"name": "InB",
        "components": [{"type": "SceneTestMarker", "target": {"$ref": "Other/Deep"}}]},
        {"name": "Other", "children": [{"name": "Deep"}]}]})");
    dir.Write("Scenes/C.json", R"({"name": "C", "objects": [{"name": "InC"}]})");
    dir.Write("Things/Box.json", R"({"name": "Box", "children": [{"name": "Lid"}]})");
    // The cache is reached through static calls and does not belong to this fixture. Without
    // clearing it, a path such as Things/Box could be answered with content from an earlier test's
    // directory.
    Resources::ClearCache();
    ASSERT_TRUE(engine.scenes().LoadBuildList());
  }
  // Must come before engine, which takes its path on construction; destruction runs in reverse, so
  // the directory also outlives the engine.
  testsupport::TempDir dir;
  Engine engine{dir.path()};
};

}  // namespace

TEST_F(SceneTemplateTest, AsyncAdditiveLoadsCompleteInOrder) {
  engine.scenes().LoadScene(0);
  auto b = engine.scenes().LoadSceneAsync(1, LoadSceneMode::Additive);
  auto c = engine.scenes().LoadSceneAsync(2, LoadSceneMode::Additive);
  ASSERT_TRUE(b && c);
  std::vector<std::string> order;
  // Added after scene A has loaded, so only B and C are recorded.
  engine.scenes().AddSceneLoaded([&](Scene& s, LoadSceneMode) { order.push_back(s.name()); });
  EXPECT_FALSE(b->isDone());
  // Waits for the second load alone; finding the first one done as well shows that they complete
  // in the order requested.
  engine.RunUntil([&] { return c->isDone(); }, 20);
  EXPECT_TRUE(b->isDone());
  EXPECT_EQ(order, (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(engine.scenes().sceneCount(), 3);
  EXPECT_NE(engine.Find("InA"), nullptr);
  EXPECT_NE(engine.Find("InC"), nullptr);
  // References across a scene resolve before Awake.
  auto* m = engine.FindObjectOfType<Marker>();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->awokeWithTarget);
  EXPECT_EQ(m->target->name, "Deep");
  EXPECT_EQ(engine.scenes().LoadSceneAsync(9), nullptr);
}

TEST_F(SceneTemplateTest, SingleLoadDestroysAllButKeptObjects) {
  engine.scenes().LoadScene(0);
  GameObject* keep = engine.Find("KeepMe");
  ASSERT_NE(keep, nullptr);
  DontDestroyOnLoad(keep);
  // A Ref, not a raw pointer, since it can still be tested after its object is destroyed.
  Ref<GameObject> gone(engine.Find("InA"));
  engine.scenes().LoadScene(2, LoadSceneMode::Single);
  EXPECT_FALSE(gone);
  // Compares pointers, so it must be the very same object and not a new one with the same name.
  EXPECT_EQ(engine.Find("KeepMe"), keep);
  EXPECT_NE(engine.Find("InC"), nullptr);
  EXPECT_EQ(engine.scenes().GetActiveScene()->name(), "C");
  EXPECT_FALSE(engine.scenes().LoadScene(-1));
}

TEST_F(SceneTemplateTest, LoadInsideAFrameWaitsForTheNextFrame) {
  struct Loader : Behaviour {
    void Update() override {
      if (!done) {
        // Set before the request, so a further Update cannot ask for the load a second time.
        done = true;
        Engine::Current()->scenes().LoadScene(2, LoadSceneMode::Single);
      }
    }
    bool done = false;
  };
  engine.scenes().LoadScene(0);
  engine.Find("InA")->AddComponent<Loader>();
  engine.RunFrames(1);
  EXPECT_NE(engine.Find("InA"), nullptr) << "the caller survives its own frame";
  engine.RunFrames(1);
  EXPECT_EQ(engine.Find("InA"), nullptr);
  EXPECT_NE(engine.Find("InC"), nullptr);
}

TEST_F(SceneTemplateTest, TemplateFieldsOfEveryKind) {
  // Reference paths are relative to the template's root: "Kid" is its child and the empty path is
  // the root itself. The same path serves three field types, giving an object, a transform or a
  // component according to the member.
  json t = json::parse(R"({"name": "Root", "children": [{"name": "Kid",
      "components": [{"type": "SceneTestMarker"}]}],
    "components": [{"type": "SceneTestMarker", "number": 42, "speed": 2.25, "flag": true, "text": "hi",
      "mood": "Angry", "offset": [1, 2, 3], "tint": "#FF000080", "list": [3, 4],
      "settings": {"count": 5, "label": "x"}, "target": {"$ref": "Kid"}, "targetTransform": {"$ref": ""},
      "other": {"$ref": "Kid"}, "prefab": {"$res": "Things/Box"},
      "curve": {"keys": [[0, 0, 0, 2], [1, 2, 2, 0]]}}]})");
  LogCapture cap;
  GameObject* root = Resources::Build(t, "inline", nullptr, nullptr);
  ASSERT_NE(root, nullptr);
  auto* m = root->GetComponent<Marker>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(cap.Count(LogLevel::Error), 0);
  EXPECT_EQ(m->number, 42);
  EXPECT_FLOAT_EQ(m->speed, 2.25f);
  EXPECT_TRUE(m->flag);
  EXPECT_EQ(m->text, "hi");
  EXPECT_EQ(m->mood, Mood::Angry);
  EXPECT_EQ(m->offset, Vector3(1, 2, 3));
  // The last two hex digits of the colour are its alpha: 80 is 128 in decimal, so 128 / 255, about
  // 0.502.
  EXPECT_NEAR(m->tint.a, 128 / 255.f, 1e-6);
  EXPECT_EQ(m->list, (std::vector<int>{3, 4}));
  EXPECT_EQ(m->settings.count, 5);
  EXPECT_EQ(m->target->name, "Kid");
  EXPECT_EQ(m->targetTransform.get(), root->transform());
  EXPECT_EQ(m->other.get(), root->transform()->Find("Kid")->gameObject()->GetComponent<Marker>());
  EXPECT_EQ(m->prefab.path, "Things/Box");
  // The curve goes from 0 at time 0 to 2 at time 1 with a slope of 2 at both inner ends, a
  // straight line, so halfway it gives 1.
  EXPECT_FLOAT_EQ(m->curve.Evaluate(0.5f), 1.f);
  GameObject* box = Resources::Instantiate(m->prefab);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->name, "Box(Clone)");
  EXPECT_NE(box->transform()->Find("Lid"), nullptr);
}

TEST_F(SceneTemplateTest, BadContentLogsOneClearLineAndKeepsDefaults) {
  // Every case is a template file instantiated at a position, the way gameplay spawns
  // pick-ups; each logs exactly one error line naming the file, and the object is built
  // without the bad part (or refused: null).
  struct Case {
    std::string json;
    const char* expect;  // fragment of the error line
    // True where the template as a whole is rejected and Instantiate returns null; entries that
    // leave it out expect an object.
    bool refused = false;
  };
  // Far beyond the limit of 256 levels, and deep enough that plain recursion over it could exhaust
  // the stack.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  // An unfinished piece of JSON: each case appends one field and then closes the component, the
  // list and the object with }]}.
  const std::string marker = R"({"name": "R", "components": [{"type": "SceneTestMarker", )";
  // The index of an entry becomes its file name. The two self-including cases spell out Bad/Case30
  // and Bad/Case31, so adding, removing or moving an entry above them means renumbering those
  // paths and their expected messages. New cases are simplest to add at the end.
  const Case cases[] = {
      {R"({"name": "R", "components": [{"type": "NoSuchThing"}]})", "unknown component type 'NoSuchThing'"},
      {marker + R"("number": "many"}]})", "SceneTestMarker.number"},
      {marker + R"("number": 1.5}]})", "whole number"},
      {marker + R"("target": {"$ref": "Missing"}}]})", "dangling reference 'Missing'"},
      {marker + R"("prefab": {"$res": "Things/Nope"}}]})", "'Things/Nope' does not exist"},
      {marker + R"("prefab": {"$res": ""}}]})", "SceneTestMarker.prefab: {\"$res\": \"\"} names no template"},
      // Counts and rates outside the range a game needs: the nearest end, named.
      {marker + R"("lanes": 10000}]})", "SceneTestMarker.lanes: 10000 is outside 1..20; using 20"},
      {marker + R"("lanes": -4}]})", "SceneTestMarker.lanes: -4 is outside 1..20; using 1"},
      {marker + R"("rate": 1e30}]})", "SceneTestMarker.rate: 1e+30 is outside 0.0..100.0; using 100.0"},
      {marker + R"("mood": "Sleepy"}]})", "unknown value 'Sleepy'"},
      {marker + R"("offset": [1, 2]}]})", "SceneTestMarker.offset"},
      {R"({"name": "R", "children": [{"$res": "../../etc/passwd"}]})", "not a valid resource path"},
      // Wrong JSON types where the loader expects structure.
      {"5", "a template must be a JSON object, found number", true},
      {"[1, 2]", "a template must be a JSON object, found array", true},
      {R"({"name": "R", "components": [5]})", "components[0]: a component must be a JSON object"},
      {R"({"name": "R", "components": [{"type": 5}]})", "components[0].type: expected a component type name"},
      {R"({"name": "R", "components": {"type": "SceneTestMarker", "$disabled": true}})",
       "components: expected a list of components"},
      {marker + R"("$disabled": "yes"}]})", "SceneTestMarker.$disabled: expected true or false"},
      {R"({"name": 5})", "name: expected a text, found number"},
      {R"({"name": "R", "children": 5})", "children: expected a list of objects"},
      {R"({"name": "R", "children": [5]})", "children[0]: expected an object"},
      {R"({"name": "R", "children": [{"$res": 5}]})", "$res: expected a template path"},
      // Numbers a field cannot hold.
      {marker + R"("mood": 7}]})", "SceneTestMarker.mood: a whole number from 0 to 1"},
      {marker + R"("mood": 1e300}]})", "SceneTestMarker.mood: a whole number from 0 to 1"},
      {marker + R"("number": 3000000000}]})", "SceneTestMarker.number: a whole number from"},
      {marker + R"("speed": 1e39}]})", "SceneTestMarker.speed: the number 1e+39 is too large"},
      {marker + R"("offset": [0, 1e39, 0]}]})",
       "SceneTestMarker.offset: expected a list of numbers that fit"},
      {marker + R"("tint": [1, 1e39, 0]}]})", "SceneTestMarker.tint: expected a list of numbers that fit"},
      {marker + R"("curve": [[0, 1e39]]}]})", "SceneTestMarker.curve: a key must be"},
      // Too deep to copy safely, and templates that include themselves.
      {deep, "nested deeper than 256 levels", true},
      {R"({"name": "Loop", "children": [{"$res": "Bad/Case30"}]})",
       "template 'Bad/Case30' includes itself (Bad/Case30 -> Bad/Case30)"},
      {R"({"name": "Outer", "children": [{"$res": "Bad/Inner"}]})",
       "template 'Bad/Case31' includes itself (Bad/Case31 -> Bad/Inner -> Bad/Case31)"},
      {R"({"name": "R", "rotation": [-1e3990, 0, 0]})", "not valid JSON ([json.exception.out_of_range.406]",
       true},
  };
  // Closes the loop for case 31, which includes Inner, which includes case 31 again. It has to
  // exist before the loop reaches that case.
  dir.Write("Bad/Inner.json", R"({"name": "Inner", "children": [{"$res": "Bad/Case31"}]})");
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const std::string path = "Bad/Case" + std::to_string(i);
    dir.Write(path + ".json", c.json);
    // Cut to 120 characters because the deeply nested case is 400000 characters long.
    SCOPED_TRACE(path + ": " + c.json.substr(0, 120));
    // A new capture for each case, so the count of one below cannot include lines from the case
    // before.
    LogCapture cap;
    GameObject* go = Resources::Instantiate(path, Vector3(1, 2, 3), Quaternion(1, 0, 0, 0));
    // Stops the whole test and not just this case, which also guarantees that the following lines
    // have a last log line to print.
    ASSERT_EQ(cap.Count(LogLevel::Error), 1) << (cap.lines().empty() ? "" : cap.lines().back().text);
    EXPECT_TRUE(cap.Contains(c.expect, LogLevel::Error)) << cap.lines().back().text;
    EXPECT_TRUE(cap.Contains(path, LogLevel::Error)) << cap.lines().back().text;
    if (c.refused) {
      EXPECT_EQ(go, nullptr);
      continue;
    }
    ASSERT_NE(go, nullptr);
    // The requested position must be applied even though part of the template was dropped.
    EXPECT_EQ(go->transform()->position(), Vector3(1, 2, 3));
    // Cases without this component, such as the unknown type, skip these checks. lanes and rate
    // are not compared, because they take the nearest end of their range and not the default.
    if (auto* m = go->GetComponent<Marker>()) {
      EXPECT_EQ(m->number, 7);
      EXPECT_FLOAT_EQ(m->speed, 1.5f);
      EXPECT_FALSE(m->target);
      EXPECT_EQ(m->mood, Mood::Calm);
      EXPECT_EQ(m->offset, Vector3(0, 0, 0));
      EXPECT_EQ(m->tint, Color::white());
      EXPECT_TRUE(m->enabled());
    }
    // A template that includes itself builds once, not once per level.
    EXPECT_LE(go->transform()->childCount(), 1);
    if (go->transform()->childCount() == 1) {
      // For case 30 the object has one child built from the same template, and that child has none
      // of its own.
      EXPECT_EQ(go->transform()->GetChild(0)->childCount(), 0);
    }
  }
  // An unreadable file and a template that is not JSON.
  dir.Write("Things/Broken.json", "{ not json");
  LogCapture cap;
  EXPECT_EQ(Resources::Instantiate("Things/Broken"), nullptr);
  EXPECT_EQ(Resources::Instantiate("Things/Absent"), nullptr);
  EXPECT_TRUE(cap.Contains("not valid JSON", LogLevel::Error));
  EXPECT_TRUE(cap.Contains("not found", LogLevel::Error));
  EXPECT_FALSE(Resources::Exists("Things/Absent"));
  EXPECT_TRUE(Resources::Exists("Things/Box"));
}

TEST_F(SceneTemplateTest, DisabledBehavioursAndEnumRangesFromTemplates) {
  // The last behaviour is disabled even when an entry before it was left out.
  dir.Write("Things/Two.json", R"({"name": "Two", "components": [{"type": "NoSuchThing"},
      {"type": "SceneTestMarker", "number": 1}, {"type": "SceneTestMarker", "number": 2, "$disabled": true}]})");
  LogCapture cap;
  GameObject* go = Resources::Instantiate("Things/Two");
  ASSERT_NE(go, nullptr);
  auto markers = go->GetComponents<Marker>();
  // The unknown type leaves no gap, so the disabled entry, third in the JSON, is second here.
  // Applying the flag by JSON position would miss it.
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_TRUE(markers[0]->enabled());
  EXPECT_FALSE(markers[1]->enabled());
  GameObject* copy = Instantiate(go);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->GetComponents<Marker>()[1]->enabled());
  // The one error is for the unknown type; copying the object adds none.
  EXPECT_EQ(cap.Count(LogLevel::Error), 1);
  // Declared enumerators bound what a number may say, for named and unnamed enums alike.
  EXPECT_EQ(fields::detail::kEnumRange<Mood>.lo, 0);
  EXPECT_EQ(fields::detail::kEnumRange<Mood>.hi, 1);
  EXPECT_EQ(fields::detail::kEnumRange<LoadSceneMode>.hi, 1);
  EXPECT_EQ(fields::detail::kEnumRange<LogLevel>.hi, 2);
}

TEST_F(SceneTemplateTest, ReadFieldsWithoutBuilding) {
  dir.Write("Things/Cfg.json", R"({"name": "Cfg", "children": [{"name": "Inner",
      "components": [{"type": "SceneTestMarker", "number": 9, "settings": {"count": 2}}]}]})");
  // A plain local, not attached to an object: ReadFields fills its members straight from the file.
  Marker m;
  // The last argument selects the object inside the template whose component is read, here the
  // child and not the root.
  EXPECT_TRUE(Resources::ReadFields("Things/Cfg", "SceneTestMarker", m, "Inner"));
  EXPECT_EQ(m.number, 9);
  EXPECT_EQ(m.settings.count, 2);
  EXPECT_EQ(engine.Find("Cfg"), nullptr);
  LogCapture cap;
  EXPECT_FALSE(Resources::ReadFields("Things/Cfg", "SceneTestMarker", m, "Nobody"));
}
