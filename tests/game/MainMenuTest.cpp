// The main menu driven as a player does, through the real scene: the cross-fade, the fighter cards and
// their purchases with the coin countdown, the level chooser, and the way back from the fight's last zone.

#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "GameHarness.h"
#include "match/Spawner.h"
#include "menus/level/LevelMenuManager.h"
#include "menus/main/MenuManager.h"
#include "platform/core/Animation.h"
#include "platform/core/Widgets.h"
#include "platform/services/DebugLog.h"
#include "platform/services/SettingsStore.h"
#include "scenes/shared/SceneMusic.h"

using match::Spawner;
using menus::LevelMenuManager;
using menus::MenuManager;

namespace {

using Strings = std::vector<std::string>;

// Records every sound started with its options, and which voices were stopped.
struct VoiceRecorder final : platform::AudioBackend {
    using AudioBackend::play;
    struct Played {
        std::string clip;
        platform::VoiceOptions options;
        bool stopped = false;
    };
    std::vector<Played> played;
    const Played* find(const std::string& clip) const {
        for (const Played& p : played)
            if (p.clip == clip) return &p;
        return nullptr;
    }
    platform::VoiceId play(const platform::SoundClipRef& clip, const platform::VoiceOptions& options) override {
        played.push_back({clip ? clip->name : std::string(), options});
        return static_cast<platform::VoiceId>(played.size());
    }
    void stop(platform::VoiceId voice) override {
        if (voice > 0 && voice <= played.size()) played[voice - 1].stopped = true;
    }
    void setPitch(platform::VoiceId, float) override {}
    bool isPlaying(platform::VoiceId voice) const override {
        return voice > 0 && voice <= played.size() && !played[voice - 1].stopped;
    }
};

constexpr double kFade = 0.9;  // a whole cross-fade (0.4 s out, 0.4 s in) and a little more
// Colours are compared as the script prints them: red, green, blue and alpha from 0 to 255. This
// one marks a price above the balance.
constexpr const char* kRed = "197 68 63 255";
constexpr const char* kGold = "255 200 50 255";  // the price texts' own colour

// The helpers build on each other: open shows the main panel, openFighters goes on from there, and
// openChooser goes on from the fighter choice. The store has to be filled before the first of
// them, because the menu reads it when it starts. A later start(1) gives a new engine but keeps
// the stored keys unless the folder is removed first.
class MainMenuTest : public GameHarness {
protected:
    // The game opens on the main menu with whatever the store holds; its first frame runs.
    void open() {
        run("frames 1");
        ASSERT_EQ(value("scene"), "MainMenu");
        ASSERT_NE(menu(), nullptr);
    }
    void openFighters() {
        open();
        // The wait covers the 0.8 s cross-fade, so the next press meets a panel that is fully
        // shown.
        run("press StoryModeStart\nwait 0.9");
    }
    void openChooser() {
        openFighters();
        run("press ChooseLevelMenuStart\nwait 0.9");
    }
    MenuManager* menu() { return find<MenuManager>(); }
    // A number after a slash picks a child by its index. On fighter and zone cards child 0 is the
    // open look, 1 the chosen one and 2 the locked one.
    std::string is(std::string_view path) { return value("active " + std::string(path)); }
    void setStore(std::initializer_list<std::pair<const char*, int>> keys) {
        for (const auto& [key, v] : keys) engine->store().setInt(key, v);
    }
};

// ---- Opening and the cross-fade ----

TEST_F(MainMenuTest, AnEmptyStoreOpensOnTheMainPanel) {
    open();
    EXPECT_EQ(value("text highScoreDisplay"), "HIGHSCORE: 0");
    EXPECT_EQ(value("text coinsDisplay"), "0");
    // The menu writes challenges as soon as it starts but doesn't create the coins key, so an
    // absent balance shows as 0 and stays absent.
    EXPECT_EQ(value("store challenges"), "0");
    EXPECT_EQ(value("store coins"), "(none)");
    for (const char* on : {"mainMenu", "chooseKarate/1"}) EXPECT_EQ(is(on), "true") << on;
    // The kungfu card shows none of its three looks yet. Owned and locked looks are set when the
    // fighter menu opens, while karate already has its chosen look.
    for (const char* off : {"choosePlyerMenu", "chooseLevel", "tutorialMenu", "loadingMenu", "challengeMenu",
                            "chooseKungfu/0", "chooseKungfu/1", "chooseKungfu/2", "chooseKickbox/2"})
        EXPECT_EQ(is(off), "false") << off;
    EXPECT_EQ(value("colour kungfuPrice"), kRed);
    EXPECT_EQ(value("colour kickboxPrice"), kRed);

    // A stored balance and best score show; "challenges" is reset by every visit.
    start(1);
    // A balance of 75 lies between the two prices, 50 for kungfu and 100 for kickbox, so one price
    // is gold and the other red.
    setStore({{"coins", 75}, {"highScore", 41}, {"challenges", 2}});
    open();
    EXPECT_EQ(value("text coinsDisplay"), "75");
    EXPECT_EQ(value("text highScoreDisplay"), "HIGHSCORE: 41");
    EXPECT_EQ(value("store challenges"), "0");
    EXPECT_EQ(value("colour kungfuPrice"), kGold);
    EXPECT_EQ(value("colour kickboxPrice"), kRed);
}

TEST_F(MainMenuTest, TheFadeWritesFromOneDownAndThenUpWithoutEitherEnd) {
    open();
    platform::GroupAlpha* out = scene().find("mainMenu")->get<platform::GroupAlpha>();
    platform::GroupAlpha* in = scene().find("choosePlyerMenu")->get<platform::GroupAlpha>();
    // An odd alpha is planted on the hidden panel, so the 0 read after the press proves that the
    // fade sets it at once and not when the panel appears.
    in->alpha = 0.7f;
    run("press StoryModeStart");
    EXPECT_EQ(out->alpha, 1.0f);
    EXPECT_EQ(in->alpha, 0.0f);
    std::vector<float> outValues{out->alpha}, inValues;
    int frame = 0;
    // Steps as long as the fade runs, 120 frames at most, so a fade that never ends can't hang the
    // test.
    while (menu()->runningRoutines("FadeObjects") > 0 && frame++ < 120) {
        harness->step();
        // The last step ends the fade without writing an alpha. Recording it would repeat the
        // value before and break the strictly rising check below.
        if (menu()->runningRoutines("FadeObjects") == 0) break;  // ended without another write
        // The old panel is hidden at the switch, so its active flag tells which half of the fade
        // the step belongs to.
        if (scene().find("mainMenu")->activeSelf()) outValues.push_back(out->alpha);
        else inValues.push_back(in->alpha);
    }
    // 0.4 s each way at 60 frames per second.
    EXPECT_NEAR(static_cast<double>(outValues.size()), 24.0, 1.0);
    EXPECT_NEAR(static_cast<double>(inValues.size()), 25.0, 1.0);
    for (std::size_t i = 1; i < outValues.size(); ++i) EXPECT_LT(outValues[i], outValues[i - 1]);
    EXPECT_GE(outValues.back(), 0.0f);
    EXPECT_GT(outValues.back(), 0.0f) << "no alpha of exactly 0 is written";
    // One frame changes the alpha by 1 / (0.4 * 60) = 1/24, which is the same as 2.5/60. The last
    // value must therefore lie less than one step above 0, and the rising half likewise ends
    // within one step of 1.
    EXPECT_LT(outValues.back(), 2.5f / 60.0f);
    // Fading in: from 0 up to the last value not above 1, then nothing more.
    EXPECT_EQ(inValues.front(), 0.0f);
    for (std::size_t i = 1; i < inValues.size(); ++i) EXPECT_GT(inValues[i], inValues[i - 1]);
    EXPECT_LE(inValues.back(), 1.0f);
    EXPECT_GT(inValues.back(), 1.0f - 2.5f / 60.0f);
    EXPECT_EQ(is("mainMenu"), "false");
    EXPECT_EQ(is("choosePlyerMenu"), "true");
}

TEST_F(MainMenuTest, FadesStartedTogetherSwitchInTheOrderTheyStarted) {
    open();
    // The second fade starts from the panel the first one is about to show: at the switch it runs after
    // the first and hides that panel again.
    run("press StoryModeStart");
    // Called directly, before a frame passes, so both fades reach the switch in the same frame.
    // The first hides the main panel and shows the fighter choice, the second then does the
    // opposite, and the main panel is what remains.
    menu()->BackToMainMenu();
    run("wait 0.9");
    EXPECT_EQ(is("choosePlyerMenu"), "false");
    EXPECT_EQ(is("mainMenu"), "true");
}

// The menu has a theme of its own: it loops on the music channel (the music volume and mute are its), under
// the effects, and it ends when the fight begins, where the fight's own music takes over.
TEST_F(MainMenuTest, ItsThemeLoopsOnTheMusicChannelUntilTheFight) {
    auto recorder = std::make_unique<VoiceRecorder>();
    const VoiceRecorder& audio = *recorder;
    engine->setAudio(std::move(recorder));
    open();
    const VoiceRecorder::Played* theme = audio.find("menuMusic");
    ASSERT_NE(theme, nullptr);
    EXPECT_TRUE(theme->options.loop);
    EXPECT_EQ(theme->options.channel, platform::SoundChannel::Music);
    EXPECT_FLOAT_EQ(theme->options.gain, scenes::kMenuMusicVolume);
    run("wait 30");
    EXPECT_FALSE(audio.find("menuMusic")->stopped);

    run("scene Level100\nframes 2");
    EXPECT_TRUE(audio.find("menuMusic")->stopped);
    const VoiceRecorder::Played* fight = audio.find("music");
    ASSERT_NE(fight, nullptr);
    EXPECT_TRUE(fight->options.loop);
    EXPECT_EQ(fight->options.channel, platform::SoundChannel::Music);
}

TEST_F(MainMenuTest, FromLevelOpensOnTheStoryFighterChoiceOnce) {
    setStore({{"fromLevel", 1}});
    const std::size_t before = mark();
    open();
    EXPECT_EQ(since(before, "sound"), (Strings{"click", "menuMusic"}))
        << "the click of the fighter choice, the menu's theme";
    EXPECT_EQ(value("store fromLevel"), "0");
    EXPECT_EQ(value("text actionLabel"), "NEXT");
    run("wait 0.35");
    EXPECT_EQ(is("mainMenu"), "false");
    EXPECT_EQ(is("choosePlyerMenu"), "false");
    run("wait 0.1");
    EXPECT_EQ(is("choosePlyerMenu"), "true");

    // The next start of the menu opens normally.
    start(1);
    open();
    EXPECT_EQ(is("mainMenu"), "true");
    run("wait 0.5");
    EXPECT_EQ(is("choosePlyerMenu"), "false");
}

// ---- Fighters and purchases ----

TEST_F(MainMenuTest, PurchasesAndChoices) {
    struct Case {
        const char* name;
        int coins;
        std::vector<const char*> presses;
        Strings sounds;          // of the presses
        Strings writesAtOnce;    // store writes of the presses
        const char* coinsAfter;  // the store's "coins" once every countdown has run
        const char* kungfuColour;
        const char* kickboxColour;
        const char* chosen;  // the card showing its selected look at the end
    };
    const Case cases[] = {
        // clang-format off
        {"49 coins", 49, {"ChooseKungfuPlayer"}, {"error"}, {}, "49", kRed, kRed, "chooseKarate"},
        {"exactly 50", 50, {"ChooseKungfuPlayer"}, {"coins"}, {"kungfu 1", "coins 0", "player 2"}, "0", kRed, kRed,
         "chooseKungfu"},
        {"120 and kickbox", 120, {"ChooseKickboxPlayer"}, {"coins"}, {"kickbox 1", "coins 20", "player 3"}, "20", kRed,
         kRed, "chooseKickbox"},
        {"150 buy both at once", 150, {"ChooseKickboxPlayer", "ChooseKungfuPlayer"}, {"coins", "coins"},
         {"kickbox 1", "coins 50", "player 3", "kungfu 1", "coins 0", "player 2"}, "0", kRed, kRed, "chooseKungfu"},
        {"149: the second sees the pending charge", 149, {"ChooseKickboxPlayer", "ChooseKungfuPlayer"},
         {"coins", "error"}, {"kickbox 1", "coins 49", "player 3"}, "49", kRed, kRed, "chooseKickbox"},
        {"the chosen karate card", 200, {"ChooseKaratePlayer"}, {"click"}, {}, "200", kGold, kGold, "chooseKarate"},
        {"back to karate after a purchase", 200, {"ChooseKungfuPlayer", "ChooseKaratePlayer"}, {"coins", "click"},
         {"kungfu 1", "coins 150", "player 2", "player 1"}, "150", kGold, kGold, "chooseKarate"},
        {"the chosen kungfu card", 200, {"ChooseKungfuPlayer", "ChooseKungfuPlayer"}, {"coins"},
         {"kungfu 1", "coins 150", "player 2"}, "150", kGold, kGold, "chooseKungfu"},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh(1);
        setStore({{"coins", c.coins}});
        openFighters();
        const std::size_t before = mark();
        for (const char* press : c.presses) run(std::string("press ") + press);
        EXPECT_EQ(since(before, "sound"), c.sounds);
        EXPECT_EQ(since(before, "store"), c.writesAtOnce);
        run("wait 2");
        EXPECT_EQ(value("store coins"), c.coinsAfter);
        EXPECT_EQ(value("text coinsDisplay"), c.coinsAfter);
        EXPECT_EQ(value("colour kungfuPrice"), c.kungfuColour);
        EXPECT_EQ(value("colour kickboxPrice"), c.kickboxColour);
        for (const char* card : {"chooseKarate", "chooseKungfu", "chooseKickbox"})
            EXPECT_EQ(is(std::string(card) + "/1"), card == std::string(c.chosen) ? "true" : "false") << card;
        // Leaving forwards writes the fighter shown as chosen.
        const std::size_t leaving = mark();
        run("press ChooseLevelMenuStart");
        const Strings writes = since(leaving, "store");
        ASSERT_FALSE(writes.empty());
        const int number =
            std::string(c.chosen) == "chooseKarate" ? 1 : (std::string(c.chosen) == "chooseKungfu" ? 2 : 3);
        EXPECT_EQ(writes.front(), "player " + std::to_string(number));
    }
}

TEST_F(MainMenuTest, NotEnoughCoinsShakesTheBalance) {
    setStore({{"coins", 49}});
    openFighters();
    run("press ChooseKungfuPlayer");
    auto* clips = scene().find("coinsDisplay")->get<platform::ClipAnimation>();
    ASSERT_NE(clips, nullptr);
    EXPECT_TRUE(clips->isPlaying());
    // A refused purchase leaves the card locked and stores nothing. The analytics check below
    // looks from the start of the trace, so even opening the menu may not have sent an event.
    EXPECT_EQ(value("active chooseKungfu/2"), "true");
    EXPECT_EQ(value("store kungfu"), "(none)");
    EXPECT_TRUE(since(0, "analytics").empty());
}

TEST_F(MainMenuTest, ThePurchaseCountsDownOnTheDisplaysAndLogsTheEvent) {
    setStore({{"coins", 60}});
    openFighters();
    run("press ChooseKungfuPlayer\nframes 10");
    EXPECT_EQ(value("text coinsDisplay"), "49");
    EXPECT_EQ(value("store coins"), "10");  // saved with the purchase; only the displays count down
    EXPECT_TRUE(traced("analytics", "buy_kung_fu"));
    run("wait 1");
    EXPECT_EQ(value("store coins"), "10");
    EXPECT_EQ(menu()->coins, 10);
}

TEST_F(MainMenuTest, LeavingOrClosingDuringTheCountdownKeepsTheCharge) {
    // The fight is started while the kickbox's 100-frame countdown still runs.
    setStore({{"coins", 130}});
    openFighters();
    run("press ChooseKickboxPlayer\npress ChooseLevelMenuStart\nwait 0.45\npress PlayStoryMode\nwait 0.45");
    EXPECT_NE(value("text coinsDisplay"), "30");
    run("press PlayGame");
    EXPECT_EQ(value("store coins"), "30");
    run("until scene Level100 0.1\nframes 1");
    EXPECT_EQ(value("store coins"), "30");
    EXPECT_EQ(value("text coinsDisplay"), "30");  // the fight's own display

    // The game closed half way through a countdown.
    startAfresh(1);
    setStore({{"coins", 130}});
    openFighters();
    run("press ChooseKickboxPlayer\nframes 20");
    engine->notifyApplicationQuit();
    EXPECT_EQ(value("store coins"), "30");
    EXPECT_EQ(value("store kickbox"), "1");
}

TEST_F(MainMenuTest, AGameKilledDuringTheCountdownKeepsTheFighterOnlyWithItsCharge) {
    // Killed, the game says nothing more: what is on disk then is what the next start finds.
    setStore({{"coins", 130}});
    openFighters();
    run("press ChooseKickboxPlayer\nframes 20");
    ASSERT_NE(value("text coinsDisplay"), "30") << "the countdown still runs";
    platform::DebugLog log;
    const platform::SettingsStore onDisk(folder, log);
    EXPECT_EQ(onDisk.getInt("kickbox", 0), 1);
    EXPECT_EQ(onDisk.getInt("coins", -1), 30);
    EXPECT_EQ(onDisk.getInt("player", 0), 3);
}

TEST_F(MainMenuTest, TheFighterMenuOpensOnTheSavedFighterIfOwned) {
    struct Case {
        const char* name;
        int player;  // 0: no key
        bool kungfu, kickbox;
        const char* chosen;
    };
    const Case cases[] = {
        {"nothing saved", 0, true, true, "chooseKarate"},
        {"kickbox saved and owned", 3, false, true, "chooseKickbox"},
        {"kungfu saved and owned", 2, true, true, "chooseKungfu"},
        {"kickbox saved, not owned", 3, true, false, "chooseKarate"},
        {"kungfu saved, not owned", 2, false, false, "chooseKarate"},
        {"karate saved", 1, true, true, "chooseKarate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh(1);
        if (c.player) setStore({{"player", c.player}});
        if (c.kungfu) setStore({{"kungfu", 1}});
        if (c.kickbox) setStore({{"kickbox", 1}});
        openFighters();
        for (const char* card : {"chooseKarate", "chooseKungfu", "chooseKickbox"}) {
            const bool chosen = card == std::string(c.chosen);
            const bool owned =
                card == std::string("chooseKarate") || (card == std::string("chooseKungfu") ? c.kungfu : c.kickbox);
            EXPECT_EQ(is(std::string(card) + "/1"), chosen ? "true" : "false") << card;
            EXPECT_EQ(is(std::string(card) + "/0"), owned && !chosen ? "true" : "false") << card;
            EXPECT_EQ(is(std::string(card) + "/2"), owned ? "false" : "true") << card;
        }
    }

    // Bought and fought with, then back on the menu (by the pause panel) and the game started again: still
    // kickbox, and NEXT fights as kickbox.
    startAfresh(1);
    setStore({{"coins", 100}});
    openFighters();
    run("press ChooseKickboxPlayer\nwait 2\npress ChooseLevelMenuStart\nwait 0.9\npress PlayStoryMode\nwait 0.9");
    run("press PlayGame\nuntil scene Level100 0.1\nframes 5\npress PauseGame\npress BackToMenu\nuntil scene MainMenu "
        "0.1");
    run("frames 1\npress StoryModeStart\nwait 0.9");
    EXPECT_EQ(is("chooseKickbox/1"), "true");
    EXPECT_EQ(is("chooseKarate/1"), "false");
    start(1);
    openFighters();
    EXPECT_EQ(is("chooseKickbox/1"), "true");
    EXPECT_EQ(is("chooseKarate/1"), "false");
    run("press ChooseLevelMenuStart\nwait 0.9\npress PlayStoryMode\nwait 0.9\npress PlayGame\nuntil scene Level100 "
        "0.1\nframes 2");
    EXPECT_EQ(value("store player"), "3");
    EXPECT_EQ(value("count Player"), "1");
    EXPECT_NE(scene().find("Kickbox"), nullptr);
    EXPECT_EQ(scene().find("Karate"), nullptr);
}

TEST_F(MainMenuTest, APriceTheBalanceReachesAgainGetsItsColourBack) {
    setStore({{"coins", 40}});
    openFighters();
    EXPECT_EQ(value("colour kickboxPrice"), kRed);
    // Coins come in (rewarded coins do this) and a purchase's countdown ends: both tests run again.
    menu()->coins += 100;
    run("press ChooseKungfuPlayer\nwait 1.5");
    EXPECT_EQ(value("store coins"), "90");
    EXPECT_EQ(value("colour kungfuPrice"), kGold);
    EXPECT_EQ(value("colour kickboxPrice"), kRed);
    // Now 90 + 20 = 110 pays for the kickbox and leaves 10, so the kungfu price turns red again
    // although kungfu is already owned.
    menu()->coins += 20;
    run("press ChooseKaratePlayer\npress ChooseKickboxPlayer\nwait 2");
    EXPECT_EQ(value("store coins"), "10");
    EXPECT_EQ(value("colour kungfuPrice"), kRed);
}

TEST_F(MainMenuTest, OpeningTheFighterMenuShowsWhatIsOwned) {
    engine->store().setString("kungfu", "yes");  // any value counts as bought
    openFighters();
    EXPECT_EQ(is("chooseKungfu/0"), "true");
    EXPECT_EQ(is("chooseKungfu/2"), "false");
    EXPECT_EQ(is("chooseKickbox/2"), "true");
    const std::size_t before = mark();
    // An owned fighter is chosen with a click and one write of the player number, with no coins
    // taken, since the empty balance couldn't pay.
    run("press ChooseKungfuPlayer");
    EXPECT_EQ(since(before, "sound"), Strings{"click"});
    EXPECT_EQ(since(before, "store"), Strings{"player 2"});
    EXPECT_EQ(is("chooseKungfu/1"), "true");
    EXPECT_EQ(is("chooseKarate/0"), "true");
    EXPECT_EQ(is("chooseKarate/1"), "false");
}

// ---- The level chooser ----

TEST_F(MainMenuTest, TheChooserOpensOnTheHighestOpenZone) {
    struct Case {
        const char* name;
        int open1, open2, open3;  // -1: key absent
        const char* shown;
        int chosen;
    };
    const Case cases[] = {
        {"empty store", -1, -1, -1, "level1", 1},
        {"10, 10, 4", 10, 10, 4, "level3", 4},
        {"level 3 locked, level 2 open", 10, 3, 0, "level2", 3},
        {"five open zones", 5, -1, -1, "level1", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh(1);
        const int counts[] = {c.open1, c.open2, c.open3};
        for (int i = 0; i < 3; ++i)
            if (counts[i] >= 0) engine->store().setInt("openLevels" + std::to_string(i + 1), counts[i]);
        openChooser();
        EXPECT_EQ(menu()->zoneChoosed, c.chosen);
        EXPECT_EQ(is("openLevelItem"), "true");
        for (int level = 1; level <= 3; ++level) {
            const std::string card = "level" + std::to_string(level);
            EXPECT_EQ(is(card), card == c.shown ? "true" : "false") << card;
        }
        const int open = c.shown == std::string("level1") ? (c.open1 < 0 ? 1 : c.open1)
                                                          : (c.shown == std::string("level2") ? c.open2 : c.open3);
        for (int zone = 1; zone <= 10; ++zone) {
            const std::string path = std::string(c.shown) + "/" + std::to_string(zone - 1) + "/";
            const int look = zone == c.chosen ? 1 : (zone <= open ? 0 : 2);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(is(path + std::to_string(k)), k == look ? "true" : "false") << path << k;
        }
        // Lower levels show all their open zones open.
        if (c.shown != std::string("level1")) {
            EXPECT_EQ(is("level1/9/0"), "true");
            EXPECT_EQ(is("level1/9/2"), "false");
        }
    }
}

TEST_F(MainMenuTest, SwitchingLevelsWrapsAroundAndShowsWhatIsOpen) {
    setStore({{"openLevels1", 10}, {"openLevels2", 3}, {"openLevels3", 0}});
    openChooser();
    EXPECT_EQ(is("level2"), "true");
    run("press SwitchLevelsLeft");
    // The choice moves to level 1's newest zone right away, while level 2's card stays visible
    // until the switch. Code that reads the two during a fade sees them disagree.
    EXPECT_EQ(menu()->zoneChoosed, 10);  // at once; the cards swap in the middle of the fade
    EXPECT_EQ(is("level2"), "true");
    run("wait 0.9");
    EXPECT_EQ(is("level1"), "true");
    EXPECT_EQ(is("level1/9/1"), "true");
    run("press SwitchLevelsLeft");
    // Left from level 1 wraps to level 3, which has no open zone. The choice is then 0, meaning
    // nothing can be started, and the open-level item is hidden at once.
    EXPECT_EQ(menu()->zoneChoosed, 0);
    EXPECT_EQ(is("openLevelItem"), "false");
    run("wait 0.9");
    EXPECT_EQ(is("level3"), "true");
    // Nothing to start on a locked level: the start control only clicks.
    std::size_t before = mark();
    run("press PlayStoryMode\nwait 0.9");
    EXPECT_EQ(since(before, "sound"), Strings{"click"});
    EXPECT_TRUE(since(before, "store").empty());
    EXPECT_EQ(is("chooseLevel"), "true");
    run("press SwitchLevelsLeft\nwait 0.9");
    EXPECT_EQ(is("level2"), "true");
    EXPECT_EQ(is("level2/2/1"), "true");
    EXPECT_EQ(is("openLevelItem"), "true");
    // Twice to the right goes from level 2 through the locked level 3 and wraps to level 1.
    run("press SwitchLevelsRight\nwait 0.9\npress SwitchLevelsRight\nwait 0.9");
    EXPECT_EQ(is("level1"), "true");
    // A locked zone card does nothing.
    run("press SwitchLevelsRight\nwait 0.9");
    EXPECT_EQ(is("level2"), "true");
    before = mark();
    // Level 2 has three open zones, so zone 5 is locked: no click, and the choice stays at 3.
    run("press ChooseZone5");
    EXPECT_TRUE(since(before, "sound").empty());
    EXPECT_EQ(menu()->zoneChoosed, 3);
}

TEST_F(MainMenuTest, ChoosingAZoneMovesTheChosenLookAndReopeningResetsIt) {
    setStore({{"openLevels1", 5}});
    openChooser();
    run("press ChooseZone2");
    EXPECT_EQ(menu()->zoneChoosed, 2);
    EXPECT_EQ(is("level1/1/1"), "true");
    for (const char* open : {"level1/0/0", "level1/2/0", "level1/3/0", "level1/4/0"})
        EXPECT_EQ(is(open), "true") << open;
    EXPECT_EQ(is("level1/4/1"), "false");
    EXPECT_EQ(is("level1/5/2"), "true");
    run("press BackToChoosePlayerMenu\nwait 0.9\npress ChooseLevelMenuStart\nwait 0.9");
    EXPECT_EQ(menu()->zoneChoosed, 5);
    EXPECT_EQ(is("level1/4/1"), "true");
    EXPECT_EQ(is("level1/1/1"), "false");
    // The start writes the shown level and the chosen zone.
    run("press ChooseZone3\npress PlayStoryMode\nwait 0.9\npress PlayGame");
    EXPECT_EQ(value("store level"), "1");
    EXPECT_EQ(value("store zone"), "3");
    EXPECT_EQ(value("store mode"), "Story");
}

TEST_F(MainMenuTest, TheLastZoneOfALevelLeadsToTheNextLevelsFirstZone) {
    setStore({{"openLevels1", 10}, {"level", 1}, {"zone", 10}});
    engine->store().setString("mode", "Story");
    run("scene Level100\nframes 2");
    Spawner* spawner = find<Spawner>();
    ASSERT_NE(spawner, nullptr);
    // The fight is paused and cleared so that nothing can hurt the fighter during the 1.4 s wait
    // for the menu's lock to end.
    spawner->Pause();
    for (platform::GameObject* o : scene().findAllWithTag("Enemy")) scene().destroy(*o);
    find<LevelMenuManager>()->ActivateMenuWin();
    run("wait 1.4\npress NextLevel\nuntil scene MainMenu 0.1\nframes 1");
    // NextLevel stored fromLevel as 1, and the menu's first frame has already used it and set it
    // back to 0. The fighter choice that opens below is the remaining sign of it.
    EXPECT_EQ(value("store fromLevel"), "0");
    run("wait 0.9");
    EXPECT_EQ(is("choosePlyerMenu"), "true");
    EXPECT_EQ(value("text actionLabel"), "NEXT");
    run("press ChooseLevelMenuStart\nwait 0.9");
    // Winning zone 10 opened level 2 with a single zone, so the chooser lands on its first zone
    // without any switching.
    EXPECT_EQ(is("level2"), "true");
    EXPECT_EQ(is("level2/0/1"), "true");
    EXPECT_EQ(menu()->zoneChoosed, 1);
    run("press PlayStoryMode\nwait 0.9\npress PlayGame\nuntil scene Level100 0.1\nframes 1");
    EXPECT_EQ(value("text levelText"), "LEVEL 2: MOSCOW\\n ZONE 1");
}

}  // namespace

namespace {

// ---- The back key ----

TEST_F(MainMenuTest, EscapeGoesBackOnePanelAndQuitsFromTheFirst) {
    setStore({{"openLevels1", 2}});
    openChooser();
    run("press PlayStoryMode\nwait 0.9");
    // Listed from the innermost panel outwards, so that each entry is followed by the one the key
    // should lead to.
    const char* panels[] = {"tutorialMenu", "chooseLevel", "choosePlyerMenu", "mainMenu"};
    // Stops one before the end: the main panel has no panel behind it, and the key quits there.
    for (std::size_t i = 0; i + 1 < std::size(panels); ++i) {
        SCOPED_TRACE(panels[i]);
        EXPECT_EQ(is(panels[i]), "true");
        run("key escape\nframes 1");
        EXPECT_FALSE(engine->input().pressedUntaken(platform::Key::Escape)) << "the menu takes the key";
        // The fade has to finish before the next round, so that a single panel is active when the
        // key is pressed again.
        run("wait 0.9");
        EXPECT_EQ(is(panels[i]), "false");
        EXPECT_EQ(is(panels[i + 1]), "true");
    }
    // Three presses have only walked back through the panels. The fourth, on the main panel, is
    // the one that asks to quit.
    EXPECT_FALSE(engine->quitRequested());
    run("key escape\nframes 1");
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(engine->exitCode(), 0);

    // In the fight it pauses: the pause control takes it, and the window stays open.
    start(1);
    run("scene Level100\nframes 1\nkey escape\nframes 1\nexpect paused true");
    EXPECT_FALSE(engine->input().pressedUntaken(platform::Key::Escape));
}

}  // namespace

namespace {

// ---- Quick taps: a panel on its way out takes no input ----

class QuickTapTest : public MainMenuTest {
protected:
    static constexpr const char* kPanels[] = {"mainMenu",    "choosePlyerMenu", "chooseLevel",  "tutorialMenu",
                                              "loadingMenu", "challengeMenu",   "settingsPanel"};
    static constexpr const char* kLevelCards[] = {"level1", "level2", "level3"};

    // A finger down and up on the centre of a control, one frame each, whatever the control's state.
    void tap(const platform::GameObject& control) {
        const platform::Rect rect = control.get<platform::UiRect>()->referenceRect();
        const platform::Vec2 at = rect.center() * platform::UiRect::pixelsPerUnit(*engine);
        run("touch " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nframes 1\nrelease\nframes 1");
    }
    void tap(std::string_view name) {
        platform::GameObject* control = scene().find(name);
        ASSERT_NE(control, nullptr) << name;
        tap(*control);
    }
    // "key NAME" presses a key for a frame; anything else is a control to tap.
    void give(std::string_view input) {
        if (input.starts_with("key ")) run(std::string(input) + "\nframes 1");
        else tap(input);
    }
    // The names of the active ones among `names`; each must also take input, or the menu would be dead.
    template <std::size_t N>
    Strings activeOf(const char* const (&names)[N]) {
        Strings active;
        for (const char* name : names) {
            platform::GameObject* o = scene().find(name);
            if (!o || !o->activeSelf()) continue;
            active.push_back(name);
            const auto* group = o->get<platform::GroupAlpha>();
            EXPECT_TRUE(!group || group->interactable) << name << " is shown but takes no input";
        }
        return active;
    }
};

TEST_F(QuickTapTest, ASecondTapOnAPanelFadingOutIsIgnored) {
    struct Case {
        const char* name;
        const char* setUp;  // script run from the opened main menu
        const char* first;  // a control tapped, or "key NAME"
        int gapFrames;
        const char* second;
        const char* panel;  // the one panel when the fades have ended
        const char* levelCard;
    };
    const Case cases[] = {
        // clang-format off
        {"BACK then NEXT within 0.1 s", "press StoryModeStart\nwait 0.9", "BackToMainMenu", 2, "ChooseLevelMenuStart",
         "mainMenu", "level1"},
        {"SURVIVE then STORY within 0.15 s", "", "SurviveModeStart", 5, "StoryModeStart", "challengeMenu", "level1"},
        {"Escape then Enter on the focused NEXT", "press StoryModeStart\nwait 0.9\nkey down\nframes 1", "key escape", 0,
         "key enter", "mainMenu", "level1"},
        {"left then right on the level chooser", "press StoryModeStart\nwait 0.9\npress ChooseLevelMenuStart\nwait 0.9\npress CloseChallengesMenu\nwait 0.9",
         "SwitchLevelsLeft", 2, "SwitchLevelsRight", "chooseLevel", "level1"},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh(1);
        setStore({{"coins", 0}, {"openLevels1", 10}, {"openLevels2", 3}});  // a coin record: challenges are offered
        run("ads fill 0");
        open();
        run(c.setUp);
        give(c.first);
        run("frames " + std::to_string(c.gapFrames));
        give(c.second);
        run("wait 1");
        EXPECT_EQ(activeOf(kPanels), Strings{c.panel});
        EXPECT_EQ(activeOf(kLevelCards), Strings{c.levelCard});
    }
}

TEST_F(QuickTapTest, StartingWhileTheLevelsSwitchWaitsForTheSwitch) {
    // On level 2 (three zones open), left to level 1 (ten open) and the start tapped at once: the level still
    // in sight is level 2, whose zone 10 is locked.
    setStore({{"openLevels1", 10}, {"openLevels2", 3}});
    openChooser();
    ASSERT_EQ(is("level2"), "true");
    tap("SwitchLevelsLeft");
    tap("PlayStoryMode");
    run("wait 1");
    EXPECT_EQ(value("store level"), "(none)");
    EXPECT_EQ(value("store zone"), "(none)");
    EXPECT_EQ(is("chooseLevel"), "true");
    tap("PlayStoryMode");
    run("wait 1");
    EXPECT_EQ(value("store level"), "1");
    EXPECT_EQ(value("store zone"), "10");
    EXPECT_EQ(activeOf(kPanels), Strings{"tutorialMenu"});
}

TEST_F(QuickTapTest, RandomTapsLeaveOnePanelWhenTheFadesHaveEnded) {
    // A player tapping whatever the menu shows, fading or not, in quick bursts; after each burst the fades
    // are let end. The way into the fight is left out so the menu stays.
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        startAfresh(seed);
        setStore({{"coins", 200}, {"openLevels1", 10}, {"openLevels2", 4}});
        run("ads fill 0");
        open();
        std::mt19937 random(seed);
        for (int burst = 0; burst < 8; ++burst) {
            const int taps = 2 + static_cast<int>(random() % 3);
            for (int t = 0; t < taps; ++t) {
                platform::Scene& shown = engine->overlayShowing() ? engine->overlay() : scene();
                std::vector<platform::GameObject*> controls;
                for (platform::GameObject* o : shown.objects())
                    if (o->activeInHierarchy() && o->get<platform::Control>() && o->get<platform::UiRect>() &&
                        o->name() != "PlayGame")
                        controls.push_back(o);
                if (controls.empty()) break;
                tap(*controls[random() % controls.size()]);
                run("frames " + std::to_string(random() % 9));
            }
            // An advertisement card is closed (rewarded or not), then every fade is let end.
            while (engine->overlayShowing()) run("press AdClose\nframes 2");
            run("wait 1");
            ASSERT_EQ(value("scene"), "MainMenu");
            ASSERT_EQ(activeOf(kPanels).size(), 1u) << ::testing::PrintToString(activeOf(kPanels));
            ASSERT_EQ(activeOf(kLevelCards).size(), 1u) << ::testing::PrintToString(activeOf(kLevelCards));
        }
    }
}

}  // namespace

namespace {

// ---- The whole loop ----

TEST_F(MainMenuTest, ASurviveFightAndBackShowsTheNewBestAndTheCoins) {
    open();
    run("press SurviveModeStart\nwait 0.9\npress ChooseLevelMenuStart\nwait 0.9\npress PlayGame\nuntil scene Level100 "
        "0.1");
    EXPECT_EQ(value("store mode"), "Survive");
    // The auto-player scores for a while, then the fighter stands still until it falls. The menu's 1.3 s
    // lock is game time, which kicks still landing on the fallen fighter slow down for a while.
    run("bot on\nwait 12\nbot off\nuntil active defeatPanel true 120");
    for (int frame = 0; frame < 60 * 20 && !find<LevelMenuManager>()->buttonsEnabled(); ++frame) harness->step();
    run("press BackToMenu\nuntil scene MainMenu 0.1\nframes 1");
    const std::string best = value("store highScore");
    ASSERT_NE(best, "(none)");
    EXPECT_NE(best, "0");
    EXPECT_EQ(value("text highScoreDisplay"), "HIGHSCORE: " + best);
    EXPECT_EQ(value("text coinsDisplay"), value("store coins"));
    EXPECT_EQ(is("mainMenu"), "true");
    EXPECT_EQ(value("timescale"), "1");
}

}  // namespace

namespace {

// The menu's fighters play their move a few times as their panel comes up and then stand still (a menu left
// alone stops changing); back on screen, they move again.
TEST_F(MainMenuTest, FightersOnAPanelMoveAsItComesUpThenRest) {
    open();
    const auto* hero = scene().find("heroFigure")->get<platform::StateAnimator>();
    run("wait 1");
    EXPECT_GT(hero->speed(), 0.0f) << "it breathes as the menu opens";
    run("wait 4");
    const float rested = hero->stateTime();
    run("wait 1");
    EXPECT_EQ(hero->stateTime(), rested) << "three breaths, then it rests";
    EXPECT_EQ(hero->speed(), 0.0f);
    run("press StoryModeStart\nwait 0.9\npress BackToMainMenu\nwait 0.9");
    EXPECT_GT(hero->speed(), 0.0f) << "back on screen, it breathes again";
    EXPECT_LT(hero->stateTime(), rested);
}

}  // namespace
