#include "menus/level/LevelMenuManager.h"

#include <cmath>
#include <string>

#include "match/Fight.h"
#include "match/FightTags.h"
#include "match/FightTime.h"
#include "match/ScoreManager.h"
#include "match/Spawner.h"
#include "match/StateNames.h"
#include "menus/MenuNotice.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/UiPlacement.h"
#include "progress/Prices.h"
#include "progress/SavedKeys.h"
#include "progress/SceneNames.h"
#include "progress/UnlockRules.h"

using match::ScoreManager;
using match::Spawner;

namespace menus {

namespace {

constexpr float kGiftShowSeconds = 2.3f;
// The gift's burst of coins shows this far above the gift panel's centre, world units.
constexpr float kGiftBurstRaise = 1.0f;
constexpr float kMenuLockSeconds = 1.3f;
constexpr float kSurviveScoreFontSize = 85.0f;

// What a change of menus does to one object: show it, hide it or leave it as it is.
enum class Show { Keep, On, Off };
constexpr Show kOn = Show::On;
constexpr Show kOff = Show::Off;
constexpr Show kKeep = Show::Keep;

using match::MenuShown;

// The menu root's panels in each state of the level-end menus, and what the fight is told the menu root
// then shows; a panel not named is left as it is.
struct PanelStates {
    MenuShown shows = MenuShown::None;
    Show backdrop = kKeep, result = kKeep, defeat = kKeep, victory = kKeep, loading = kKeep, zone = kKeep, gift = kKeep;
};
// Each state a row, its panels in columns.
// clang-format off
constexpr PanelStates kDefeatMenu{.shows = MenuShown::DefeatMenu,
    .backdrop = kOn,  .result = kOn,  .defeat = kOn,  .victory = kOff, .loading = kOff, .zone = kOn};
// A zone can be won while its defeat menu is up (a weapon the fallen fighter sent back strikes the last
// enemy): the victory then takes the place of the defeat menu and of a gift on offer.
constexpr PanelStates kVictoryMenu{.shows = MenuShown::VictoryMenu,
    .backdrop = kOn,  .result = kOn,  .defeat = kOff, .victory = kOn,  .loading = kOff, .zone = kOn,  .gift = kOff};
// A bought continue: every panel goes and the fight resumes.
constexpr PanelStates kBackToTheFight{.shows = MenuShown::None,
    .backdrop = kOff, .result = kOff, .defeat = kOff, .victory = kOff, .loading = kOff, .zone = kOff};
constexpr PanelStates kLeavingForTheMainMenu{.shows = MenuShown::LoadingCover,
    .backdrop = kOn,  .result = kOff, .defeat = kOff, .victory = kOff, .loading = kOn,  .zone = kOff};
// The gift offer stands in for the defeat menu until it is taken or closed.
constexpr PanelStates kGiftOffer{.shows = MenuShown::GiftOffer,
    .backdrop = kOn,  .result = kOff, .defeat = kOff, .victory = kOff, .loading = kOff, .zone = kOff, .gift = kOn};
constexpr PanelStates kDefeatMenuAfterTheGift{.shows = MenuShown::DefeatMenu,
    .backdrop = kOn,  .result = kOn,  .defeat = kOn,  .victory = kOff, .loading = kOff, .zone = kOn,  .gift = kOff};
// clang-format on

constexpr PanelStates kGiftOpenedAfterAVictory{.shows = MenuShown::VictoryMenu, .gift = kOff};

// Coins for a won zone of story level 1, 2 and 3, and for a won challenge 1 and 2.
constexpr int kZoneRewardCoins[] = {3, 5, 7};
constexpr int kChallengeRewardCoins[] = {progress::reward::kChallengeOne, progress::reward::kChallengeTwo};

// The zone bar fills in hundredths: after a victory to a little over full (a fill above 1 shows a full
// bar), one hundredth every 5 ms of game time, after a defeat to the share of the quota beaten, one every
// 10 ms; each step lasts at least a frame.
constexpr float kZoneBarStep = 0.01f;
constexpr float kZoneBarWonFill = 1.01f;
constexpr float kZoneBarWonStepSeconds = 0.005f;
constexpr float kZoneBarLostStepSeconds = 0.01f;

constexpr platform::RoutineName kShowAdsDelay{"ShowAdsDelay"};
constexpr platform::RoutineName kZoneBarComplete{"ZoneBarComplete"};
constexpr platform::RoutineName kGiftAfterDelay{"GiftAfterDelay"};
constexpr platform::RoutineName kFighterRests{"FighterRests"};

// The winner breathes this many times behind the victory menu, then stands still: a menu left alone over a
// still street stops changing, and the window sleeps.
constexpr float kBreathsBehindVictory = 3.0f;

bool breathing(const platform::StateAnimator& fighter) {
    return fighter.currentStateName().ends_with(match::state::kPlayerIdle);
}

// The open zones read at creation: every unlock rule compares against them.
progress::OpenZones openZonesOf(const LevelMenuManager& menus) {
    return {menus.openLevels1, menus.openLevels2, menus.openLevels3};
}

bool isStory(const Spawner& spawner) { return spawner.mode == progress::kStoryMode; }
bool isSurvive(const Spawner& spawner) { return spawner.mode == progress::kSurviveMode; }

void setText(platform::TextWidget* widget, std::string text) {
    if (widget) widget->text = std::move(text);
}

void setShown(platform::GameObject* panel, Show show) {
    if (panel && show != kKeep) panel->setActive(show == kOn);
}

// Sets five objects, in this order, as `states` says.
void setFive(platform::GameObject* const (&objects)[5], const Show (&states)[5]) {
    for (std::size_t i = 0; i < 5; ++i) setShown(objects[i], states[i]);
}

void setFive(const ZoneEmblems& e, const Show (&states)[5]) {
    setFive({e.frame, e.tokyo, e.moscow, e.washington, e.survive}, states);
}

// Order: open, done, next, Moscow, Washington.
void setFive(const ZoneMarkers& m, const Show (&states)[5]) {
    setFive({m.open, m.done, m.next, m.moscow, m.washington}, states);
}

// The menu root's children, set as `states` says; the fight learns which menu shows.
void showPanels(const LevelMenuPanels& panels, match::Fight* fight, const PanelStates& states) {
    if (fight) fight->showMenu(states.shows);
    setShown(panels.backdrop, states.backdrop);
    setShown(panels.result, states.result);
    setShown(panels.defeat, states.defeat);
    setShown(panels.victory, states.victory);
    setShown(panels.loading, states.loading);
    setShown(panels.zone, states.zone);
    setShown(panels.gift, states.gift);
}

int zoneReward(int level) { return kZoneRewardCoins[level == 1 ? 0 : (level == 2 ? 1 : 2)]; }
int challengeReward(int challenge) {
    return challenge == 1 || challenge == 2 ? kChallengeRewardCoins[challenge - 1] : 0;
}

// The emblem of a story level (order: frame, Tokyo, Moscow, Washington, survive).
void showLevelEmblem(const ZoneEmblems& emblems, int level) {
    switch (level) {
        case 1:
            setFive(emblems, {kOn, kOn, kOff, kOff, kOff});
            break;
        case 2:
            setFive(emblems, {kOn, kOff, kOn, kOff, kOff});
            break;
        case 3:
            setFive(emblems, {kOn, kOff, kOff, kOn, kOff});
            break;
        default:
            break;
    }
}

}  // namespace

void LevelMenuManager::onCreate() {
    const platform::SettingsStore& store = engine().store();
    openLevels1 = progress::readInt(store, progress::key::openLevels1, progress::defaults::openLevels1);
    openLevels2 = progress::readInt(store, progress::key::openLevels2, progress::defaults::openLevels2);
    openLevels3 = progress::readInt(store, progress::key::openLevels3, progress::defaults::openLevels3);
    defeats = progress::readInt(store, progress::key::defeats, progress::defaults::defeats);
    defeatsToGift = progress::readInt(store, progress::key::defeatsToGift, progress::defaults::defeatsToGift);
}

void LevelMenuManager::onFirstFrame() {
    CreateAndLoadRewardedAd();
    RequestInterstitial();
    animMenuIn = gameObject().get<platform::ClipAnimation>();
    if (gift) giftAnimation = gift->get<platform::ClipAnimation>();
    spawner = scene().findObjectOfType<Spawner>();
    fight = scene().findObjectOfType<match::Fight>();
    audioSource = gameObject().get<platform::SoundPlayer>();
    // The fight's end: the fighter's death has played, or the zone or challenge is won.
    if (fight) {
        following.push_back(fight->defeat.connect([this] { ActivateMenuLose(); }));
        following.push_back(fight->victory.connect([this] { ActivateMenuWin(); }));
        following.push_back(fight->leavingOutsideTheMenus.connect([this] { saveOnLeaving(); }));
        // Both menus' totals show the fight's coins, as the fight's own counter does: whatever changes them
        // (a reward, a watched video, a continue bought, a coin won behind the menu) shows at once. A gift's
        // coins wait for its opening to end (Fight::earnCoinsShownLater).
        showCoins(fight->state.coins);
        following.push_back(
            fight->coinsChanged.connect([this](const match::CoinsChanged& change) { showCoins(change.coins); }));
    }
}

void LevelMenuManager::showCoins(int coins) {
    const std::string text = std::to_string(coins);
    setText(coinsTextLose, text);
    setText(coinsTextWin, text);
}

// ---- Level-end menus ----

void LevelMenuManager::ActivateMenuLose() {
    if (panels.defeat && panels.defeat->activeSelf()) return;
    if (!spawner || !fight) return;  // no fight to end (the scene lacks its spawner or score keeper)
    // A fighter felled as the zone was won (the death had begun before the last point) loses nothing: the
    // victory menu stays. Replaced by a defeat, a continue would go on in a street with no one left to come.
    if (fight->isWon()) return;
    // Lost already, the defeat shown in another form (the gift offer or an opening gift in its place): a
    // second death of the fallen fighter behind it, ending now, opens nothing again.
    if (fight->state.outcome == match::Outcome::Lost) return;
    fight->settle(match::Outcome::Lost);

    play(loseSound);
    engine().analytics().logEvent("level_defeat");
    startRoutine(ShowAdsDelay(), kShowAdsDelay);
    isWin = false;
    // A survive score above the saved best is the new best (the way out saves it): shown as such.
    const bool newBest = !isStory(*spawner) && fight->state.score > fight->state.highscore;
    if (isStory(*spawner)) {
        setText(coinsScoreLose, "SCORE: " + std::to_string(fight->state.score));
    } else {
        if (coinsScoreLose) coinsScoreLose->fontSize = kSurviveScoreFontSize;
        setText(coinsScoreLose, "SCORE: " + std::to_string(fight->state.score) + "\nHIGHSCORE: " +
                                    std::to_string(newBest ? fight->state.score : fight->state.highscore));
    }
    if (newHighscoreLose) newHighscoreLose->gameObject().setActive(newBest);
    if (animMenuIn) animMenuIn->play();
    showPanels(panels, fight, kDefeatMenu);
    if (menuControl) menuControl->setActive(true);
    prepareZonePanel();
    // A survive run ends here: its coins and a beaten best are kept from now on, even if the game is killed
    // before a control is pressed, as a won zone is at its victory menu.
    saveOnLeaving();
}

void LevelMenuManager::ActivateMenuWin() {
    if (!spawner || !fight) return;
    fight->settle(match::Outcome::Won);

    play(winSound);
    play(coinsSound);
    const bool story = isStory(*spawner);
    if (story)
        engine().analytics().logEvent("level" + std::to_string(spawner->level) + "_zone" +
                                      std::to_string(spawner->zone) + "_complete");
    else engine().analytics().logEvent("callenges_complete_" + std::to_string(spawner->challenge));
    startRoutine(ShowAdsDelay(), kShowAdsDelay);
    isWin = true;
    isGift = false;

    int reward = 0;
    bool nextLeadsToMenu = true;
    if (story) {
        const int level = spawner->level;
        const int zone = spawner->zone;
        reward = zoneReward(level);
        if (level == 3 && zone == 10) {
            setText(levelText, "CONGRATULATIONS!\nALL LEVELS COMPLETE!");
        } else {
            setText(levelText, "LEVEL " + std::to_string(level) + " ZONE " + std::to_string(zone) + "\nCOMPLETE!");
            nextLeadsToMenu = false;
        }
    } else {
        reward = challengeReward(spawner->challenge);
        setText(levelText, "CHALLENGE COMPLETE!");
    }
    const int before = fight->state.coins;
    fight->earnCoins(reward, false);  // the menu's total and the fight's own counter follow
    if (coinsRewardWin) {
        const int added = fight->state.coins - before;  // less than the reward at the largest stored number
        setText(coinsRewardWin, "+" + std::to_string(added));
        coinsRewardWin->gameObject().setActive(added > 0);
    }
    if (nextLeadsToMenu) {
        setText(nextLabel, "MENU");
        // It is the one way to the main menu on screen: the back key (Escape, a phone's back, a pad's B),
        // which the hidden main-menu control answers elsewhere, presses it.
        if (nextControl) nextControl->shortcuts = {platform::Key::Escape};
    }
    if (menuControl) menuControl->setActive(!nextLeadsToMenu);

    setText(coinsScoreWin, "SCORE: " + std::to_string(fight->state.score));
    if (animMenuIn) animMenuIn->play();
    showPanels(panels, fight, kVictoryMenu);
    prepareZonePanel();
    stopRoutines(kFighterRests);
    startRoutine(FighterRests(), kFighterRests);
    // The win is kept from now on, even if the game is killed before a control is pressed; the ways out
    // still make their own writes.
    saveOnLeaving();
}

platform::Routine LevelMenuManager::FighterRests() {
    platform::GameObject* fighter = scene().findWithTag(match::tag::kPlayer);
    platform::StateAnimator* animator = fighter ? fighter->get<platform::StateAnimator>() : nullptr;
    if (!animator) co_return;
    // A kick under way ends first; the breaths count from the next whole one.
    co_await platform::WaitUntil{[animator] { return breathing(*animator); }};
    const float restAt = std::floor(animator->normalizedTime()) + kBreathsBehindVictory;
    co_await platform::WaitUntil{
        [animator, restAt] { return !breathing(*animator) || animator->normalizedTime() >= restAt; }};
    if (breathing(*animator)) animator->setSpeed(0.0f);
}

platform::Routine LevelMenuManager::ShowAdsDelay() {
    co_await platform::WaitSeconds{kMenuLockSeconds};
    enableButtons = true;
    ShowInterstitialAd();
    startRoutine(ZoneBarComplete(), kZoneBarComplete);
    if (animMenuIn) animMenuIn->play(levelclip::kContinueButtonAnimation);
    ShowGiftMenu();
}

// ---- Navigation and progress ----

void LevelMenuManager::Continue() {
    if (!enableButtons || !fight || !spawner) return;
    if (fight->state.coins < progress::price::kContinue) {
        play(errorSound);
        if (animMenuIn) animMenuIn->play(levelclip::kLevelMenuNoCoins);
        if (notice) notice->Show(needCoinsText(progress::price::kContinue));
        return;
    }
    play(clickSound);
    play(coinsSound);
    engine().analytics().logEvent("level_defeat_buy_continue");
    fight->spendCoins(progress::price::kContinue);
    if (notice) notice->Hide();  // a refused tap's notice goes with the menu
    showPanels(panels, fight, kBackToTheFight);
    // The fight decides what that does: full health, the enemies present stand down, the fighter gets up with
    // a super kick and spawning resumes.
    fight->continueFight();
    enableButtons = false;
}

void LevelMenuManager::RestartLevel() {
    if (!enableButtons || !fight || !spawner) return;
    leaveFightScene(true);
    if (isSurvive(*spawner) && fight->state.score > fight->state.highscore)
        engine().store().setInt(progress::key::highScore, fight->state.score);
    engine().loadScene(progress::scene::kFight);
}

void LevelMenuManager::NextLevel() {
    if (!enableButtons || !fight || !spawner) return;
    leaveFightScene(false);
    platform::SettingsStore& store = engine().store();
    store.setInt(progress::key::score, fight->state.score);
    if (isStory(*spawner)) {
        const int level = spawner->level;
        const int zone = spawner->zone;
        for (const progress::KeyWrite& write : progress::nextZoneWrites(level, zone, openZonesOf(*this)))
            store.setInt(write.key, write.value);
        if (zone != progress::kZonesPerLevel) {
            engine().loadScene(progress::scene::kFight);
            return;
        }
        store.setInt(progress::key::fromLevel, 1);
    }
    showPanels(panels, fight, kLeavingForTheMainMenu);
    engine().loadSceneInBackground(progress::scene::kMainMenu);
}

void LevelMenuManager::BackToMenu() {
    if (!enableButtons || !fight || !spawner) return;
    leaveFightScene(false);
    if (isWin) {
        applyUnlockRule();
        engine().store().setInt(progress::key::score, fight->state.score);
    } else if (isSurvive(*spawner) && fight->state.score > fight->state.highscore) {
        engine().store().setInt(progress::key::highScore, fight->state.score);
    }
    showPanels(panels, fight, kLeavingForTheMainMenu);
    engine().loadSceneInBackground(progress::scene::kMainMenu);
}

void LevelMenuManager::leaveFightScene(bool restart) {
    releaseAds();
    leaving = true;
    play(clickSound);
    if (restart) engine().analytics().logEvent("level_defeat_press_restart");
    match::restoreTimeScale(engine());
    engine().store().setInt(progress::key::coins, fight->state.coins);
}

void LevelMenuManager::applyUnlockRule() {
    unlock([this](std::string_view key, int value) { engine().store().setInt(key, value); });
}

void LevelMenuManager::unlock(const std::function<void(std::string_view, int)>& write) const {
    for (const progress::KeyWrite& unlocked : progress::unlockWrites(spawner->level, spawner->zone, openZonesOf(*this)))
        write(unlocked.key, unlocked.value);
}

// ---- Gifts ----

void LevelMenuManager::ShowGiftMenu() {
    if (isWin) return;
    platform::SettingsStore& store = engine().store();
    defeats += 1;
    store.setInt(progress::key::defeats, defeats);
    if (defeats < defeatsToGift) return;
    if (!rewardedAdLoaded()) return;
    showPanels(panels, fight, kGiftOffer);
    if (giftAnimation) giftAnimation->play(levelclip::kGiftAnimation);
    defeats = 0;
    store.setInt(progress::key::defeats, 0);
    isGift = true;
    engine().analytics().logEvent("gift_show");
}

void LevelMenuManager::CloseGiftMenu() {
    play(clickSound);
    showPanels(panels, fight, kDefeatMenuAfterTheGift);
    isGift = false;
    engine().analytics().logEvent("gift_close");
}

platform::Routine LevelMenuManager::GiftAfterDelay() {
    isGift = false;
    // The engine's integer range excludes its upper bound.
    const int amount = engine().random().range(progress::reward::kGiftMin, progress::reward::kGiftMax + 1);
    // The coins are the player's at once; the displays show them when the gift has opened.
    if (fight) fight->earnCoinsShownLater(amount);
    saveOnLeaving();  // on disk at once: a game killed while the gift opens keeps it
    play(coinsSound);
    play(winSound);
    if (giftAnimation) giftAnimation->play(levelclip::kGiftOpenAnimation);
    if (platform::GameObject* giftPanel = panels.gift; giftPanel && coinsGiftParticle) {
        const platform::Vec3 at = platform::worldPointUnder(*giftPanel) + platform::Vec3{0.0f, kGiftBurstRaise, 0.0f};
        platform::GameObject& burst = scene().instantiate(coinsGiftParticle, at);
        platform::placeOnUi(burst, gameObject(), *giftPanel, kGiftBurstRaise);
    }
    if (coinsGiftText) {
        coinsGiftText->setActive(true);
        setText(coinsGiftText->get<platform::TextWidget>(), "+" + std::to_string(amount));
    }
    // The gift is open: nothing is left to watch or turn down.
    const std::string hint = giftHint ? giftHint->text : std::string();
    setText(giftHint, "OPENED! YOUR COINS:");
    if (giftControls) giftControls->setActive(false);
    co_await platform::WaitSeconds{kGiftShowSeconds};
    setText(giftHint, hint);
    if (giftControls) giftControls->setActive(true);
    // Back to the defeat menu, unless the zone was won meanwhile: its victory menu stays.
    showPanels(panels, fight, isWin ? kGiftOpenedAfterAVictory : kDefeatMenuAfterTheGift);
    if (coinsGiftText) coinsGiftText->setActive(false);
    if (animMenuIn) animMenuIn->play(levelclip::kLevelMenuAddCoins);
    if (fight) fight->showCoins();
    engine().analytics().logEvent("gift_open");
    defeatsToGift += 1;
    engine().store().setInt(progress::key::defeatsToGift, defeatsToGift);
}

// ---- Advertisements ----

void LevelMenuManager::CreateAndLoadRewardedAd() {
    rewardedAd = engine().ads().loadRewardedAd(
        rewardedAdUnitId, [this](auto& sender, const auto& args) { HandleUserEarnedReward(sender, args); },
        [this](auto& sender, const auto& args) { HandleRewardedAdClosed(sender, args); });
}

void LevelMenuManager::RequestInterstitial() {
    platform::AdService& ads = engine().ads();
    interstitial = ads.createInterstitialAd(interstitialAdUnitId);
    interstitial->registerClosed(
        [this](platform::Advertisement& sender, const platform::AdEventArgs& args) { HandleOnAdClosed(sender, args); });
    interstitial->load(ads.buildDefaultRequest());
}

void LevelMenuManager::ShowRewardedAd() {
    if (!enableButtons) return;
    play(clickSound);
    if (rewardedAdLoaded()) rewardedAd->show();
    else if (notice) notice->Show(kVideoNotReadyText);
}

void LevelMenuManager::ShowInterstitialAd() {
    if (interstitial && interstitial->isLoaded()) interstitial->show();
}

void LevelMenuManager::HandleUserEarnedReward(platform::Advertisement&, const platform::AdEventArgs&) {
    if (isGift) {
        startRoutine(GiftAfterDelay(), kGiftAfterDelay);
        return;
    }
    if (!fight) return;
    fight->earnCoins(progress::reward::kWatchedAd, false);
    // A watched advertisement's coins are on disk at once, as on the main menu: a game killed (a phone's
    // app swept away) on this menu keeps them.
    saveOnLeaving();
    play(coinsSound);
    if (animMenuIn) animMenuIn->play(levelclip::kLevelMenuAddCoins);
}

void LevelMenuManager::HandleRewardedAdClosed(platform::Advertisement&, const platform::AdEventArgs&) {
    rewardedAd->unregisterReward();
    rewardedAd->unregisterClosed();
    CreateAndLoadRewardedAd();
}

void LevelMenuManager::HandleOnAdClosed(platform::Advertisement&, const platform::AdEventArgs&) {
    interstitial->unregisterClosed();
    interstitial->destroy();
    RequestInterstitial();
}

void LevelMenuManager::releaseAds() {
    if (rewardedAd) {
        rewardedAd->unregisterReward();
        rewardedAd->unregisterClosed();
    }
    if (interstitial) {
        interstitial->unregisterClosed();
        interstitial->destroy();
    }
}

// ---- Closing the game ----

void LevelMenuManager::onApplicationQuit() { saveOnLeaving(); }

void LevelMenuManager::onApplicationFocus(bool focused) {
    // Away from the game (another window, a minimised one) it may be closed or killed without a word.
    if (!focused) saveOnLeaving();
}

bool LevelMenuManager::isMenuShown() const { return fight && fight->isMenuShown(); }

void LevelMenuManager::saveOnLeaving() {
    // Coins won in the fight (and what a level-end menu on screen would save on the way out) would
    // otherwise be lost when the player leaves before going through a menu. A way out already taken has
    // saved everything. Being sent away is no way out: a phone's page is hidden and shown again many times
    // in one fight, and each time saves what the fight has won since (only what changed is written).
    if (leaving || !fight || !spawner) return;
    platform::SettingsStore& store = engine().store();
    const auto save = [&store](std::string_view key, int value) {
        if (!store.hasKey(key) || store.getInt(key) != value) store.setInt(key, value);
    };
    // Unchanged coins are not written, so closing the very first fight does not create the key.
    if (progress::readInt(store, progress::key::coins, progress::defaults::coins) != fight->state.coins)
        store.setInt(progress::key::coins, fight->state.coins);
    // Won from the zone's last point on, its victory menu still a freeze away.
    if (isWin || fight->isWon()) {
        unlock(save);
        save(progress::key::score, fight->state.score);
    } else if (isSurvive(*spawner) && fight->state.score > fight->state.highscore) {
        // Closing the game ends a survive run for the player, in a fight as on the defeat menu.
        save(progress::key::highScore, fight->state.score);
    }
}

// ---- Zone progress panel ----

void LevelMenuManager::prepareZonePanel() {
    const int level = spawner->level;
    const int zone = spawner->zone;
    const int round = spawner->round;
    if (isStory(*spawner)) {
        setText(zoneTextStart, std::to_string(zone));
        // After a level's last zone: the next level's first zone (its emblem shows above), or the win.
        if (zone < progress::kZonesPerLevel) setText(zoneTextFinish, std::to_string(zone + 1));
        else setText(zoneTextFinish, level < progress::kStoryLevels ? "1" : "W");
        if (level == 1 && zone == 10) setFive(zoneMarkers, {kOff, kOff, kOff, kOn, kOff});
        if (level == 2 && zone == 10) setFive(zoneMarkers, {kOff, kOff, kOff, kOff, kOn});
        showLevelEmblem(zoneEmblems, level);
    } else if (!isWin) {
        setText(zoneTextStart, std::to_string(round));
        if (spawner->challenge == 0) setText(zoneTextFinish, std::to_string(round + 1));
        else if (round == 10) setText(zoneTextFinish, "W");
        setFive(zoneEmblems, {kOn, kOff, kOff, kOff, kOn});
    } else {
        // A won challenge: the emblem of the story level the Spawner read, not the survive one.
        setText(zoneTextStart, std::to_string(round));
        setText(zoneTextFinish, "W");
        showLevelEmblem(zoneEmblems, level);
    }
    if (zoneBar) zoneBar->setFill(0.0f);
    setText(zoneEnemiesCounter, ScoreManager::countText(fight->struck(), spawner->maxEnemiesInlevelStart));
}

platform::Routine LevelMenuManager::FillZoneBar(float upTo, float stepSeconds) {
    for (float fill = 0.0f; fill <= upTo; fill += kZoneBarStep) {
        if (zoneBar) zoneBar->setFill(fill);
        co_await platform::WaitSeconds{stepSeconds};
    }
}

platform::Routine LevelMenuManager::ZoneBarComplete() {
    if (isWin) {
        co_await FillZoneBar(kZoneBarWonFill, kZoneBarWonStepSeconds);
        play(winSound);
        setShown(zoneMarkers.open, kOff);
        setShown(zoneMarkers.done, kOn);
        if (platform::GameObject* marker = zoneMarkers.open; marker && zoneCompletePoint) {
            platform::GameObject& burst = scene().instantiate(zoneCompletePoint, platform::worldPointUnder(*marker));
            platform::placeOnUi(burst, gameObject(), *marker);
        }
    } else {
        const int quota = spawner ? spawner->maxEnemiesInlevelStart : 0;
        const int defeated = fight ? fight->struck() : 0;
        // The quota is always positive while a zone or round runs; without one the bar stays empty.
        const float target = quota > 0 ? static_cast<float>(defeated) / static_cast<float>(quota) : 0.0f;
        co_await FillZoneBar(target, kZoneBarLostStepSeconds);
        play(errorSound);
    }
}

// ---- Helpers ----

void LevelMenuManager::play(const platform::SoundClipRef& clip) {
    if (audioSource && clip) audioSource->playOneShot(clip);
}

}  // namespace menus
