#pragma once

#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"

namespace vz {

class Button;
class GameObject;
class Image;

// How an online-dependent button shows whether it is available: the online look (white) or the
// offline look (grey, half transparent) as its normal and highlighted tints. Its other tints,
// multiplier and fade stay as the screen made them.
namespace OnlineLooks {

inline constexpr Color kOnlineNormal = Color::Bytes(255, 255, 255, 255);
inline constexpr Color kOnlineHighlighted = Color::Bytes(245, 245, 245, 255);
inline constexpr Color kOfflineNormal = Color::Bytes(200, 200, 200, 128);
inline constexpr Color kOfflineHighlighted = Color::Bytes(190, 190, 190, 128);
// The auto-login label, as the toggle beside it is available or not.
inline constexpr Color kLabelAvailable = Color::Bytes(50, 50, 50, 255);
inline constexpr Color kLabelUnavailable = Color::Bytes(142, 142, 142, 255);
// A category button's picture while its menu cannot be used (greyed as a category opens).
inline constexpr Color kGreyed = Color::Bytes(200, 200, 200, 128);

void Online(const Ref<Button>& button);
void Offline(const Ref<Button>& button);
// Shows or hides a blocker overlay (a missing one is skipped).
void Show(const Ref<GameObject>& overlay, bool shown);

}  // namespace OnlineLooks
}  // namespace vz
