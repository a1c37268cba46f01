#include "platform/core/MenuFocus.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/Widgets.h"

namespace platform {

namespace {

// The next control from `from` in the direction (dx, dy): the nearest whose centre lies within 60 degrees
// either side of the direction, a step sideways counting twice a step along it. nullptr if none.
Control* nextInDirection(const std::vector<Control*>& candidates, const Control& from, Vec2 direction) {
    const Vec2 origin = from.gameObject().get<UiRect>()->referenceRect().center();
    Control* best = nullptr;
    float bestScore = 0.0f;
    for (Control* c : candidates) {
        if (c == &from) continue;
        const Vec2 d = c->gameObject().get<UiRect>()->referenceRect().center() - origin;
        const float along = d.x * direction.x + d.y * direction.y;
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        if (along <= 1.0f || across > along * 1.74f) continue;
        const float score = along + 2.0f * across;
        if (!best || score < bestScore) {
            best = c;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace

const Control* MenuFocus::focusedControl(Scene* scene) const {
    return shown_ ? activeControlWithId(scene, focusedObject_) : nullptr;
}

void MenuFocus::handleKeys(Scene& scene, Input& input) {
    const bool keys = input.anyKeyPressed();
    if (!keys) {
        // A touch hides the keyboard focus again.
        if (shown_ && !input.touches().empty()) shown_ = false;
        // A keyboard or pad player sees the focus move on to the next menu as soon as it comes up.
        const Control* focused = shown_ ? activeControlWithId(&scene, focusedObject_) : nullptr;
        if (!shown_ || (focused && focused->focusable && focused->takesInput())) return;
    }
    std::vector<Control*> focusable;
    std::vector<std::pair<Key, Control*>> shortcut;
    for (GameObject* o : scene.objects()) {
        auto* c = o->get<Control>();
        if (!c || !c->takesInput()) continue;
        if (c->focusable && o->get<UiRect>()) focusable.push_back(c);
        for (Key k : c->shortcuts) {
            // Later objects draw on top and take the key.
            auto found = std::find_if(shortcut.begin(), shortcut.end(), [k](const auto& e) { return e.first == k; });
            if (found != shortcut.end()) found->second = c;
            else shortcut.emplace_back(k, c);
        }
    }

    // Shortcuts first: each key clicks one control, chosen before any click changes what is on screen.
    std::vector<Control*> clicks;
    for (const auto& [key, control] : shortcut)
        if (input.keyPressed(key)) {
            input.consumeKey(key);
            if (std::find(clicks.begin(), clicks.end(), control) == clicks.end()) clicks.push_back(control);
        }
    if (!clicks.empty()) {
        for (Control* c : clicks) c->click();
        return;
    }

    if (focusable.empty()) {
        focusedObject_ = 0;
        return;
    }
    Control* current = nullptr;
    Control* first = focusable.front();  // the menu's default control, else its first
    for (Control* c : focusable) {
        if (c->gameObject().id() == focusedObject_) current = c;
        if (c->defaultFocus && !first->defaultFocus) first = c;
    }
    const auto landOn = [&](Control* c) {
        current = c;
        focusedObject_ = c->gameObject().id();
        shown_ = true;
    };
    if (!current && shown_) landOn(first);
    if (!keys) return;

    const struct {
        Key key;
        Vec2 direction;
    } moves[] = {{Key::Left, {-1, 0}}, {Key::Right, {1, 0}}, {Key::Up, {0, 1}}, {Key::Down, {0, -1}}};
    for (const auto& move : moves) {
        if (!input.keyPressed(move.key)) continue;
        input.consumeKey(move.key);
        // The first press only shows where the focus is.
        if (!current || !shown_) landOn(current ? current : first);
        else if (Control* next = nextInDirection(focusable, *current, move.direction)) landOn(next);
    }
    if (input.keyPressed(Key::Enter)) {
        input.consumeKey(Key::Enter);
        if (current && shown_) current->click();
        else landOn(first);
    }
}

}  // namespace platform
