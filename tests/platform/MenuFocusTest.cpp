// The menus' keys (MenuFocus): shortcuts, the focus the arrows move and Enter presses, and what the engine
// hands it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/core/Input.h"
#include "platform/core/MenuFocus.h"
#include "platform/core/Widgets.h"

namespace {

using enginetest::TestEngine;
using platform::GameObject;
using platform::Key;

// Drives menu keys through a small engine and checks what they do to a scene's buttons. Each
// button appends its name to a shared list when clicked, so a test reads that list for presses and
// asks the engine which control has the focus. Two tests run whole engine frames; the table test
// calls the key handling directly, so it can look at a key before a frame ends.
class MenuFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        tx.load([](platform::Scene&) {});
    }
    // A focusable 200x100 button at `at` (reference units from the screen's centre) that records its clicks.
    platform::Control& button(platform::Scene& scene, const char* name, platform::Vec2 at) {
        GameObject& b = scene.createObject(name);
        b.add<platform::UiRect>(platform::Vec2{200, 100});
        b.transform().setLocalPosition({at.x, at.y, 0.0f});
        // The callback keeps the bare `name` pointer, so the text must outlive the control; the
        // string literals passed here do.
        auto& c = b.add<platform::Control>([this, name] { clicked.push_back(name); });
        c.focusable = true;
        return c;
    }
    platform::Input& input() { return tx.engine().input(); }
    // One frame with `k` pressed.
    void press(Key k) {
        // The key goes down before the frame so that the frame sees it, and up afterwards so that
        // a second call with the same key, such as Left twice in a row, counts as a new press.
        input().pressKey(k);
        tx.frames(1);
        input().releaseKey(k);
    }

    TestEngine tx;
    std::vector<std::string> clicked;
};

TEST_F(MenuFocusTest, ShortcutsClickTheTopmostControlAndTheArrowsMoveTheFocus) {
    tx.frames(1);
    platform::Control& left = button(tx.scene(), "left", {-300, 0});
    platform::Control& right = button(tx.scene(), "right", {300, 0});
    platform::Control& below = button(tx.scene(), "below", {300, -300});
    left.shortcuts = {Key::Escape};
    right.shortcuts = {Key::Escape};
    right.defaultFocus = true;

    press(Key::Escape);
    EXPECT_EQ(clicked, std::vector<std::string>{"right"}) << "the later control draws on top";
    EXPECT_EQ(tx.engine().focusedControl(), nullptr) << "no focus shown before an arrow or Enter";
    press(Key::Left);
    EXPECT_EQ(tx.engine().focusedControl(), &right) << "the first press shows the default";
    press(Key::Left);
    EXPECT_EQ(tx.engine().focusedControl(), &left);
    press(Key::Down);
    EXPECT_EQ(tx.engine().focusedControl(), &left) << "nothing below the left button";
    // Goes back to the button at x 300 first, because "below" sits straight under that one, at
    // (300, -300).
    press(Key::Right);
    press(Key::Down);
    EXPECT_EQ(tx.engine().focusedControl(), &below);
    press(Key::Enter);
    EXPECT_EQ(clicked.back(), "below");
    below.gameObject().setActive(false);
    tx.frames(1);
    EXPECT_EQ(tx.engine().focusedControl(), &right) << "the focus moves on when its control goes";
    input().setTouches({{0, {10, 10}, platform::TouchPhase::Began}});
    tx.frames(1);
    EXPECT_EQ(tx.engine().focusedControl(), nullptr) << "a touch hides the focus";
}

// The fight plays on the arrows: a scene with no menu up must leave them to the game. Driven on the module
// alone, between frames.
TEST_F(MenuFocusTest, TakesOnlyTheKeysItActsOn) {
    const struct {
        const char* what;
        bool menu;  // a focusable control is up
        Key key;
        bool taken;
    } cases[] = {
        {"an arrow with a menu up", true, Key::Left, true},     {"Enter with a menu up", true, Key::Enter, true},
        {"a key no control uses", true, Key::Space, false},     {"a shortcut", false, Key::Escape, true},
        {"an arrow with no menu up", false, Key::Right, false}, {"Enter with no menu up", false, Key::Enter, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene for each row, so the button of the row before is gone.
        platform::Scene& scene = tx.load([](platform::Scene&) {});
        platform::Control& b = button(scene, "b", {0, 0});
        // In the rows without a menu the button still exists with its shortcut but cannot take the
        // focus, so Escape is taken there while Right and Enter are not.
        b.focusable = c.menu;
        b.shortcuts = {Key::Escape};
        platform::MenuFocus focus;
        input().pressKey(c.key);
        focus.handleKeys(scene, input());
        // A taken key no longer reads as pressed: Space stays pressed, so the left side is false
        // and matches its row.
        EXPECT_EQ(!input().keyPressed(c.key), c.taken);
        input().releaseKey(c.key);
        // No engine frame runs in this loop, so the input's frame is ended by hand before the next
        // row presses its key.
        input().endFrame();
    }
}

TEST_F(MenuFocusTest, AShownFocusLandsOnTheNextScenesDefaultAndTheOverlayTakesTheKeys) {
    button(tx.scene(), "only", {0, 0});
    press(Key::Down);
    ASSERT_NE(tx.engine().focusedControl(), nullptr);
    platform::Control* next = nullptr;
    tx.load([&](platform::Scene& scene) {
        button(scene, "first", {0, 200});
        // Created second and placed lower, so the focus landing here comes from the default flag
        // and not from being first.
        next = &button(scene, "default", {0, -200});
        next->defaultFocus = true;
    });
    tx.frames(1);
    EXPECT_EQ(tx.engine().focusedControl(), next) << "a pad player sees the focus on the new menu at once";

    // While the overlay shows (an advertisement card), Enter is not the scene's to take.
    GameObject& card = tx.engine().overlay().createObject("card");
    ASSERT_TRUE(tx.engine().overlayShowing());
    press(Key::Enter);
    // The default button holds the focus at this point, so a click would show up here if the scene
    // had received Enter.
    EXPECT_TRUE(clicked.empty());
    EXPECT_TRUE(input().pressedUntaken(Key::Enter)) << "left for the overlay's own behaviours";
    card.setActive(false);
    press(Key::Enter);
    // Exactly one entry: the Enter pressed under the card was not kept for later.
    EXPECT_EQ(clicked, std::vector<std::string>{"default"});
}

}  // namespace
