#pragma once
// Puts fighter art on a scene object: a state animator with the fighter's animation states and a
// FighterVisual that draws the posed rig. Also the strike and reach points that go with the art.
//
// Every fighter's art faces left at positive x scale; the game flips the x scale to face right. Local
// units: origin at the body centre, feet at y -1.35, head top at about 1.4.

#include "content/FighterStyles.h"
#include "content/WeaponArt.h"
#include "platform/core/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/drawing/Math.h"

namespace content {

/// Adds (or extends) the fighter's state animator with the states N + "_Idle1" (looping, first),
/// N + "_Kick_1" .. "_Kick_4", N + "_Damage" and N + "_Kick_Super", N being the object's name at this call,
/// and adds a FighterVisual in the style's look. Returns the animator.
platform::StateAnimator& addPlayerArt(platform::GameObject& fighter, PlayerStyle style);

/// The striking foot at the impact of kick `kickNumber` (1..4; others are clamped into range), in the
/// fighter's local units (facing left, so x is negative).
platform::Vec2 playerKickPoint(int kickNumber);

/// Adds the enemy's state animator with "Enemy_Run1" (looping, first), "Enemy_Idle" (looping),
/// "Enemy_Kick2", "Enemy_Kick3", "Enemy_Throw", "Enemy_Damage1", "Enemy_Damage2" (looping tumble), and a
/// FighterVisual in the style's look. An armed enemy draws its weapon (weaponFor(style)) in its hand while
/// it has a child named "weaponInHand" (see addWeaponInHand). Returns the animator.
platform::StateAnimator& addEnemyArt(platform::GameObject& enemy, EnemyStyle style, bool armed);

/// Creates the child "weaponInHand" of `enemy`, placed where the throwing hand holds the weapon when it
/// lets go, so a weapon created at its world position leaves from the hand. Destroying the child stops the
/// weapon being drawn in the hand.
platform::GameObject& addWeaponInHand(platform::GameObject& enemy, EnemyStyle style);

/// The striking foot at the impact of enemy kick 2 or 3 (others are clamped into range), local units.
platform::Vec2 enemyKickPoint(int kickNumber);
/// A point ahead of the enemy at which to look for the player within kicking reach, local units.
platform::Vec2 enemyReachPoint();
/// A point about 0.9 units ahead of the enemy at chest height, to find another enemy in its way.
platform::Vec2 enemyTouchPoint();

}  // namespace content
