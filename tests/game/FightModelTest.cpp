// The fight's model and its events: the order slots run in, and slots that end while an event runs or whose
// follower is gone.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/Fight.h"
#include "match/Signal.h"

namespace {

TEST(FightSignal, SlotsRunInConnectionOrderAndNeverAfterTheirSubscriptionEnds) {
    match::Signal<int> changed;
    std::vector<std::string> heard;
    auto first = std::make_unique<match::Subscription>(
        changed.connect([&](int v) { heard.push_back("a" + std::to_string(v)); }));
    std::optional<match::Subscription> second;
    match::Subscription third = changed.connect([&](int v) {
        heard.push_back("c" + std::to_string(v));
        // A follower that goes while the event runs, and one that comes: the one gone is not called again,
        // the one come first hears the next emission.
        first.reset();
        if (!second) second = changed.connect([&](int w) { heard.push_back("b" + std::to_string(w)); });
    });
    changed.emit(1);
    changed.emit(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "c1", "c2", "b2"}));

    // A subscription moved keeps its slot; the one moved from ends nothing.
    match::Subscription moved = std::move(third);
    heard.clear();
    changed.emit(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"c3", "b3"}));
}

TEST(FightSignal, AnEventEmittedFromItsOwnSlotReachesEveryFollowerOnce) {
    match::Signal<> changed;
    int outer = 0, inner = 0;
    match::Subscription a = changed.connect([&] {
        if (++outer == 1) changed.emit();
    });
    std::optional<match::Subscription> b;
    b = changed.connect([&] {
        ++inner;
        b.reset();  // ends during the nested emission: the outer one must not call it again
    });
    changed.emit();
    EXPECT_EQ(outer, 2);
    EXPECT_EQ(inner, 1);
}

TEST(FightModel, CoinsAndTheMeterKeepTheirBoundsAndTellTheirFollowers) {
    match::Fight fight;
    std::vector<match::CoinsChanged> told;
    match::Subscription s = fight.coinsChanged.connect([&](const match::CoinsChanged& c) { told.push_back(c); });
    fight.state.coins = 2147483647 - 1;
    fight.earnCoins(5, true);
    EXPECT_EQ(fight.state.coins, 2147483647) << "never past the largest number the store keeps";
    fight.spendCoins(10);
    fight.earnCoinsShownLater(3);
    EXPECT_EQ(told.size(), 2u) << "coins shown later are not told";
    fight.showCoins();
    ASSERT_EQ(told.size(), 3u);
    EXPECT_TRUE(told[0].earnedInPlay);
    EXPECT_FALSE(told[1].earnedInPlay);
    EXPECT_EQ(told[2].coins, 2147483647 - 10 + 3);

    // The meter counts in single precision as the bar did: nine tenths after a reset make it full.
    fight.setUltimate(0.1f);
    for (int point = 1; point < 9; ++point) {
        fight.raiseUltimate(0.1f);
        EXPECT_FALSE(fight.isUltimateFull()) << point;
    }
    fight.raiseUltimate(0.1f);
    EXPECT_TRUE(fight.isUltimateFull());
    fight.setUltimate(-1.0f);
    EXPECT_EQ(fight.state.ultimate, 0.0f);
}

}  // namespace
