#include "menus/level/ContinueAffordance.h"

#include "match/Fight.h"
#include "platform/core/Scene.h"
#include "progress/Prices.h"

using match::Fight;

namespace menus {

// The control comes up with the defeat menu: its look is right in the very first frame it is drawn.
void ContinueAffordance::onEnable() { update(); }

void ContinueAffordance::onFrame() { update(); }

void ContinueAffordance::update() {
    if (!fight) fight = scene().findObjectOfType<Fight>();
    if (!fight || !showAffordable) return;
    const int affordable = fight->state.coins >= progress::price::kContinue ? 1 : 0;
    if (affordable == shown) return;
    shown = affordable;
    showAffordable(affordable == 1);
}

}  // namespace menus
