#pragma once
// The fight's own state in one place, and the events that tell the displays and the menus what changed.
// The behaviours read it and change it through the operations below; the HUD's texts and bars and the
// level-end menus show it and hold none of it.

#include "match/Signal.h"
#include "platform/core/GameObject.h"

namespace match {

/// Which of the level-end screens the menu root shows over the fight.
enum class MenuShown { None, DefeatMenu, VictoryMenu, GiftOffer, LoadingCover };

/// How the running story zone, survive fight or challenge stands.
enum class Outcome {
    Undecided,
    /// The story zone's last point is scored or a victory menu opened: the fight is won for good, and nothing
    /// in it can lose it any more.
    Won,
    /// The defeat menu opened; a bought continue makes the fight undecided again.
    Lost,
};

/// What a fight is at any moment. Names the fight's score keeper and menus also use.
struct FightState {
    int score = 0;        ///< the running score
    int highscore = 0;    ///< the saved high score; only shown and compared
    int startrScore = 0;  ///< the score when the running zone or round began ("start score")
    int coins = 0;        ///< the player's coins
    /// The ultimate meter, 0 to 1 in single precision: every point adds a tenth, so that after a reset to a
    /// tenth nine points reach 1.0000001, which counts as full (1) like the meter's fill.
    float ultimate = 0.0f;
    /// The fighter's health, 0 to 1 in single precision; a blow costs a fifth. From full the blows leave 0.8,
    /// 0.6, 0.40000004, 0.20000003 (not below a fifth) and then about 3e-8: the fifth blow fells the fighter.
    float health = 1.0f;
    /// A survive round is announced and not yet set up: its quota, which the enemy counter shows at once
    /// ("0/" and it) while the strikes of the enemies left from the round before no longer count. 0 otherwise.
    int announcedQuota = 0;
    MenuShown menu = MenuShown::None;
    Outcome outcome = Outcome::Undecided;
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
    /// A survive round is announced with `quota` (event roundAnnounced); its count starts at startCounting.
    void announceRound(int quota);
    /// Enemies struck in the running zone or round.
    int struck() const { return state.score - state.startrScore; }

    /// An enemy is struck (by a kick, a weapon sent back or the super kick's end): one point (event
    /// enemyStruck, which the score keeper counts).
    void strikeEnemy() { enemyStruck.emit(); }

    /// The meter's level after a reset: one point's worth (the score keeper sets it).
    float ultimateResetLevel = 0.1f;
    /// The meter grows by `step`, clamped to 0..1 in single precision.
    void raiseUltimate(float step);
    /// The meter is set to `level`, clamped to 0..1.
    void setUltimate(float level);
    /// The meter drops to its reset level (not to 0): every hit the fighter takes, a power granted or used.
    void resetUltimate() { setUltimate(ultimateResetLevel); }
    bool isUltimateFull() const { return state.ultimate == 1.0f; }

    /// A blow costing `blow` of the health (clamped to 0..1). Once the fight is won, a blow still hurts but
    /// cannot fell the fighter: the last `blow` of health holds.
    void loseHealth(float blow);
    void setHealth(float level);
    /// The fighter is down: less health is left than a blow of `blow` costs.
    bool isFallen(float blow) const { return state.health < blow; }

    /// The menu root now shows `shown`.
    void showMenu(MenuShown shown) { state.menu = shown; }
    /// A level-end menu, the gift offer or the loading cover is over the fight.
    bool isMenuShown() const { return state.menu != MenuShown::None; }

    /// The fight's outcome becomes `outcome`; a won fight stays won.
    void settle(Outcome outcome);
    bool isWon() const { return state.outcome == Outcome::Won; }
    /// The fighter fell: spawning stops (event fighterDown).
    void fallen() { fighterDown.emit(); }
    /// The fallen fighter's death has played: the defeat menu opens (event defeat), unless the fight is won.
    void declareDefeat();
    /// The zone or challenge is won: the fight is won, spawning stops and the victory menu opens (event victory).
    void declareVictory();
    /// A continue is bought: the fight is undecided again, the fighter's health full, and the fight goes on
    /// (event continued). Its followers, in the order they connected: the spawner (the enemies present stand
    /// down for good, spawning resumes), then the fighter (it gets up with a super kick).
    void continueFight();
    /// The fight is left outside its level-end menus (the pause panel's way to the main menu): what they
    /// would save on the way out is saved (event leavingOutsideTheMenus).
    void leaveOutsideTheMenus() { leavingOutsideTheMenus.emit(); }

    Signal<CoinsChanged> coinsChanged;
    /// The fighter's health changed (its new level is in the state).
    Signal<> healthChanged;
    Signal<> fighterDown;
    Signal<> defeat;
    Signal<> victory;
    Signal<> continued;
    Signal<> enemyStruck;
    Signal<> leavingOutsideTheMenus;
    /// The meter changed (its new level is in the state).
    Signal<> ultimateChanged;
    /// startCounting: a zone's or round's count starts again.
    Signal<> countingStarted;
    /// announceRound: a survive round is announced (its quota is in the state).
    Signal<> roundAnnounced;
};

}  // namespace match
