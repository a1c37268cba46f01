#pragma once
// Input helpers shared by the SDL front ends (desktop window and web page): the per-frame touch list made
// from finger and mouse events, the keys the game knows, and game controllers.

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/core/Input.h"
#include "platform/drawing/Math.h"
#include "platform/drawing/Viewport.h"
#include "platform/services/Haptics.h"

namespace platform {

inline constexpr int kMouseFinger = 0;

// Turns finger and mouse events into the per-frame touch list: a touch is Began in its first frame, Moved
// or Stationary after, and Ended (still listed) in the frame it lifts, so a tap shorter than a frame is
// still seen going down and then up.
class TouchTracker {
public:
    void down(bool mouse, std::int64_t key, Vec2 position) {
        if (Finger* f = find(mouse, key)) {
            f->position = position;
            f->moved = true;
            return;
        }
        fingers_.push_back({mouse, key, mouse ? kMouseFinger : freeId(), position});
    }
    void move(bool mouse, std::int64_t key, Vec2 position) {
        if (Finger* f = find(mouse, key)) {
            if (!(f->position == position)) f->moved = true;
            f->position = position;
        }
    }
    void up(bool mouse, std::int64_t key, Vec2 position) {
        if (Finger* f = find(mouse, key)) {
            f->position = position;
            f->lifted = true;
        }
    }
    bool tracking(bool mouse, std::int64_t key) { return find(mouse, key) != nullptr; }

    /// The touches of the frame about to run; then moves every finger on to its next phase.
    std::vector<Touch> takeFrame() {
        std::vector<Touch> touches;
        touches.reserve(fingers_.size());
        for (Finger& f : fingers_) {
            TouchPhase phase = TouchPhase::Stationary;
            if (f.began) phase = TouchPhase::Began;
            else if (f.lifted) phase = TouchPhase::Ended;
            else if (f.moved) phase = TouchPhase::Moved;
            touches.push_back({f.id, f.position, phase});
            if (f.began) f.began = false;
            else if (f.lifted) f.gone = true;
            f.moved = false;
        }
        std::erase_if(fingers_, [](const Finger& f) { return f.gone; });
        return touches;
    }

private:
    struct Finger {
        bool mouse = false;
        std::int64_t key = 0;
        int id = 0;
        Vec2 position;
        bool began = true;
        bool moved = false;
        bool lifted = false;
        bool gone = false;
    };
    // The finger still down for that key (one that lifted this frame no longer takes events).
    Finger* find(bool mouse, std::int64_t key) {
        for (Finger& f : fingers_)
            if (f.mouse == mouse && f.key == key && !f.lifted) return &f;
        return nullptr;
    }
    int freeId() const {
        for (int id = kMouseFinger + 1;; ++id) {
            const bool used =
                std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return !f.mouse && f.id == id; });
            if (!used) return id;
        }
    }
    std::vector<Finger> fingers_;
};

inline bool gameKey(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_LEFT:
            key = Key::Left;
            return true;
        case SDLK_RIGHT:
            key = Key::Right;
            return true;
        case SDLK_UP:
            key = Key::Up;
            return true;
        case SDLK_DOWN:
            key = Key::Down;
            return true;
        case SDLK_SPACE:
            key = Key::Space;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            key = Key::Enter;
            return true;
        // The phone's back key is Escape's twin.
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            key = Key::Escape;
            return true;
        default:
            return false;
    }
}

/// A game controller's button as the key the game knows: d-pad and shoulder buttons are the arrows, A is
/// Enter, B (and Back) is Escape, Start, X and Y are their own.
inline bool padButton(Uint8 button, Key& key) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            key = Key::Left;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            key = Key::Right;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            key = Key::Up;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            key = Key::Down;
            return true;
        case SDL_CONTROLLER_BUTTON_A:
            key = Key::Enter;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            key = Key::Escape;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            key = Key::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            key = Key::PadX;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            key = Key::PadY;
            return true;
        default:
            return false;
    }
}

// Game controllers, opened when they are plugged in (also during play) and closed when they go. The left
// stick acts as the d-pad: pushing it past a threshold presses that direction once; it must come back near
// the centre before it presses again.
class Pads {
public:
    Pads() = default;
    Pads(const Pads&) = delete;
    Pads& operator=(const Pads&) = delete;
    ~Pads() {
        for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    }
    /// Feeds a controller event to `input`; false for any other event.
    bool handle(const SDL_Event& event, Input& input) {
        Key key;
        switch (event.type) {
            case SDL_CONTROLLERDEVICEADDED:
                added(event.cdevice.which);
                return true;
            case SDL_CONTROLLERDEVICEREMOVED:
                removed(event.cdevice.which, input);
                return true;
            case SDL_CONTROLLERBUTTONDOWN:
                if (padButton(event.cbutton.button, key)) input.pressKey(key);
                return true;
            case SDL_CONTROLLERBUTTONUP:
                if (padButton(event.cbutton.button, key)) input.releaseKey(key);
                return true;
            case SDL_CONTROLLERAXISMOTION:
                axis(event.caxis.which, event.caxis.axis, event.caxis.value, input);
                return true;
            default:
                return false;
        }
    }
    std::size_t count() const { return pads_.size(); }
    /// Rumbles every open controller (those without a motor refuse, which is ignored).
    void rumble(float strength, float seconds) {
        const auto motor = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
        const auto ms = static_cast<Uint32>(std::clamp(seconds, 0.0f, 10.0f) * 1000.0f);
        for (auto& [id, pad] : pads_) SDL_GameControllerRumble(pad.controller, motor, motor, ms);
    }

private:
    static constexpr int kPressAt = 16000;
    static constexpr int kReleaseAt = 8000;
    struct Pad {
        SDL_GameController* controller = nullptr;
        int x = 0;  // -1, 0 or 1: the direction the stick holds now
        int y = 0;
    };
    void added(int deviceIndex) {
        if (!SDL_IsGameController(deviceIndex)) return;
        SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
        if (!controller) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (pads_.count(id)) {
            SDL_GameControllerClose(controller);
            return;
        }
        pads_[id] = Pad{controller};
    }
    void removed(SDL_JoystickID id, Input& input) {
        const auto found = pads_.find(id);
        if (found == pads_.end()) return;
        SDL_GameControllerClose(found->second.controller);
        pads_.erase(found);
        for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down}) input.releaseKey(k);
    }
    void axis(SDL_JoystickID id, Uint8 axis, Sint16 value, Input& input) {
        const auto found = pads_.find(id);
        if (found == pads_.end()) return;
        Pad& pad = found->second;
        if (axis == SDL_CONTROLLER_AXIS_LEFTX) stick(pad.x, value, Key::Left, Key::Right, input);
        if (axis == SDL_CONTROLLER_AXIS_LEFTY) stick(pad.y, value, Key::Up, Key::Down, input);  // y grows downwards
    }
    static void stick(int& held, Sint16 value, Key negative, Key positive, Input& input) {
        const int direction = value <= -kPressAt ? -1 : (value >= kPressAt ? 1 : 0);
        if (held != 0 && std::abs(value) < kReleaseAt) {
            input.releaseKey(held < 0 ? negative : positive);
            held = 0;
        }
        if (direction != 0 && held != direction) {
            if (held != 0) input.releaseKey(held < 0 ? negative : positive);
            input.pressKey(direction < 0 ? negative : positive);
            held = direction;
        }
    }
    std::map<SDL_JoystickID, Pad> pads_;
};

/// Vibration through the game controllers' rumble: the desktop's haptics. Lives no longer than its pads.
class PadHaptics final : public Haptics {
public:
    explicit PadHaptics(Pads& pads) : pads_(pads) {}
    void vibrate(float strength, float seconds) override { pads_.rumble(strength, seconds); }

private:
    Pads& pads_;
};

/// Feeds a finger or left-mouse-button event to `touches`, in the pixels of a `width` x `height` screen
/// (origin bottom-left) drawn over the whole of `window`, or over the band `drawnIn` of it (window points,
/// when the window letterboxes the game). Mouse events SDL made from touches are left out (the fingers
/// already count). False for any other event.
inline bool trackPointer(const SDL_Event& event, TouchTracker& touches, SDL_Window* window, int width, int height,
                         const Viewport* drawnIn = nullptr) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    const Viewport band = drawnIn ? *drawnIn : Viewport{0, 0, std::max(ww, 1), std::max(wh, 1)};
    // Window points → screen pixels.
    auto pointPixels = [&](float x, float y) {
        const float sx = static_cast<float>(width) / std::max(band.width, 1);
        const float sy = static_cast<float>(height) / std::max(band.height, 1);
        return Vec2{(x - band.x) * sx, height - (y - band.y) * sy};
    };
    auto mousePixels = [&](int x, int y) { return pointPixels(static_cast<float>(x), static_cast<float>(y)); };
    // SDL's 0..1 finger coordinates, origin top-left → screen pixels.
    auto fingerPixels = [&](float x, float y) { return pointPixels(x * ww, y * wh); };
    switch (event.type) {
        case SDL_FINGERDOWN:
            touches.down(false, event.tfinger.fingerId, fingerPixels(event.tfinger.x, event.tfinger.y));
            return true;
        case SDL_FINGERMOTION:
            touches.move(false, event.tfinger.fingerId, fingerPixels(event.tfinger.x, event.tfinger.y));
            return true;
        case SDL_FINGERUP:
            touches.up(false, event.tfinger.fingerId, fingerPixels(event.tfinger.x, event.tfinger.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                touches.down(true, 0, mousePixels(event.button.x, event.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && touches.tracking(true, 0))
                touches.move(true, 0, mousePixels(event.motion.x, event.motion.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                touches.up(true, 0, mousePixels(event.button.x, event.button.y));
            return true;
        default:
            return false;
    }
}

}  // namespace platform
