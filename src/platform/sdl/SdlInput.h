#pragma once
// Input helpers shared by the SDL front ends (desktop window and web page): the per-frame touch list made
// from finger and mouse events, and the keys the game knows.

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"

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
            const bool used = std::any_of(fingers_.begin(), fingers_.end(),
                                          [id](const Finger& f) { return !f.mouse && f.id == id; });
            if (!used) return id;
        }
    }
    std::vector<Finger> fingers_;
};

inline bool gameKey(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_LEFT: key = Key::Left; return true;
        case SDLK_RIGHT: key = Key::Right; return true;
        case SDLK_SPACE: key = Key::Space; return true;
        // The phone's back key is Escape's twin.
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: key = Key::Escape; return true;
        default: return false;
    }
}

/// Feeds a finger or left-mouse-button event to `touches`, in the pixels of a `width` x `height` screen
/// (origin bottom-left) drawn over the whole of `window`. Mouse events SDL made from touches are left out
/// (the fingers already count). False for any other event.
inline bool trackPointer(const SDL_Event& event, TouchTracker& touches, SDL_Window* window, int width, int height) {
    // Window points → screen pixels.
    auto mousePixels = [&](int x, int y) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        const float sx = static_cast<float>(width) / std::max(ww, 1);
        const float sy = static_cast<float>(height) / std::max(wh, 1);
        return Vec2{x * sx, height - y * sy};
    };
    // SDL's 0..1 finger coordinates, origin top-left → screen pixels.
    auto fingerPixels = [&](float x, float y) { return Vec2{x * width, (1.0f - y) * height}; };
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
