// A game controller plays the whole game: SDL's virtual controller, plugged in while the main menu shows and
// read through the same event handling as the window's, takes the main menu to a survive fight, kicks to
// both sides, pauses and goes back to the main menu; X and Y fire the powers.

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>

#include "GameHarness.h"
#include "fighters/player/PlayerController.h"
#include "platform/desktop/SdlInput.h"

using fighters::PlayerController;

namespace {

class GamepadTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    void TearDown() override {
        unplug();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        GameHarness::TearDown();
    }

    void plugIn() {
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                            SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device_, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(device_);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
        deliver();
        ASSERT_EQ(pads_.count(), 1u) << "the controller is taken as soon as it is plugged in";
    }
    void unplug() {
        if (!joystick_) return;
        SDL_JoystickClose(joystick_);
        SDL_JoystickDetachVirtual(device_);
        joystick_ = nullptr;
        deliver();
    }
    // SDL's pending controller events, handed to the game as the window hands them.
    void deliver() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) pads_.handle(event, engine->input());
    }
    // A button pressed for a frame, then let go.
    void press(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(joystick_, button, 1);
        deliver();
        harness->step();
        SDL_JoystickSetVirtualButton(joystick_, button, 0);
        deliver();
        harness->step();
    }
    // The left stick pushed along x (-32768..32767) for a frame, then back to the centre.
    void pushStick(Sint16 x) {
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, x);
        deliver();
        harness->step();
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, 0);
        deliver();
        harness->step();
    }
    PlayerController& player() { return *scene().findObjectOfType<PlayerController>(); }
    // Kicks with `kick`, checks the fighter kicks to that side, and lets the kick end.
    void expectKick(const std::function<void()>& kick, bool right) {
        kick();
        EXPECT_TRUE(player().isKicking);
        EXPECT_EQ(player().isLeftSide, !right) << "the fighter faces the side he kicks";
        run("wait 1");
        EXPECT_FALSE(player().isKicking);
    }

    platform::Pads pads_;
    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(GamepadTest, APadAloneGoesFromTheMainMenuThroughAFightAndBack) {
    run("frames 1\nexpect active mainMenu true");
    plugIn();

    // The first press shows the focus on the story control; down moves it to survive, A presses it.
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_A);
    run("wait 0.9\nexpect active choosePlyerMenu true");
    // B is one panel back, where the focus is on the first control again; down to survive and A, then on
    // through the fighter and the tutorial.
    press(SDL_CONTROLLER_BUTTON_B);
    run("wait 0.9\nexpect active mainMenu true\nexpect active choosePlyerMenu false");
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_A);
    run("wait 0.9\nexpect active choosePlyerMenu true");
    press(SDL_CONTROLLER_BUTTON_A);
    run("wait 0.9\nexpect active tutorialMenu true");
    press(SDL_CONTROLLER_BUTTON_A);
    run("until scene Level100 3\nexpect store mode Survive\nwait 1");

    // The d-pad, the shoulder buttons and the stick kick like the arrows.
    expectKick([&] { press(SDL_CONTROLLER_BUTTON_DPAD_LEFT); }, false);
    expectKick([&] { press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT); }, true);
    expectKick([&] { press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER); }, false);
    expectKick([&] { press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER); }, true);
    expectKick([&] { pushStick(-30000); }, false);
    expectKick([&] { pushStick(30000); }, true);

    // Start pauses and B resumes; Start again, then down to the main menu and A.
    press(SDL_CONTROLLER_BUTTON_START);
    run("expect paused true\nexpect active pausePanel true");
    press(SDL_CONTROLLER_BUTTON_B);
    run("expect paused false");
    press(SDL_CONTROLLER_BUTTON_START);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_A);
    run("until scene MainMenu 3\nexpect active mainMenu true");
}

TEST_F(GamepadTest, XAndYFireThePowersOnceGrantedAndAPulledOutPadLetsGoOfItsDirection) {
    run("set mode \"Story\"\nscene Level100\nwait 1");
    plugIn();
    // X and Y fire the powers once they are granted, and do nothing before.
    platform::GameObject& superKick = *player().superKickButton;
    platform::GameObject& slowMo = *player().slowMoButton;
    press(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_EQ(value("timescale"), "1");
    slowMo.setActive(true);
    press(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_EQ(value("timescale"), "0.45") << "Y is slow motion";
    run("until timescale 1 15");  // five seconds of the slowed world
    superKick.setActive(true);
    const std::size_t before = mark();
    press(SDL_CONTROLLER_BUTTON_X);
    EXPECT_FALSE(superKick.activeSelf()) << "X is the super kick";
    EXPECT_FALSE(since(before, "sound").empty());

    // Pulled out while the d-pad is held: nothing stays pressed.
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    deliver();
    harness->step();
    EXPECT_TRUE(engine->input().keyHeld(platform::Key::Left));
    unplug();
    EXPECT_FALSE(engine->input().keyHeld(platform::Key::Left));
}

// A pad with a motor (SDL's virtual controller with a rumble of its own): the window's vibration rumbles it
// on a hit taken, at the hit's strength on both motors, and not at all once vibration is turned off.
TEST_F(GamepadTest, AHitTakenRumblesAPadWithAMotorUnlessVibrationIsOff) {
    run("set mode \"Story\"\nscene Level100\nwait 2");
    struct Motor {
        int rumbles = 0;
        Uint16 low = 0, high = 0;
    } motor;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.userdata = &motor;
    desc.Rumble = [](void* userdata, Uint16 low, Uint16 high) -> int {
        auto* m = static_cast<Motor*>(userdata);
        if (low != 0 || high != 0) ++m->rumbles;
        m->low = low;
        m->high = high;
        return 0;
    };
    device_ = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device_, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(device_);
    deliver();
    ASSERT_EQ(pads_.count(), 1u);
    engine->setHaptics(std::make_unique<platform::PadHaptics>(pads_));  // as the window does

    const auto hit = [&] {
        const platform::Vec3 p = player().transform().position();
        player().TakeDamage({p.x + 0.6f, p.y}, true);
        run("until timescale 1 2\nwait 0.5");
    };
    hit();
    EXPECT_EQ(motor.rumbles, 1);
    EXPECT_EQ(motor.low, static_cast<Uint16>(0.6f * 0xFFFF));
    EXPECT_EQ(motor.high, motor.low);
    engine->options().setInt("vibration", 0);
    hit();
    EXPECT_EQ(motor.rumbles, 1) << "vibration off: the pad stays still";
    engine->setHaptics(nullptr);
}

}  // namespace
