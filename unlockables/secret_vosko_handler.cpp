/*
 * Unlocks a sound from one tap, then waits for the exit animation before switching the button off;
 * a missing reference skips just its own step.
 */
#include "unlockables/secret_vosko_handler.h"

#include "app/player_prefs_manager.h"
#include "audio/sound_manager.h"
#include "online/gpgs_ids.h"
#include "online/play_games_controller.h"
#include "platform/ui/animator.h"

namespace vz {

void SecretVoskoHandler::Start() {
  myAnimator = gameObject().GetComponent<Animator>();
  // A trigger still set from before could start the exit without a tap.
  if (myAnimator) myAnimator->ResetTrigger(kExitTrigger);
}

void SecretVoskoHandler::Hide() {
  if (speechBalloon) speechBalloon->SetActive(true);
  // This stored 1 is what EasterEggAndOtherUnlockables::CheckEpicLow looks for.
  if (saveDataManager) saveDataManager->secretMemeVosko = 1;
  if (locked) locked->SetActive(false);
  if (epic_low) epic_low->SetActive(true);
  if (soundManager) soundManager->PlaySFX("epic_low");
  PlayGamesController::UnlockAchievement(GPGSIds::achievement_among_the_memes);
  if (myAnimator) myAnimator->SetTrigger(kExitTrigger);
}

void SecretVoskoHandler::DisableAfterHiding() {
  gameObject().SetActive(false);
  if (speechBalloon) speechBalloon->SetActive(false);
}

}  // namespace vz
