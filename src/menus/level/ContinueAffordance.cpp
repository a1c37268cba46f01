#include "menus/level/ContinueAffordance.h"

#include "match/ScoreManager.h"
#include "platform/Scene.h"
#include "progress/Prices.h"

using match::ScoreManager;

namespace menus {

// The control comes up with the defeat menu: its look is right in the very first frame it is drawn.
void ContinueAffordance::onEnable() { update(); }

void ContinueAffordance::onFrame() { update(); }

void ContinueAffordance::update() {
    if (!sm) sm = scene().findObjectOfType<ScoreManager>();
    if (!sm || !showAffordable) return;
    const int affordable = sm->coins >= progress::price::kContinue ? 1 : 0;
    if (affordable == shown) return;
    shown = affordable;
    showAffordable(affordable == 1);
}

}  // namespace menus
