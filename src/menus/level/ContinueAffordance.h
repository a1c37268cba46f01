#pragma once
// Whether the coins pay for a continue, shown on the continue control while the defeat menu is up: the scene
// gives the two looks (its own colours, or dimmed with the price in red) and this picks one as the coins
// change (a watched advertisement or a gift can make a continue affordable). A press the coins do not pay
// for is still refused by LevelMenuManager::Continue, with its error sound.

#include <functional>

#include "platform/core/GameObject.h"

namespace match {
class Fight;
}  // namespace match

namespace menus {

class ContinueAffordance : public platform::Behaviour {
public:
    /// Shows the control as affordable (true) or not (false); called when that changes.
    std::function<void(bool affordable)> showAffordable;

    void onEnable() override;
    void onFrame() override;

private:
    void update();

    match::Fight* fight = nullptr;
    int shown = -1;  // -1 before the first look, then 0 or 1
};

}  // namespace menus
