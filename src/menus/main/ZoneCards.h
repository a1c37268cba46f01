#pragma once
// A level card's zone cards by zone number, made with the card.

#include <array>

#include "platform/core/GameObject.h"
#include "progress/SavedKeys.h"

namespace menus {

class ZoneCards : public platform::Component {
public:
    /// The card of zone `zone` (1 to 10), each with its CardLooks; nullptr for any other number.
    platform::GameObject* card(int zone) const {
        return zone >= 1 && zone <= progress::kZonesPerLevel ? cards[static_cast<std::size_t>(zone - 1)] : nullptr;
    }

    std::array<platform::GameObject*, progress::kZonesPerLevel> cards{};
};

}  // namespace menus
