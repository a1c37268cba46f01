#include "menus/VideoReadiness.h"

namespace menus {

// The look is right in the very first frame the control is drawn.
void VideoReadiness::onEnable() {
    shown = -1;
    update();
}

void VideoReadiness::onFrame() { update(); }

void VideoReadiness::update() {
    if (!ready || !showReady) return;
    const int now = ready() ? 1 : 0;
    if (now == shown) return;
    shown = now;
    showReady(now == 1);
}

}  // namespace menus
