#pragma once
// The page's vibration: the browser's Vibration API (navigator.vibrate), which a phone's browser drives
// with the phone's motor. Browsers without it (most desktops, iOS Safari) and a page the player has not
// touched yet ignore the call.

#include "platform/services/Haptics.h"

namespace platform {

class WebVibration final : public Haptics {
public:
    /// The API has no strength: a vibration is on or off, for `seconds`.
    void vibrate(float strength, float seconds) override;
};

}  // namespace platform
