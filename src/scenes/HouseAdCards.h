#pragma once
// What the house advertisements show: the game advertising itself, one card after another (a fighter in a
// city, and a mode to try).

#include "platform/core/HouseAds.h"

namespace scenes {

/// The art of the house advertisement cards, for HouseAdService::setCardArt.
platform::HouseAdCardArt houseAdCardArt();

}  // namespace scenes
