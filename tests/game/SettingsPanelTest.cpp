// The settings panel and the options file: changes take effect at once, survive a restart, and a damaged
// file costs only the options (the progress store is a file of its own).

#include <gtest/gtest.h>

#include <fstream>

#include "FightFixture.h"
#include "fighters/player/PlayerController.h"
#include "platform/sound/Audio.h"
#include "progress/PlayerOptions.h"

using fighters::PlayerController;

namespace {

using platform::SoundChannel;

// Presses the settings panel's buttons by script and compares the label texts, the engine's live
// state and the options read back after a restart. Calling start(1) again opens the same data
// folder, so whatever is still set afterwards came from the saved files. The second test spoils
// the options file itself, first with broken text and then with numbers out of range.
class SettingsPanelTest : public FightTest {};

TEST_F(SettingsPanelTest, ChangesApplyAtOnceAndSurviveARestart) {
    startStory(1, 1);
    run("frames 5\npress PauseGame\npress OpenSettings");
    EXPECT_EQ(value("text MusicValue"), "70%");
    EXPECT_FLOAT_EQ(engine->channelVolume(SoundChannel::Music), 0.7f);
    EXPECT_EQ(value("text ReduceMotionLabel"), "OFF");
    EXPECT_EQ(value("text VibrationLabel"), "ON");
    EXPECT_EQ(value("active GoreIcon/GoreFirst"), "true") << "a blood drop beside BLOOD";
    // Two music steps of ten take 70% to 50%. Each switch is pressed once, so its label must show
    // the opposite of its starting state.
    run("press MusicDown\npress MusicDown\npress EffectsMute\npress Gore\npress Fullscreen\npress ReduceMotion\n"
        "press Vibration");
    EXPECT_EQ(value("text MusicValue"), "50%");
    EXPECT_EQ(value("text EffectsValue"), "OFF");
    EXPECT_EQ(value("text GoreLabel"), "SPARKS");
    EXPECT_EQ(value("active GoreIcon/GoreFirst"), "false");
    EXPECT_EQ(value("active GoreIcon/GoreSecond"), "true") << "a spark beside SPARKS";
    EXPECT_EQ(value("text FullscreenLabel"), "ON");
    EXPECT_EQ(value("text ReduceMotionLabel"), "ON");
    EXPECT_EQ(value("text VibrationLabel"), "OFF");
    EXPECT_FLOAT_EQ(engine->channelVolume(SoundChannel::Music), 0.5f);
    EXPECT_FLOAT_EQ(engine->channelVolume(SoundChannel::Effects), 0.0f);
    EXPECT_TRUE(engine->fullscreen());
    // Hits show sparks from now on.
    EXPECT_EQ(scene().instantiate(find<PlayerController>()->bloodPoint, {0.0f, 0.0f, 0.0f}).name(), "HitSparks");
    run("press CloseSettings\nexpect active pausePanel true");

    start(1);  // the same data folder
    EXPECT_FLOAT_EQ(engine->channelVolume(SoundChannel::Music), 0.5f);
    EXPECT_FLOAT_EQ(engine->channelVolume(SoundChannel::Effects), 0.0f);
    EXPECT_TRUE(engine->fullscreen());
    const progress::PlayerOptions saved = progress::readOptions(*engine);
    EXPECT_FALSE(saved.gore);
    EXPECT_TRUE(saved.reduceMotion);
    EXPECT_FALSE(saved.vibration);
    // The mute is saved apart from the volume, which is why the channel can be at 0 while the
    // saved effects volume is still 100.
    EXPECT_TRUE(saved.effectsMuted);
    EXPECT_EQ(saved.effectsVolume, 100) << "a mute keeps the volume to come back to";
    // The saved effects volume is already at its top of 100, so the step up can only lift the
    // mute.
    run("scene MainMenu\nframes 2\npress OpenSettings\nexpect text MusicValue 50%\npress EffectsUp");
    EXPECT_EQ(value("text EffectsValue"), "100%") << "a volume step unmutes";
    // The mark is taken before the press, so only vibrations caused by switching the option on are
    // counted.
    const std::size_t beforeOn = mark();
    run("press Vibration\nexpect text VibrationLabel ON");
    EXPECT_EQ(since(beforeOn, "vibrate").size(), 1u) << "turning vibration on lets the player feel it";
    run("key escape\nframes 1\nexpect active settingsPanel false\nexpect active mainMenu true");
    EXPECT_FALSE(engine->quitRequested()) << "Escape closed the settings, not the game";
}

TEST_F(SettingsPanelTest, ADamagedOrHandEditedOptionsFileCostsOnlyTheOptions) {
    // Gives the progress store something to lose before the options file is spoiled.
    run("set coins 42");
    {
        // Truncating replaces the whole file with text that breaks off before a value. The
        // enclosing block closes the stream, so the text is on disk before the restart reads it.
        std::ofstream damaged(folder / "options.json", std::ios::trunc);
        damaged << "{\"checksum\":\"0\",\"values\":{\"musicVolume\":";
    }
    start(1);
    EXPECT_EQ(progress::readOptions(*engine), progress::PlayerOptions{});
    // The unreadable file is kept under a new name beside the original.
    EXPECT_TRUE(std::filesystem::exists(folder / "options.json.damaged-1"));
    EXPECT_EQ(value("store coins"), "42") << "the progress is a file of its own";

    // Out of range values (edited by hand, with a fresh checksum) are brought into range.
    engine->options().setInt(progress::option::musicVolume, 250);
    engine->options().setInt(progress::option::effectsVolume, -3);
    // After the restart 250 has to read as 100 and -3 as 0, and the music channel follows the
    // corrected value: 100 gives a volume of 1.
    start(1);
    EXPECT_EQ(progress::readOptions(*engine).musicVolume, 100);
    EXPECT_EQ(progress::readOptions(*engine).effectsVolume, 0);
    EXPECT_FLOAT_EQ(engine->channelVolume(SoundChannel::Music), 1.0f);
}

}  // namespace
