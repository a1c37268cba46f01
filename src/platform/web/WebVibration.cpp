#include "platform/web/WebVibration.h"

#include <emscripten.h>

#include <algorithm>

namespace {

// A call the browser refuses (no API, no user gesture yet, a permissions policy) is not an error.
// clang-format off
EM_JS(void, sidekick_js_vibrate, (int ms), {
    try {
        if (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') navigator.vibrate(ms);
    } catch (e) {
    }
});
// clang-format on

}  // namespace

namespace platform {

void WebVibration::vibrate(float strength, float seconds) {
    if (strength <= 0.0f || seconds <= 0.0f) return;
    sidekick_js_vibrate(static_cast<int>(std::min(seconds, 10.0f) * 1000.0f + 0.5f));
}

}  // namespace platform
