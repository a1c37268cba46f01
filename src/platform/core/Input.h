#pragma once
// Touches and keys as the game sees them. Touch positions are screen pixels with the origin at the
// bottom-left corner of the screen.

#include <array>
#include <vector>

#include "platform/drawing/Math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position;  ///< pixels, origin bottom-left
    TouchPhase phase = TouchPhase::Began;
};

/// Keys and game-controller buttons. The front end maps a pad onto them: d-pad, stick and shoulder
/// buttons onto the arrows, A onto Enter, B onto Escape (back), Start onto Start, X and Y onto PadX, PadY.
/// The Android back key is Escape.
enum class Key { Left, Right, Space, Escape, F11, Up, Down, Enter, Start, PadX, PadY, Count };

class Input {
public:
    /// The touches that are down this frame, the first one first.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    /// True only in the frame in which the key went down.
    bool keyPressed(Key key) const { return pressed_[static_cast<int>(key)]; }
    bool keyHeld(Key key) const { return held_[static_cast<int>(key)]; }

    // Fed by the front end (window or harness) before each frame.
    void setTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
    /// Takes a finger out of this frame's touches (the engine does this for a control that keeps its touch).
    void removeTouch(int fingerId) {
        std::erase_if(touches_, [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    }
    void pressKey(Key key) {
        pressed_[static_cast<int>(key)] = true;
        held_[static_cast<int>(key)] = true;
    }
    void releaseKey(Key key) { held_[static_cast<int>(key)] = false; }
    /// Takes this frame's press of `key`: something acted on it (Escape as "back", an arrow that moved the
    /// menus' focus, a control's shortcut), so neither the rest of the game nor the front end acts on it too.
    void consumeKey(Key key) {
        consumed_[static_cast<int>(key)] = true;
        pressed_[static_cast<int>(key)] = false;
    }
    /// Whether `key` went down in the frame that has just ended and nothing took it.
    bool pressedUntaken(Key key) const { return untaken_[static_cast<int>(key)]; }
    /// Whether any key went down this frame (and is not yet taken).
    bool anyKeyPressed() const {
        for (bool p : pressed_)
            if (p) return true;
        return false;
    }
    /// Clears the "pressed this frame" flags; called by the engine at the end of every frame.
    void endFrame() {
        for (std::size_t i = 0; i < pressed_.size(); ++i) untaken_[i] = pressed_[i] && !consumed_[i];
        pressed_.fill(false);
        consumed_.fill(false);
    }

private:
    std::vector<Touch> touches_;
    std::array<bool, static_cast<int>(Key::Count)> pressed_{};
    std::array<bool, static_cast<int>(Key::Count)> held_{};
    std::array<bool, static_cast<int>(Key::Count)> consumed_{};
    std::array<bool, static_cast<int>(Key::Count)> untaken_{};
};

}  // namespace platform
