#pragma once
// Whether the rewarded video behind a "+10" or an open control has loaded, shown on that control while its
// menu is up: the scene gives the two looks (bright, or dimmed with a small spinner) and this picks one as
// the video loads or goes (after each showing a fresh one loads). A press with no video loaded is still
// answered by the menu's ShowRewardedAd.

#include <functional>

#include "platform/core/GameObject.h"

namespace menus {

class VideoReadiness : public platform::Behaviour {
public:
    /// Whether the video is loaded now.
    std::function<bool()> ready;
    /// Shows the control as ready (true) or waiting (false); called when that changes.
    std::function<void(bool ready)> showReady;

    void onEnable() override;
    void onFrame() override;

private:
    void update();

    int shown = -1;  // -1 before the first look, then 0 or 1
};

}  // namespace menus
