#pragma once
// The tags by which the fight's behaviours find each other's objects.

namespace match::tag {

inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kEnemy = "Enemy";
inline constexpr const char* kWeapon = "Weapon";

}  // namespace match::tag
