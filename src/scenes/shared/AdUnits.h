#pragma once
// The advertising account's ad unit identifiers: the game's advertising settings. The scenes hand them to
// the behaviours that request advertisements; a phone build's service reads the same identifiers.

#include <string_view>

namespace scenes::adunits {

/// The rewarded advertisement of the main menu (coins, challenge two).
inline constexpr std::string_view kMainMenuRewarded = "sidekick-menu-rewarded";
/// The rewarded advertisement of the fight's level-end menus (coins, gifts).
inline constexpr std::string_view kFightRewarded = "sidekick-fight-rewarded";
/// The interstitial advertisement shown after every level-end menu.
inline constexpr std::string_view kFightInterstitial = "sidekick-fight-interstitial";

}  // namespace scenes::adunits
