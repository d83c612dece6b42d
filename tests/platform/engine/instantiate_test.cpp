/*
 * Checks that Instantiate turns an inactive template into a live root copy with its subtree, and
 * that lookup by tag skips inactive objects. The fixture loads one scene whose template sits under
 * a switched-off holder. Movers on the template and its copies append their calls to one shared
 * list, so a test can read what was copied and in which order the copies came to life.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_manager.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

// A component that templates carry: its fields come along, its life does not.
class Mover : public Behaviour {
 public:
  float speed = 1;
  Ref<GameObject> target;
  std::vector<std::string>* calls = nullptr;
  // The copy takes the calls pointer along with the other fields, which is why a copied mover
  // reports into the same list as its template.
  std::unique_ptr<Behaviour> Clone() const override { return CopyOf(*this); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }

 private:
  void Note(const std::string& what) {
    // The object's name is read at the moment of the call, so a copy's first note already shows
    // the name it was given, such as "enemy(Clone).Awake".
    if (calls) calls->push_back(gameObject().name + "." + what);
  }
};

// One that cannot be copied.
class Keeper : public Behaviour {};

struct InstantiateTest : ::testing::Test {
  test::TestEngine t;
  // Destroyed before the engine t, which is declared above it, so movers must not note calls made
  // while the engine goes down.
  std::vector<std::string> calls;
  GameObject *templates = nullptr, *enemy = nullptr, *goal = nullptr;
  Mover* mover = nullptr;

  void SetUp() override {
    t.Load([&](Scene& s) {
      goal = &s.CreateObject("goal");
      // Templates wait in an inactive holder, so that they themselves never play.
      templates = &s.CreateObject("templates");
      templates->SetActive(false);
      enemy = &templates->AddChild("enemy");
      enemy->tag = "Enemy";
      enemy->transform.scale = {2, 2, 2};
      mover = &enemy->AddComponent<Mover>();
      mover->speed = 5;
      mover->target = goal;
      mover->calls = &calls;
      GameObject& spikes = enemy->AddChild("spikes");
      spikes.AddComponent<Mover>().calls = &calls;
      GameObject& hidden = enemy->AddChild("hidden");
      // Off by its own flag, not just through the holder, so a copy placed among the roots must
      // still have this child switched off.
      hidden.SetActive(false);
    });
  }
};

TEST_F(InstantiateTest, ACopyIsARootNamedCloneWithItsSubtreeAndComesToLifeAtOnce) {
  ASSERT_TRUE(calls.empty()) << "a template in an inactive holder never wakes";
  GameObject* copy = Instantiate(*enemy, {1, 11, 27}, Quaternion::Euler(0, 90, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "enemy(Clone)");
  EXPECT_EQ(copy->parent(), nullptr);
  EXPECT_EQ(copy->scene(), SceneManager::GetActiveScene());
  EXPECT_EQ(copy->tag, "Enemy");
  EXPECT_EQ(copy->transform.position, (Vec3{1, 11, 27}));
  EXPECT_EQ(copy->transform.rotation, Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(copy->transform.scale, (Vec3{2, 2, 2}));
  EXPECT_TRUE(copy->activeInHierarchy());
  ASSERT_EQ(copy->children().size(), 2u);
  EXPECT_EQ(copy->children()[0]->name, "spikes") << "children keep their names";
  EXPECT_FALSE(copy->children()[1]->activeSelf());

  Mover* copied = copy->GetComponent<Mover>();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, mover);
  EXPECT_EQ(copied->speed, 5);
  EXPECT_EQ(copied->target.get(), goal) << "references point where the original's did";
  // Each object gets Awake and OnEnable together before its child gets either; Start waits for the
  // next frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"enemy(Clone).Awake", "enemy(Clone).OnEnable", "spikes.Awake", "spikes.OnEnable"}));
  calls.clear();
  t.Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"enemy(Clone).Start", "spikes.Start"}));

  copied->speed = 9;
  EXPECT_EQ(mover->speed, 5) << "the template is left as it was";
  Destroy(*copy);
  t.Frame();
  EXPECT_TRUE(mover->IsAlive());
  // Without a position the copy takes the template's own.
  EXPECT_EQ(Instantiate(*enemy)->transform.position, enemy->transform.position);
}

TEST_F(InstantiateTest, ComponentsThatCannotBeCopiedAreLeftOutAndSaidSo) {
  enemy->AddComponent<Keeper>();
  GameObject* copy = Instantiate(*enemy, {}, Quaternion::Identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<Keeper>(), nullptr);
  EXPECT_NE(copy->GetComponent<Mover>(), nullptr);
  // The message names the template by its path, not the copy.
  EXPECT_TRUE(Log::Contains("templates/enemy' cannot be copied"));
}

TEST_F(InstantiateTest, FindingByTagGivesTheActiveTaggedObjectsOfTheLoadedScenes) {
  EXPECT_TRUE(FindGameObjectsWithTag("Enemy").empty()) << "the template waits inactive";
  GameObject* a = Instantiate(*enemy, {}, Quaternion::Identity());
  GameObject* b = Instantiate(*enemy, {}, Quaternion::Identity());
  GameObject* off = Instantiate(*enemy, {}, Quaternion::Identity());
  off->SetActive(false);
  GameObject& nested = goal->AddChild("nested");
  nested.tag = "Enemy";
  GameObject& kept = SceneManager::GetActiveScene()->CreateObject("kept");
  kept.tag = "Enemy";
  SceneManager::DontDestroyOnLoad(kept);
  // Has the searched word as its name and a longer word as its tag, so a match by name or by the
  // start of a tag would show below.
  GameObject& untagged = SceneManager::GetActiveScene()->CreateObject("enemy");
  untagged.tag = "Enemies";
  // The order follows the hierarchy, not the time of tagging: nested hangs under goal, the first
  // root, and so precedes a and b.
  EXPECT_EQ(FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{&nested, a, b, &kept}));
  EXPECT_TRUE(FindGameObjectsWithTag("enemy").empty()) << "tags are compared exactly";
}

}  // namespace
}  // namespace vz
