/*
 * Changes the fight's state before emitting the matching event, so that a slot reading the state
 * sees the new value. Scoring, settling the outcome and coins shown later emit nothing by
 * themselves. A won outcome blocks defeat until continueFight clears it.
 */
#include "match/Fight.h"

#include <algorithm>

#include "progress/SavedKeys.h"

namespace match {

namespace {

float clampedFill(float level) {
    // As a fill is clamped: NaN becomes 0.
    if (!(level >= 0.0f)) return 0.0f;
    return std::min(level, 1.0f);
}

}  // namespace

void Fight::earnCoins(int amount, bool earnedInPlay) {
    state.coins = progress::grown(state.coins, amount);
    coinsChanged.emit({state.coins, earnedInPlay});
}

void Fight::earnCoinsShownLater(int amount) { state.coins = progress::grown(state.coins, amount); }

void Fight::showCoins() { coinsChanged.emit({state.coins, false}); }

void Fight::spendCoins(int amount) {
    state.coins -= amount;
    coinsChanged.emit({state.coins, false});
}

void Fight::scorePoint() { state.score = progress::grown(state.score, 1); }

void Fight::announceRound(int quota) {
    state.announcedQuota = quota;
    roundAnnounced.emit();
}

void Fight::startCounting() {
    state.startrScore = state.score;
    // Cleared before the event, as the enemy counter shows an announced quota while it is above 0.
    state.announcedQuota = 0;
    countingStarted.emit();
}

void Fight::raiseUltimate(float step) { setUltimate(state.ultimate + step); }

void Fight::setUltimate(float level) {
    state.ultimate = clampedFill(level);
    ultimateChanged.emit();
}

void Fight::loseHealth(float blow) {
    const float left = state.health + (-blow);
    // In a won fight with blows of 0.2, health of about 0.4 still drops to 0.2, but the next blow
    // would leave about 0 and is dropped without an event.
    if (!isWon() || left >= blow) setHealth(left);
}

void Fight::setHealth(float level) {
    state.health = clampedFill(level);
    healthChanged.emit();
}

void Fight::settle(Outcome outcome) {
    if (!isWon()) state.outcome = outcome;
}

void Fight::declareDefeat() {
    if (!isWon()) defeat.emit();
}

void Fight::declareVictory() {
    // Settled first, so the slots already find the fight won.
    settle(Outcome::Won);
    victory.emit();
}

void Fight::continueFight() {
    state.outcome = Outcome::Undecided;
    setHealth(1.0f);
    continued.emit();
}

}  // namespace match
