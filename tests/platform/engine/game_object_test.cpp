#include "platform/engine/game_object.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/scene.h"

namespace vz {
namespace {

// What activeInHierarchy means: the object and every ancestor are active.
bool ActiveByDefinition(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (!o->activeSelf()) return false;
  return true;
}

void ExpectEveryObjectAgrees(const GameObject& object) {
  EXPECT_EQ(object.activeInHierarchy(), ActiveByDefinition(object)) << object.Path();
  int switchedOn = 0;
  for (const auto& child : object.children()) switchedOn += child->activeSelf() ? 1 : 0;
  EXPECT_EQ(object.activeChildCount(), switchedOn) << object.Path();
  for (const auto& child : object.children()) ExpectEveryObjectAgrees(*child);
}

// A root with a panel of two buttons (the second switched off by its own flag) and a spare
// parent: every change of flag or parent leaves the kept answers (active in the hierarchy, the
// children switched on) equal to their definitions.
TEST(GameObject, ActiveInHierarchyAndActiveChildrenFollowEveryFlagAndParentChange) {
  struct Tree {
    Scene scene{"Tree", 0};
    GameObject& root = scene.CreateObject("root");
    GameObject& panel = root.AddChild("panel");
    GameObject& first = panel.AddChild("first");
    GameObject& second = panel.AddChild("second");
    GameObject& spare = root.AddChild("spare");
    Tree() { second.SetActive(false); }
  };
  struct Case {
    const char* name;
    std::function<void(Tree&)> change;
  };
  const Case cases[] = {
      {"built", [](Tree&) {}},
      {"panel off", [](Tree& t) { t.panel.SetActive(false); }},
      {"panel off and on", [](Tree& t) { t.panel.SetActive(false); t.panel.SetActive(true); }},
      {"root off", [](Tree& t) { t.root.SetActive(false); }},
      {"own flag on under an inactive parent", [](Tree& t) { t.panel.SetActive(false); t.second.SetActive(true); }},
      {"moved under an inactive parent", [](Tree& t) { t.spare.SetActive(false); t.first.SetParent(&t.spare); }},
      {"moved out to the roots", [](Tree& t) { t.panel.SetActive(false); t.first.SetParent(nullptr); }},
      {"child added under an inactive parent", [](Tree& t) { t.panel.SetActive(false); t.panel.AddChild("late"); }},
      {"switched-off child moved to another parent", [](Tree& t) { t.second.SetParent(&t.spare); t.first.SetActive(false); }},
      {"switched-off child switched on again", [](Tree& t) { t.second.SetActive(true); t.second.SetActive(true); }},
      {"inactive parent moved under an active one", [](Tree& t) { t.spare.SetActive(false); t.panel.SetParent(&t.spare); t.spare.SetActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree tree;
    c.change(tree);
    for (const auto& root : tree.scene.roots()) ExpectEveryObjectAgrees(*root);
  }
}

}  // namespace
}  // namespace vz
