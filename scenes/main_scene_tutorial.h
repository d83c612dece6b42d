#pragma once

namespace vz {

struct MainSceneBuild;

// The first-run tutorial: a card that slides up from the bottom and teaches the app in three
// pages, then offers to sign in; its animator's triggers "text1", "text2", "text3", "buttons1" and
// "exit" step it; the blocker behind it.
void BuildMainSceneTutorial(MainSceneBuild& build);

}  // namespace vz
