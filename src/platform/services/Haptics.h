#pragma once
// Vibration of what the player holds: a phone's motor, a game controller's rumble. Where there is none (a
// desktop without a pad, a headless run) the null backend does nothing.

#include <memory>

namespace platform {

class Haptics {
public:
    virtual ~Haptics() = default;
    /// Vibrates for `seconds` (real time) at `strength`, 0..1 (a backend that cannot vary it vibrates fully).
    /// Returns at once; a call while a vibration runs replaces it. Never fails: a device that refuses is
    /// ignored.
    virtual void vibrate(float strength, float seconds) = 0;
};

/// No vibration: headless runs, and devices with nothing to vibrate.
class NullHaptics final : public Haptics {
public:
    void vibrate(float, float) override {}
};

}  // namespace platform
