/*
 * Checks which colliders count as touching and how their contacts are reported to behaviours. One
 * test holds the exact shape test against a table of pairs; the others place colliders in a scene,
 * run frames, and read either a shared log of callbacks or the engine's contact count. Contacts
 * are found on fixed steps, so the length of a frame matters: one of 0.02 seconds brings one step.
 * The last test compares the engine's count with a plain check of every pair.
 */
#include "platform/engine/trigger_contacts.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/engine/box_collider.h"
#include "platform/engine/game_object.h"
#include "platform/engine/sphere_collider.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

// Notes every contact its object is told of, and when in the frame it came.
class ContactLog : public Behaviour {
 public:
  // Belongs to the test and is shared by its listeners, so one list keeps the order of calls
  // across objects. While it is null nothing is noted.
  std::vector<std::string>* calls = nullptr;
  void FixedUpdate() override { Note("fixed"); }
  void Update() override { Note("update"); }
  void OnTriggerEnter(GameObject& other) override { Note("enter " + other.name); }

 private:
  void Note(const std::string& what) {
    if (calls) calls->push_back(gameObject().name + ": " + what);
  }
};

struct TriggerContactsTest : ::testing::Test {
  test::TestEngine t;
  Scene* scene = nullptr;
  std::vector<std::string> calls;

  void SetUp() override {
    scene = &t.Load([](Scene&) {});
  }
  // Balls are triggers unless told otherwise, since two solid colliders make no contact.
  GameObject& Ball(const std::string& name, Vec3 at, float radius = 0.5f, bool trigger = true) {
    GameObject& o = scene->CreateObject(name);
    o.transform.position = at;
    auto& sphere = o.AddComponent<SphereCollider>();
    sphere.radius = radius;
    sphere.isTrigger = trigger;
    return o;
  }
  GameObject& Crate(const std::string& name, Vec3 at, Vec3 size, Vec3 euler = {}) {
    GameObject& o = scene->CreateObject(name);
    o.transform.position = at;
    o.transform.SetEulerAngles(euler);
    auto& box = o.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    return o;
  }
  ContactLog& Listen(GameObject& o) {
    auto& log = o.AddComponent<ContactLog>();
    log.calls = &calls;
    return log;
  }
  // Keeps the enter notes in call order and drops the fixed and update notes around them. The word
  // is looked for anywhere in the note, so no object's name may contain "enter".
  std::vector<std::string> Enters() const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.find("enter") != std::string::npos) out.push_back(c);
    return out;
  }
};

TEST(TriggerShapes, TheExactTestOfEachPairOfShapes) {
  test::TestEngine t;
  // Each row places two shapes, the flag choosing box or sphere. Only the second has a scale; the
  // first is built at scale 1.
  struct Case {
    const char* name;
    bool box1;
    Vec3 at1, size1, euler1;
    bool box2;
    Vec3 at2, size2, euler2;
    Vec3 scale2;
    bool touch;
  };
  // For spheres the size's x is the radius.
  const Case cases[] = {
      {"two balls just touching", false, {0, 0, 0}, {0.5f}, {}, false, {1, 0, 0}, {0.5f}, {}, {1, 1, 1}, true},
      {"two balls apart", false, {0, 0, 0}, {0.5f}, {}, false, {1.01f, 0, 0}, {0.5f}, {}, {1, 1, 1}, false},
      {"a scaled ball reaches further", false, {0, 0, 0}, {0.5f}, {}, false, {1.4f, 0, 0}, {0.5f}, {}, {1, 1.8f, 1}, true},
      {"a ball off a box's corner", false, {0.9f, 0.9f, 0}, {0.5f}, {}, true, {0, 0, 0}, {1, 1, 1}, {}, {1, 1, 1}, false},
      {"a ball at a box's face", false, {0.9f, 0, 0}, {0.5f}, {}, true, {0, 0, 0}, {1, 1, 1}, {}, {1, 1, 1}, true},
      {"a ball by a box turned to point its corner at it", false, {1.05f, 0, 0}, {0.4f}, {}, true, {0, 0, 0}, {1, 1, 1},
       {0, 45, 0}, {1, 1, 1}, true},
      {"a long wall and a ball over its end", false, {14.8f, 0, 0}, {0.5f}, {}, true, {0, 0, 0}, {30, 1, 1}, {}, {1, 1, 1},
       true},
      {"boxes whose bounds overlap but that miss each other", true, {0, 0, 0}, {1, 1, 1}, {0, 45, 0}, true,
       {1.2f, 0, 1.2f}, {1, 1, 1}, {0, 45, 0}, {1, 1, 1}, false},
      {"boxes turned into each other", true, {0, 0, 0}, {2, 0.2f, 0.2f}, {0, 0, 30}, true, {0, 0.55f, 0}, {2, 0.2f, 0.2f},
       {0, 0, -30}, {1, 1, 1}, true},
      {"boxes face to face", true, {0, 0, 0}, {1, 1, 1}, {}, true, {1, 0, 0}, {1, 1, 1}, {}, {1, 1, 1}, true},
  };
  Scene& scene = t.Load([](Scene&) {});
  // The scaled ball reaches 0.5 * 1.8 = 0.9 because its largest axis counts, and with the other's
  // 0.5 that covers the 1.4 between them. The ball off the corner is 0.57 from (0.5, 0.5), more
  // than its radius of 0.5. The box turned 45 degrees puts its corner at 0.71, and the 0.34 left
  // to the ball's centre is within 0.4.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto make = [&](bool box, Vec3 at, Vec3 size, Vec3 euler, Vec3 scale) -> Collider& {
      GameObject& o = scene.CreateObject("shape");
      o.transform.position = at;
      o.transform.SetEulerAngles(euler);
      o.transform.scale = scale;
      if (box) {
        auto& b = o.AddComponent<BoxCollider>();
        b.size = size;
        return b;
      }
      auto& s = o.AddComponent<SphereCollider>();
      s.radius = size.x;
      return s;
    };
    Collider& a = make(c.box1, c.at1, c.size1, c.euler1, {1, 1, 1});
    Collider& b = make(c.box2, c.at2, c.size2, c.euler2, c.scale2);
    // The two boxes that miss each other have centres 1.70 apart along their facing sides, and
    // each reaches only 0.5 that way. Their bounds reach 0.71 on x and z, which overlaps at a
    // distance of 1.2, so a test of bounds alone would get this row wrong. No frame runs in the
    // loop, so shapes left by earlier rows do not matter.
    auto sa = TriggerContacts::WorldShape(a), sb = TriggerContacts::WorldShape(b);
    EXPECT_EQ(TriggerContacts::Touch(sa, sb), c.touch);
    // The answer must not depend on the order of the shapes.
    EXPECT_EQ(TriggerContacts::Touch(sb, sa), c.touch);
  }
}

TEST_F(TriggerContactsTest, AContactBeginsOnceToBothObjectsOnTheFixedStepAfterFixedUpdate) {
  GameObject& pick = Ball("enemy(Clone)", {-3, 0, 0});
  GameObject& player = Ball("player", {0, 0, 0});
  Listen(pick);
  Listen(player);
  // Two radii of 0.5 reach 1 in all, so balls 3 apart do not touch.
  t.Frame(0.02);
  EXPECT_TRUE(Enters().empty());

  calls.clear();
  pick.transform.position = {-0.9f, 0, 0};
  t.Frame(0.02);
  // Both FixedUpdate calls come first, then the contact is told to each side, and only then do the
  // Update calls run.
  EXPECT_EQ(calls, (std::vector<std::string>{"enemy(Clone): fixed", "player: fixed", "enemy(Clone): enter player",
                                             "player: enter enemy(Clone)", "enemy(Clone): update", "player: update"}));
  calls.clear();
  t.Frame(0.02);
  pick.transform.position = {-0.5f, 0, 0};
  t.Frame(0.02);
  EXPECT_TRUE(Enters().empty()) << "still touching: no second begin";

  pick.transform.position = {-0.5f, 5, 0};
  // This step sees the balls 5 apart and ends the contact; without it the return below would not
  // count as a new one.
  t.Frame(0.02);
  pick.transform.position = {-0.5f, 0, 0};
  t.Frame(0.02);
  EXPECT_EQ(Enters().size(), 2u) << "apart and back again: a new contact";

  calls.clear();
  pick.transform.position = {-0.5f, 5, 0};
  // Two frames of 0.01 share one fixed step, which falls in the second, when the balls touch
  // again. No step saw them apart.
  t.Frame(0.01);
  pick.transform.position = {-0.5f, 0, 0};
  t.Frame(0.01);
  EXPECT_TRUE(Enters().empty()) << "apart only between fixed steps: the same contact";
}

TEST_F(TriggerContactsTest, OnlyLiveTriggerPairsOfTwoObjectsMeet) {
  // The groups lie 10 apart on x, so they cannot reach each other, and each tries one rule about
  // who meets or who is told.
  GameObject& solidA = Ball("solidA", {0, 0, 0}, 0.5f, false);
  GameObject& solidB = Ball("solidB", {0.5f, 0, 0}, 0.5f, false);
  Listen(solidA);
  Listen(solidB);
  GameObject& twoShapes = Ball("twoShapes", {10, 0, 0});
  // Overlaps the object's first collider, but an object makes no contact with itself.
  twoShapes.AddComponent<SphereCollider>().isTrigger = true;
  Listen(twoShapes);
  GameObject& quiet = Ball("quiet", {20, 0, 0});
  ContactLog& quietLog = Listen(quiet);
  // Only the listener is disabled. The collider still makes its contact, so the other side is
  // told.
  quietLog.enabled = false;
  GameObject& other = Ball("other", {20.5f, 0, 0});
  Listen(other);
  GameObject& asleep = Ball("asleep", {30, 0, 0});
  Listen(asleep);
  asleep.SetActive(false);
  Listen(Ball("awake", {30.5f, 0, 0}));
  GameObject& off = Ball("off", {40, 0, 0});
  off.GetComponent<SphereCollider>()->enabled = false;
  Listen(Ball("on", {40.5f, 0, 0}));
  t.Frame(0.02);
  EXPECT_EQ(Enters(), (std::vector<std::string>{"other: enter quiet"}))
      << "no trigger, one object, an inactive object and a disabled collider make no contact; a disabled "
         "component is not told";

  calls.clear();
  // Waking the object makes this pair a new contact. The pair of quiet and other has been touching
  // all along and stays silent.
  asleep.SetActive(true);
  t.Frame(0.02);
  EXPECT_EQ(Enters(), (std::vector<std::string>{"asleep: enter awake", "awake: enter asleep"}));
}

TEST_F(TriggerContactsTest, ADestroyedColliderEndsItsContactsAndAHandlerMayDestroy) {
  // The box is 1 deep around z = 30, so its near face is at 29.5 and a ball centred at 29.6 starts
  // inside it.
  GameObject& check = Crate("check", {0, 0, 30}, {62, 2, 1});
  Listen(check);
  GameObject& pick = Ball("enemy(Clone)", {0, 0, 29.6f});
  // The pick removes itself when it meets the boundary, as handlers do.
  struct SelfDestroy : Behaviour {
    void OnTriggerEnter(GameObject& other) override {
      if (other.name == "check") Destroy(gameObject());
    }
  };
  pick.AddComponent<SelfDestroy>();
  t.Frame(0.02);
  EXPECT_EQ(Enters(), (std::vector<std::string>{"check: enter enemy(Clone)"}));
  // The destroyed ball's contact is still counted after the frame in which its handler ran, and
  // the next frame drops it.
  EXPECT_EQ(t.engine().contacts().ContactCount(), 1u);
  t.Frame(0.02);
  EXPECT_EQ(t.engine().contacts().ContactCount(), 0u);
  calls.clear();
  Ball("enemy(Clone)", {0, 0, 29.6f});
  t.Frame(0.02);
  EXPECT_EQ(Enters(), (std::vector<std::string>{"check: enter enemy(Clone)"})) << "a newcomer in the same place";
}

TEST_F(TriggerContactsTest, TheSweepFindsEveryPairThatTouches) {
  // Balls of several sizes drifting about: the sweep's contacts against every pair tested.
  std::mt19937 random(7);
  // The fixed seed repeats the same layout on each run of a build. A ball drifts at most 0.4 on an
  // axis between steps, so contacts begin and end over the 20 steps.
  std::uniform_real_distribution<float> place(-6, 6), size(0.1f, 1.5f), drift(-0.4f, 0.4f);
  std::vector<GameObject*> balls;
  for (int i = 0; i < 120; ++i) balls.push_back(&Ball("ball", {place(random), place(random) / 3, place(random)}, size(random)));
  // A long box turned by 30 degrees has bounds much larger than itself, so overlapping bounds
  // alone must not count as a contact.
  balls.push_back(&Crate("wall", {0, 0, 0}, {14, 0.5f, 0.5f}, {0, 30, 0}));
  for (int step = 0; step < 20; ++step) {
    SCOPED_TRACE(step);
    t.Frame(0.02);
    // Every collider here is a trigger on an object of its own, so each touching pair must be a
    // contact. Starting j after i counts a pair once.
    std::size_t expected = 0;
    for (std::size_t i = 0; i < balls.size(); ++i)
      for (std::size_t j = i + 1; j < balls.size(); ++j)
        if (TriggerContacts::Touch(TriggerContacts::WorldShape(*balls[i]->GetComponent<Collider>()),
                                   TriggerContacts::WorldShape(*balls[j]->GetComponent<Collider>())))
          ++expected;
    EXPECT_EQ(t.engine().contacts().ContactCount(), expected);
    // The balls move only after the comparison. Moved earlier, the pairs would be tested in a
    // different layout from the one the frame's step saw.
    for (GameObject* b : balls) b->transform.position += Vec3{drift(random), 0, drift(random)};
  }
}

}  // namespace
}  // namespace vz
