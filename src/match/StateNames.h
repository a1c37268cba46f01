#pragma once
// The names of the fighters' animation states: the clips the scenes give the fighters carry them, the fight's
// behaviours and the menus' previews play them and ask for them.

#include <string_view>

namespace match::state {

// Every enemy's states, the same for every template. A kick and a hit reaction are named by a prefix and a
// number: "Enemy_Kick" 2 or 3, "Enemy_Damage" 1 or 2.
inline constexpr std::string_view kEnemyRun = "Enemy_Run1";
inline constexpr std::string_view kEnemyIdle = "Enemy_Idle";
inline constexpr std::string_view kEnemyKick = "Enemy_Kick";
inline constexpr std::string_view kEnemyKick2 = "Enemy_Kick2";
inline constexpr std::string_view kEnemyKick3 = "Enemy_Kick3";
inline constexpr std::string_view kEnemyThrow = "Enemy_Throw";
inline constexpr std::string_view kEnemyDamage = "Enemy_Damage";
inline constexpr std::string_view kEnemyDamage1 = "Enemy_Damage1";
inline constexpr std::string_view kEnemyDamage2 = "Enemy_Damage2";

// The player fighter's states: the fighter object's name followed by one of these. Kick n (1 to 4) is
// kPlayerKick followed by n.
inline constexpr std::string_view kPlayerIdle = "_Idle1";
inline constexpr std::string_view kPlayerKick = "_Kick_";
inline constexpr std::string_view kPlayerKick1 = "_Kick_1";
inline constexpr std::string_view kPlayerKick2 = "_Kick_2";
inline constexpr std::string_view kPlayerKick3 = "_Kick_3";
inline constexpr std::string_view kPlayerKick4 = "_Kick_4";
inline constexpr std::string_view kPlayerDamage = "_Damage";
inline constexpr std::string_view kPlayerKickSuper = "_Kick_Super";

}  // namespace match::state
