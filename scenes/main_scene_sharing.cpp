/*
 * Puts the sharing component on its own object and publishes it. The toast and unlockables
 * managers must be set first, and the memes panel, which copies this Ref, built afterwards.
 */
#include "scenes/main_scene_sharing.h"

#include "platform/engine/scene.h"
#include "scenes/main_scene_build.h"
#include "sharing/share_manager.h"

namespace vz {

void LayMainSceneSharing(MainSceneBuild& build) {
  auto& share = build.canvas->scene()->CreateObject("shareManager").AddComponent<ShareManager>();
  share.toastManager = build.toastManager;
  share.unlockablesManager = build.unlockablesManager;
  build.shareManager = &share;
}

}  // namespace vz
