#pragma once
// The fight's own state in one place, and the events that tell the displays and the menus what changed.
// The behaviours read it and change it through the operations below; the HUD's texts and bars and the
// level-end menus show it and hold none of it.

#include "match/Signal.h"
#include "platform/GameObject.h"

namespace match {

/// What a fight is at any moment. Names the fight's score keeper and menus also use.
struct FightState {
    int score = 0;        ///< the running score
    int highscore = 0;    ///< the saved high score; only shown and compared
    int startrScore = 0;  ///< the score when the running zone or round began ("start score")
    int coins = 0;        ///< the player's coins
    /// The ultimate meter, 0 to 1 in single precision: every point adds a tenth, so that after a reset to a
    /// tenth nine points reach 1.0000001, which counts as full (1) like the meter's fill.
    float ultimate = 0.0f;
};

/// A change of the player's coins. `earnedInPlay`: won by fighting (a twentieth point, a survived round),
/// which the fight's coin counter greets with a pop; otherwise paid or spent in the menus.
struct CoinsChanged {
    int coins = 0;
    bool earnedInPlay = false;
};

/// The fight scene's model: one per fight, found by type like the other singletons of the scene.
class Fight : public platform::Behaviour {
public:
    FightState state;

    /// Coins won or paid: `amount` more (never past the largest number the store keeps).
    void earnCoins(int amount, bool earnedInPlay);
    /// Coins the player has at once (saved if the game closes) but that the displays show only at
    /// showCoins(): a gift's coins, shown when it has opened.
    void earnCoinsShownLater(int amount);
    void showCoins();
    /// `amount` fewer coins (the caller has checked that the player has them).
    void spendCoins(int amount);

    /// One point: the score grows by one.
    void scorePoint();
    /// A new zone or round begins at the running score: its count of struck enemies starts again at 0.
    void startCounting();
    /// Enemies struck in the running zone or round.
    int struck() const { return state.score - state.startrScore; }

    /// The meter grows by `step`, clamped to 0..1 in single precision.
    void raiseUltimate(float step);
    /// The meter is set to `level`, clamped to 0..1.
    void setUltimate(float level);
    bool isUltimateFull() const { return state.ultimate == 1.0f; }

    Signal<CoinsChanged> coinsChanged;
    /// The meter changed (its new level is in the state).
    Signal<> ultimateChanged;
    /// startCounting: a zone's or round's count starts again.
    Signal<> countingStarted;
};

}  // namespace match
