#pragma once
// The keys of a scene's menus, for players on a keyboard or a pad. Each frame, in this order:
// - Shortcuts: a key that is some active control's shortcut clicks that control (the one drawn on top when
//   several share the key), and nothing else happens with the keys that frame.
// - The focus: one focusable control is highlighted. It shows once an arrow, Enter or a pad is used and
//   hides again at the next touch. The first arrow or Enter only shows where it is (the menu's default
//   control, else its first); the arrows then move it to the nearest control that way, and Enter presses
//   it. When its control goes (a menu closes, another comes up), a shown focus moves on at once to the
//   new menu's default.
// Keys it uses are consumed, so the game's own key handling does not see them.

#include <cstdint>

namespace platform {

class Control;
class Input;
class Scene;

class MenuFocus {
public:
    /// Handles this frame's keys for the controls of `scene`.
    void handleKeys(Scene& scene, Input& input);
    /// The control the focus is on, for drawing: nullptr when none, or while the focus is hidden.
    const Control* focusedControl(Scene* scene) const;
    /// Another scene came: the focus is on no control (a shown focus stays shown, on the new scene's
    /// default).
    void forgetControl() { focusedObject_ = 0; }

private:
    std::uint64_t focusedObject_ = 0;  // object id of the control the focus is on
    bool shown_ = false;
};

}  // namespace platform
