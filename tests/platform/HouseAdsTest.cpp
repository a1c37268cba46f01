// The house advertisements and the engine's hold: loads after the fill delay, the card over a held scene,
// the rewarded countdown, the interstitial's late close control, notifications at the service pump only,
// and the input that goes to the card alone.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/core/HouseAds.h"
#include "platform/core/Widgets.h"
#include "platform/services/Ads.h"

namespace {

using enginetest::Hooks;
using enginetest::TestEngine;

// Keeps only events of kind "ad", so other things the engine traces cannot upset the exact lists
// the tests compare.
class RecordingTrace final : public platform::TraceSink {
public:
    void traceEvent(std::uint64_t, std::string_view kind, std::string_view detail) override {
        if (kind == "ad") lines.emplace_back(detail);
    }
    std::vector<std::string> lines;
};

// The scene offers three signs of life: frames counted, routine ticks and clicks on its own
// button. The tests read them to see whether a card on top really holds the scene and keeps input
// from it.
class HouseAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.engine().setTraceSink(&trace);
        // With no delay an ad is ready one frame after its load; tests about the delay set their
        // own.
        ads().setFillSeconds(0.0);
        // A scene that counts its frames, runs a routine and has a control of its own.
        t.load([this](platform::Scene& scene) {
            platform::GameObject& o = scene.createObject("counter");
            auto& hooks = o.add<Hooks>();
            hooks.frame = [this] { ++sceneFrames; };
            // The captured reference names the component held by the scene's object, not a local
            // copy, so it stays usable after the build function returns.
            hooks.firstFrame = [this, &hooks] { hooks.startRoutine(Tick()); };
            platform::GameObject& button = scene.createObject("sceneButton");
            button.add<platform::UiRect>(platform::Vec2{4000.0f, 2000.0f});
            button.add<platform::Control>([this] { ++sceneClicks; });
        });
    }
    platform::Routine Tick() {
        for (;;) {
            co_await platform::WaitSeconds{0.1f};
            ++ticks;
        }
    }
    platform::HouseAdService& ads() { return *t.engine().houseAds(); }
    platform::Engine& engine() { return t.engine(); }
    // Clicks the control directly, without touches or a frame, so a test can look at the state
    // before the next service pump. A control that is missing or inactive gives false, which is
    // how the tests see that closing is not offered yet.
    bool pressOverlay(const std::string& name) {
        platform::GameObject* o = engine().overlay().find(name);
        if (!o || !o->activeInHierarchy()) return false;
        return o->get<platform::Control>()->click();
    }
    std::string countdown() {
        platform::GameObject* o = engine().overlay().find("AdCountdown");
        return o ? o->get<platform::TextWidget>()->text : "(none)";
    }
    // A touch down and up again at the centre of the screen, one frame each.
    void tapCentre() {
        // Begin and end need a frame each because the click comes with the lift; the list is then
        // emptied so that no old touch reaches later frames.
        const platform::Vec2 centre{engine().screenWidth() * 0.5f, engine().screenHeight() * 0.5f};
        engine().input().setTouches({{0, centre, platform::TouchPhase::Began}});
        t.frames(1);
        engine().input().setTouches({{0, centre, platform::TouchPhase::Ended}});
        t.frames(1);
        engine().input().setTouches({});
    }

    TestEngine t;
    RecordingTrace trace;
    int sceneFrames = 0;
    int ticks = 0;
    int sceneClicks = 0;
};

TEST_F(HouseAdsTest, LoadsCompleteAfterTheFillDelayOrNever) {
    ads().setFillSeconds(1.0);
    auto ad = engine().ads().createRewardedAd("unit-a");
    ad->load(engine().ads().buildDefaultRequest());
    // 59 frames fall just short of one second and 61 just pass it, which keeps the check clear of
    // rounding at the exact frame.
    t.frames(59);
    EXPECT_FALSE(ad->isLoaded());
    t.frames(2);
    EXPECT_TRUE(ad->isLoaded());

    // A negative delay means that the load never completes, however long the wait.
    ads().setFillSeconds(-1.0);
    auto never = engine().ads().createInterstitialAd("unit-b");
    never->load({});
    t.frames(600);
    EXPECT_FALSE(never->isLoaded());
    // A fill set later counts from the load's start.
    ads().setFillSeconds(2.0);
    // Ten seconds have already passed since the load, more than the new delay of two, so a single
    // frame is enough.
    t.frames(1);
    EXPECT_TRUE(never->isLoaded());
    // The number in each line counts ads in order of creation, across both kinds.
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"rewarded 1 create unit-a", "rewarded 1 load", "rewarded 1 loaded",
                                                     "interstitial 2 create unit-b", "interstitial 2 load",
                                                     "interstitial 2 loaded"}));
}

TEST_F(HouseAdsTest, RewardedCardHoldsTheSceneCountsDownThenRewardsBeforeTheClose) {
    auto ad = engine().ads().createRewardedAd("unit");
    std::vector<std::string> notices;
    ad->registerReward([&](platform::Advertisement&, const platform::AdEventArgs&) { notices.push_back("reward"); });
    ad->registerClosed([&](platform::Advertisement&, const platform::AdEventArgs&) { notices.push_back("closed"); });
    ad->load({});
    t.frames(1);
    ASSERT_TRUE(ad->isLoaded());
    t.frames(30);

    const int framesBefore = sceneFrames;
    const int ticksBefore = ticks;
    const double clockBefore = engine().time().time();
    ad->show();
    EXPECT_FALSE(ad->isLoaded());  // shown once
    EXPECT_TRUE(engine().overlayShowing());
    EXPECT_TRUE(engine().sceneHeld());
    EXPECT_EQ(countdown(), "Reward in 5\u2026");
    // Half of the five seconds is gone; the 2.5 left are rounded up, so the card says 3.
    t.frames(150);  // 2.5 s
    EXPECT_EQ(countdown(), "Reward in 3\u2026");
    // The scene beneath stands still: no frames, no routines, no game time.
    EXPECT_EQ(sceneFrames, framesBefore);
    EXPECT_EQ(ticks, ticksBefore);
    EXPECT_DOUBLE_EQ(engine().time().time(), clockBefore);
    EXPECT_TRUE(notices.empty());

    // 301 frames in all, about 5.02 s, so the reward is due and a pump has already delivered it.
    t.frames(151);  // past 5 s
    EXPECT_EQ(countdown(), "Reward earned!");
    EXPECT_EQ(notices, std::vector<std::string>{"reward"});
    // The press closes the card and frees the scene at once, but no frame has run since, so the
    // close notice is still waiting.
    ASSERT_TRUE(pressOverlay("AdClose"));
    EXPECT_FALSE(engine().overlayShowing());
    EXPECT_FALSE(engine().sceneHeld());
    EXPECT_EQ(notices, std::vector<std::string>{"reward"});  // notifications wait for the service pump
    t.frames(1);
    EXPECT_EQ(notices, (std::vector<std::string>{"reward", "closed"}));
    // 12 frames are 0.2 s of game time, enough for the routine's wait of 0.1 s to end.
    t.frames(12);
    EXPECT_GT(ticks, ticksBefore);
    EXPECT_GT(sceneFrames, framesBefore + 10);
}

TEST_F(HouseAdsTest, TheCountdownsHoldWhileTheWindowIsAway) {
    // Rewarded: two seconds watched, ten away, then the last three seconds watched.
    auto ad = engine().ads().createRewardedAd("unit");
    int rewards = 0;
    ad->registerReward([&](platform::Advertisement&, const platform::AdEventArgs&) { ++rewards; });
    ad->load({});
    t.frames(1);
    ad->show();
    t.frames(120);
    EXPECT_EQ(countdown(), "Reward in 3\u2026");
    engine().setFocused(false);
    EXPECT_TRUE(std::isinf(engine().overlay().secondsUntilTimedWake())) << "nothing on the card comes due while away";
    // Ten seconds away, twice the whole countdown, and still the text stays at 3 and no reward
    // comes.
    t.frames(600);
    EXPECT_EQ(countdown(), "Reward in 3\u2026");
    EXPECT_EQ(rewards, 0);
    engine().setFocused(true);
    // 120 frames before and 170 now make 290 watched, about 4.83 s, so the last second is still
    // showing. The 12 after that reach 5.03 s and earn the reward.
    t.frames(170);
    EXPECT_EQ(countdown(), "Reward in 1\u2026");
    EXPECT_EQ(rewards, 0);
    t.frames(12);
    EXPECT_EQ(rewards, 1);
    ASSERT_TRUE(pressOverlay("AdClose"));
    t.frames(2);

    // Interstitial: its close control waits for two watched seconds too.
    auto interstitial = engine().ads().createInterstitialAd("unit");
    interstitial->load({});
    t.frames(1);
    interstitial->show();
    t.frames(60);
    engine().setFocused(false);
    t.frames(300);
    engine().setFocused(true);
    // 60 and 55 watched frames make about 1.92 s, just under the two needed; ten more pass it. If
    // the 300 frames away counted, the first press would succeed.
    t.frames(55);
    EXPECT_FALSE(pressOverlay("AdClose"));
    t.frames(10);
    EXPECT_TRUE(pressOverlay("AdClose"));
}

TEST_F(HouseAdsTest, RewardedCardClosedEarlyReportsOnlyTheClose) {
    auto ad = engine().ads().createRewardedAd("unit");
    int rewards = 0, closes = 0;
    ad->registerReward([&](platform::Advertisement&, const platform::AdEventArgs&) { ++rewards; });
    ad->registerClosed([&](platform::Advertisement&, const platform::AdEventArgs&) { ++closes; });
    ad->load({});
    t.frames(1);
    ad->show();
    t.frames(120);
    ASSERT_TRUE(pressOverlay("AdClose"));
    // Waits well past the moment the reward would have come, to show that closing at two seconds
    // cancels it for good.
    t.frames(400);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(trace.lines.back(), "rewarded 1 close");
}

TEST_F(HouseAdsTest, InterstitialCloseControlAppearsAfterTwoSeconds) {
    auto ad = engine().ads().createInterstitialAd("unit");
    int closes = 0;
    ad->registerClosed([&](platform::Advertisement&, const platform::AdEventArgs&) { ++closes; });
    ad->load({});
    t.frames(1);
    ad->show();
    // 100 frames are about 1.67 s, too early for the control; 25 more bring it to 2.08 s.
    t.frames(100);
    EXPECT_FALSE(pressOverlay("AdClose"));
    t.frames(25);
    ASSERT_TRUE(pressOverlay("AdClose"));
    t.frames(1);
    EXPECT_EQ(closes, 1);
    // A destroyed ad ignores a further load, even though the fill delay here is zero.
    ad->destroy();
    ad->load({});
    t.frames(5);
    EXPECT_FALSE(ad->isLoaded());
}

TEST_F(HouseAdsTest, UnregisteredHandlersHearNothingAndOneCardShowsAtATime) {
    auto first = engine().ads().createRewardedAd("unit");
    auto second = engine().ads().createRewardedAd("unit");
    int heard = 0;
    first->registerReward([&](platform::Advertisement&, const platform::AdEventArgs&) { ++heard; });
    first->registerClosed([&](platform::Advertisement&, const platform::AdEventArgs&) { ++heard; });
    first->load({});
    second->load({});
    t.frames(1);
    first->show();
    second->show();  // refused: a card is on screen
    // The refused show does not use the ad up: it stays loaded.
    EXPECT_TRUE(second->isLoaded());
    t.frames(120);
    // Removed after two seconds, before either event is due. The trace still ends with the close,
    // so the card ran its course and only the handlers were left out.
    first->unregisterReward();
    first->unregisterClosed();
    t.frames(200);
    ASSERT_TRUE(pressOverlay("AdClose"));
    t.frames(2);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(trace.lines.back(), "rewarded 1 close");
}

TEST_F(HouseAdsTest, TouchesGoToTheCardAloneWhileItShows) {
    auto ad = engine().ads().createInterstitialAd("unit");
    ad->load({});
    t.frames(1);
    // This first tap proves that the scene's button does lie under the centre; without it the
    // unchanged count further down would show nothing.
    tapCentre();
    EXPECT_EQ(sceneClicks, 1);
    ad->show();
    tapCentre();
    EXPECT_EQ(sceneClicks, 1);
    EXPECT_TRUE(engine().overlayShowing());
}

TEST_F(HouseAdsTest, BackClosesTheCardOnceItsCloseControlShowsAndIsNeverLeftOver) {
    auto ad = engine().ads().createInterstitialAd("unit");
    int closes = 0;
    ad->registerClosed([&](platform::Advertisement&, const platform::AdEventArgs&) { ++closes; });
    ad->load({});
    t.frames(1);
    ad->show();
    // Returns true if nothing took the press. It is asked after the frame and the release, when
    // whatever handles the key has had its chance.
    const auto back = [&] {
        engine().input().pressKey(platform::Key::Escape);
        t.frames(1);
        engine().input().releaseKey(platform::Key::Escape);
        // The window would close on a back press that nothing took.
        return engine().input().pressedUntaken(platform::Key::Escape);
    };
    EXPECT_FALSE(back());  // too early: ignored, but taken
    EXPECT_TRUE(engine().overlayShowing());
    // With the frame inside back, 131 frames or about 2.18 s have passed, so the close control is
    // showing and the key may now close the card.
    t.frames(130);
    EXPECT_FALSE(back());
    EXPECT_FALSE(engine().overlayShowing());
    t.frames(1);
    EXPECT_EQ(closes, 1);
}

// The callback must not run inside initialize itself but only in the next frame, so a caller can
// finish its own set-up first.
TEST_F(HouseAdsTest, InitializeCompletesAtTheNextPump) {
    bool done = false;
    engine().ads().initialize([&] { done = true; });
    EXPECT_FALSE(done);
    t.frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"initialize", "initialize complete"}));
}

}  // namespace
