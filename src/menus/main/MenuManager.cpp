#include "menus/main/MenuManager.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

#include "menus/MenuNotice.h"
#include "menus/main/CardLooks.h"
#include "menus/main/ZoneCards.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "progress/Prices.h"
#include "progress/SavedKeys.h"
#include "progress/SceneNames.h"

namespace menus {

namespace {

/// The price text of a fighter the balance cannot pay for.
constexpr platform::Color kPriceColour{197, 68, 63, 255};
/// A fade half takes 1 / 2.5 = 0.4 s of game time.
constexpr float kFadeSpeed = 2.5f;
// The countdown waits this long after each single coin, so a price of 1000 takes at least 1000 x
// 0.001 = 1 s.
constexpr float kCoinStepSeconds = 0.001f;

// handleBack counts running fades by this same text, written out there as a literal; the two must
// stay equal or the back key would no longer wait for a fade.
constexpr platform::RoutineName kFadeObjects{"FadeObjects"};
constexpr platform::RoutineName kCoinsTimer{"CoinsTimer"};

// Looks of a fighter card and of a zone card.
enum class Look { Unselected /* zone card: open */, Selected /* zone card: chosen */, Locked };
constexpr Look kUnselected = Look::Unselected;
constexpr Look kSelected = Look::Selected;
constexpr Look kLocked = Look::Locked;

platform::GameObject* lookOf(platform::GameObject* card, Look look) {
    const auto* looks = card ? card->get<CardLooks>() : nullptr;
    if (!looks) return nullptr;
    switch (look) {
        case Look::Unselected:
            return looks->open;
        case Look::Selected:
            return looks->selected;
        case Look::Locked:
            return looks->locked;
    }
    return nullptr;
}

bool lookActive(platform::GameObject* card, Look look) {
    const platform::GameObject* shown = lookOf(card, look);
    return shown && shown->activeSelf();
}

void setLookActive(platform::GameObject* card, Look look, bool active) {
    if (platform::GameObject* shown = lookOf(card, look)) shown->setActive(active);
}

// The card of zone `zone` of a level card.
platform::GameObject* zoneCard(const platform::GameObject* level, int zone) {
    const auto* zones = level ? level->get<ZoneCards>() : nullptr;
    return zones ? zones->card(zone) : nullptr;
}

void setActive(platform::GameObject* object, bool active) {
    if (object) object->setActive(active);
}

bool isActive(const platform::GameObject* object) { return object && object->activeSelf(); }

void setGroupAlpha(platform::GameObject* panel, float alpha) {
    if (!panel) return;
    if (auto* group = panel->get<platform::GroupAlpha>()) group->alpha = alpha;
}

void setInteractable(platform::GameObject* panel, bool interactable) {
    if (!panel) return;
    if (auto* group = panel->get<platform::GroupAlpha>()) group->interactable = interactable;
}

}  // namespace

// ---- Creation and the first frame ----

void MenuManager::onCreate() {
    // The unlock counts are read here and the level chooser works from these copies; the first
    // frame already needs the balance and the high score.
    platform::SettingsStore& store = engine().store();
    coins = progress::readInt(store, progress::key::coins, progress::defaults::coins);
    highScore = progress::readInt(store, progress::key::highScore, progress::defaults::highScore);
    openLevels1 = progress::readInt(store, progress::key::openLevels1, progress::defaults::openLevels1);
    openLevels2 = progress::readInt(store, progress::key::openLevels2, progress::defaults::openLevels2);
    openLevels3 = progress::readInt(store, progress::key::openLevels3, progress::defaults::openLevels3);
    // A challenge lasts for the fights started from one visit of the menu.
    store.setInt(progress::key::challenges, 0);
}

void MenuManager::onFirstFrame() {
    // The services start on every visit, without waiting for each other: nothing depends on them.
    engine().ads().initialize([] {});
    CreateAndLoadRewardedAd();
    InitializedAnalytics();
    // play stays silent while this is null, so it is set before the story route further down can
    // be opened.
    audioSource = gameObject().get<platform::SoundPlayer>();
    showCoins();
    if (highScoreDisplay) highScoreDisplay->text = "HIGHSCORE: " + std::to_string(highScore);
    // One entry is stored per price, a placeholder for a null one too, so that indices match those
    // of prices. This has to come before colourPrices, which overwrites the colours being
    // remembered.
    sceneColours.clear();
    for (const platform::TextWidget* price : prices) sceneColours.push_back(price ? price->color : kPriceColour);
    colourPrices();
    // Only the first coin display supplies the animation played when a purchase is refused.
    if (!coinsDisplay.empty() && coinsDisplay.front())
        animNoCoins = coinsDisplay.front()->gameObject().get<platform::ClipAnimation>();

    platform::SettingsStore& store = engine().store();
    if (progress::readInt(store, progress::key::fromLevel, 0) == 1) {
        // After a level's last zone the menu opens straight on the story fighter choice.
        setActive(mainMenu, false);
        StoryModeStart();
        // Cleared once used, so that the next visit opens on the main menu again.
        store.setInt(progress::key::fromLevel, 0);
    }
}

void MenuManager::onFrame() {
    platform::Input& input = engine().input();
    if (input.keyPressed(platform::Key::Escape)) {
        input.consumeKey(platform::Key::Escape);
        handleBack();
    }
    showChallengeBadge();
}

void MenuManager::showChallengeBadge() {
    if (!challengeBadge) return;
    // A challenge is played when the fight is a survive one ("PLAY") with a challenge chosen.
    const int challenge =
        progress::readInt(engine().store(), progress::key::challenges, progress::defaults::challenges);
    const bool on = challenge != 0 && actionLabelText() == kPlayLabel;
    if (on) {
        const std::string text = "CHALLENGE " + std::to_string(challenge);
        if (challengeBadge->text != text) challengeBadge->text = text;
    }
    platform::GameObject& shown = challengeBadgePlate ? *challengeBadgePlate : challengeBadge->gameObject();
    if (shown.activeSelf() != on) shown.setActive(on);
}

// ---- Cross-fade ----

platform::Routine MenuManager::FadeObjects(platform::GameObject* obj1, platform::GameObject* obj2) {
    setGroupAlpha(obj2, 0.0f);
    // A panel on its way out takes no more touches, keys or pad presses: a second quick tap on it cannot
    // start a fade of its own, so one panel is left when every fade has ended.
    fadingOut.push_back(obj1);
    setInteractable(obj1, false);
    co_await FadeGroup(obj1, 1.0f, -kFadeSpeed);
    fadingOut.erase(std::find(fadingOut.begin(), fadingOut.end(), obj1));
    setActive(obj1, false);
    setInteractable(obj1, !isFadingOut(obj1));
    setActive(obj2, true);
    // The challenge offer fades the panel it is shown over out before that panel has come in.
    setInteractable(obj2, !isFadingOut(obj2));
    co_await FadeGroup(obj2, 0.0f, kFadeSpeed);
}

bool MenuManager::isFadingOut(const platform::GameObject* panel) const {
    return std::find(fadingOut.begin(), fadingOut.end(), panel) != fadingOut.end();
}

// Moves the alpha by perSecond times the frame time until the next value would leave 0 to 1. That
// last step is dropped, not clamped: rising at 2.5 per second with 0.03 s frames, the alpha grows
// by 0.075, reaches 0.975 after 13 steps and stays there, since 1.05 is out of range.
platform::Routine MenuManager::FadeGroup(platform::GameObject* panel, float from, float perSecond) {
    float alpha = from;
    setGroupAlpha(panel, alpha);
    for (;;) {
        co_await platform::NextFrame{};
        alpha += perSecond * engine().time().deltaTime();
        if (alpha < 0.0f || alpha > 1.0f) co_return;
        setGroupAlpha(panel, alpha);
    }
}

void MenuManager::launchFade(platform::GameObject* obj1, platform::GameObject* obj2) {
    // A notice spoke for the panel that is going ("NEED 50 COINS" on the fighter menu).
    if (notice) notice->Hide();
    startRoutine(FadeObjects(obj1, obj2), kFadeObjects);
}

// ---- Mode choice and panels ----

void MenuManager::StoryModeStart() {
    click();
    launchFade(mainMenu, choosePlyerMenu);
    setActionLabel(std::string(kNextLabel));
    showOwnershipLooks();
}

void MenuManager::SurviveModeStart() {
    click();
    launchFade(mainMenu, choosePlyerMenu);
    setActionLabel(std::string(kPlayLabel));
    showOwnershipLooks();
    offerChallenges(choosePlyerMenu);
}

void MenuManager::BackToMainMenu() {
    click();
    launchFade(choosePlyerMenu, mainMenu);
    // A challenge chosen on the way here is given up: a plain fight started next must not be one.
    engine().store().setInt(progress::key::challenges, 0);
}

void MenuManager::ChooseLevelMenuStart() {
    click();
    platform::SettingsStore& store = engine().store();
    if (lookActive(chooseKarate, kSelected)) store.setInt(progress::key::player, 1);
    if (lookActive(chooseKungfu, kSelected)) store.setInt(progress::key::player, 2);
    if (lookActive(chooseKickbox, kSelected)) store.setInt(progress::key::player, 3);
    if (actionLabelText() == kPlayLabel) {
        launchFade(choosePlyerMenu, tutorialMenu);
        return;
    }
    launchFade(choosePlyerMenu, chooseLevel);
    prepareLevelChooser();
    offerChallenges(chooseLevel);
}

void MenuManager::BackToChoosePlayerMenu() {
    click();
    launchFade(chooseLevel, choosePlyerMenu);
}

void MenuManager::BackFromTutorial() {
    click();
    launchFade(tutorialMenu, actionLabelText() == kPlayLabel ? choosePlyerMenu : chooseLevel);
}

void MenuManager::PlayGame() {
    click();
    if (rewardedAd) {
        rewardedAd->unregisterReward();
        rewardedAd->unregisterClosed();
    }
    const bool survive = actionLabelText() == kPlayLabel;
    launchFade(tutorialMenu, loadingMenu);
    // The fight is ready within a frame or two, long before the fade would reach the loading panel: the
    // panel covers the menu at once, so that it is what shows while the fight is built.
    setActive(loadingMenu, true);
    setGroupAlpha(loadingMenu, 1.0f);
    engine().store().setString(progress::key::mode, survive ? progress::kSurviveMode : progress::kStoryMode);
    leaving = true;
    engine().loadSceneInBackground(progress::scene::kFight);
}

// ---- Fighter cards ----

void MenuManager::showOwnershipLooks() {
    const platform::SettingsStore& store = engine().store();
    const bool kungfuOwned = store.hasKey(progress::key::kungfu);
    const bool kickboxOwned = store.hasKey(progress::key::kickbox);
    setLookActive(chooseKungfu, kungfuOwned ? kUnselected : kLocked, true);
    setLookActive(chooseKickbox, kickboxOwned ? kUnselected : kLocked, true);
    // The menu opens on the fighter the player fought with last (a new visit, or the game started again),
    // if it is owned; else on karate, which everyone owns.
    const int saved = progress::readInt(store, progress::key::player, progress::defaults::player);
    platform::GameObject* chosen = chooseKarate;
    if (saved == 2 && kungfuOwned) chosen = chooseKungfu;
    if (saved == 3 && kickboxOwned) chosen = chooseKickbox;
    for (platform::GameObject* card : {chooseKarate, chooseKungfu, chooseKickbox})
        if (card != chosen) deselect(card);
    setLookActive(chosen, kUnselected, false);
    setLookActive(chosen, kLocked, false);
    setLookActive(chosen, kSelected, true);
}

void MenuManager::deselect(platform::GameObject* card) {
    if (!lookActive(card, kSelected)) return;
    setLookActive(card, kSelected, false);
    setLookActive(card, kUnselected, true);
}

void MenuManager::ChooseKaratePlayer() {
    click();
    if (!lookActive(chooseKarate, kUnselected)) return;
    setLookActive(chooseKarate, kUnselected, false);
    setLookActive(chooseKarate, kSelected, true);
    deselect(chooseKungfu);
    deselect(chooseKickbox);
    engine().store().setInt(progress::key::player, 1);
}

void MenuManager::ChooseKungfuPlayer() {
    choosePaidFighter(chooseKungfu, progress::price::kKungfu, progress::key::kungfu, 2, "buy_kung_fu");
}

void MenuManager::ChooseKickboxPlayer() {
    choosePaidFighter(chooseKickbox, progress::price::kKickbox, progress::key::kickbox, 3, "buy_kickbox");
}

void MenuManager::choosePaidFighter(platform::GameObject* card, int price, std::string_view ownershipKey,
                                    int playerNumber, std::string_view purchaseEvent) {
    // The others, in the order karate, then the other paid fighter.
    platform::GameObject* other = card == chooseKungfu ? chooseKickbox : chooseKungfu;
    platform::SettingsStore& store = engine().store();
    if (lookActive(card, kLocked)) {
        // A countdown still running has not yet taken its price off: the purchase sees the balance after it.
        if (committedCoins() < price) {
            play(errorSound);
            if (animNoCoins) animNoCoins->play();
            if (notice) notice->Show(needCoinsText(price));
            return;
        }
        play(coinsSound);
        // The fighter, its charge and the choice are saved in one write, now: a game killed while the
        // balance still counts down on the displays keeps neither the fighter without its charge nor the coins.
        store.setInts({{ownershipKey, 1},
                       {progress::key::coins, committedCoins() - price},
                       {progress::key::player, playerNumber}});
        startRoutine(CoinsTimer(price), kCoinsTimer);
        setLookActive(card, kUnselected, false);
        setLookActive(card, kLocked, false);
        setLookActive(card, kSelected, true);
        deselect(chooseKarate);
        deselect(other);
        engine().analytics().logEvent(purchaseEvent);
    } else if (lookActive(card, kUnselected)) {
        click();
        setLookActive(card, kUnselected, false);
        setLookActive(card, kSelected, true);
        deselect(chooseKarate);
        deselect(other);
        store.setInt(progress::key::player, playerNumber);
    }
    // Already chosen: nothing happens, not even a sound.
}

platform::Routine MenuManager::CoinsTimer(int coinsSubstraction) {
    // The store has the balance after the charge already; only the displays count down.
    pendingCharge += coinsSubstraction;
    for (int i = 0; i < coinsSubstraction; ++i) {
        --coins;
        --pendingCharge;
        showCoins();
        co_await platform::WaitSeconds{kCoinStepSeconds};
    }
    colourPrices();
}

void MenuManager::colourPrices() {
    // A price the balance reaches again gets the colour the scene gave it back.
    const int balance = committedCoins();
    const std::array<int, 2> fighterPrices{progress::price::kKungfu, progress::price::kKickbox};
    for (std::size_t k = 0; k < fighterPrices.size() && k < prices.size(); ++k) {
        if (!prices[k]) continue;
        if (balance < fighterPrices[k]) prices[k]->color = kPriceColour;
        else if (k < sceneColours.size()) prices[k]->color = sceneColours[k];
    }
}

// Shows the running number, not the committed one, which is what makes the countdown visible.
void MenuManager::showCoins() {
    for (platform::TextWidget* display : coinsDisplay)
        if (display) display->text = std::to_string(coins);
}

// ---- Level chooser ----

void MenuManager::ActivateZones(platform::GameObject* level, int openLevels) {
    zoneChoosed = openLevels;
    for (int k = 0; k < openLevels; ++k) {
        platform::GameObject* zone = zoneCard(level, k + 1);
        setLookActive(zone, kLocked, false);
        setLookActive(zone, kSelected, false);
        setLookActive(zone, kUnselected, true);
    }
}

void MenuManager::ActivateChoosedZone(platform::GameObject* level, int openLevels) {
    if (zoneChoosed > openLevels || openLevels < 1) return;
    for (int k = 0; k < openLevels; ++k) {
        platform::GameObject* zone = zoneCard(level, k + 1);
        if (k + 1 == zoneChoosed) {
            setLookActive(zone, kUnselected, false);
            setLookActive(zone, kLocked, false);
            setLookActive(zone, kSelected, true);
        } else {
            setLookActive(zone, kLocked, false);
            setLookActive(zone, kSelected, false);
            setLookActive(zone, kUnselected, true);
        }
    }
}

void MenuManager::prepareLevelChooser() {
    if (openLevels3 > 0) {
        setActive(level1, false);
        setActive(level2, false);
        setActive(level3, true);
        ActivateZones(level1, openLevels1);
        ActivateZones(level2, openLevels2);
        ActivateZones(level3, openLevels3);
        ActivateChoosedZone(level3, openLevels3);
    }
    if (openLevels2 >= 1 && openLevels3 == 0) {
        setActive(level1, false);
        setActive(level3, false);
        setActive(level2, true);
        ActivateZones(level1, openLevels1);
        ActivateZones(level2, openLevels2);
        ActivateChoosedZone(level2, openLevels2);
    }
    if (openLevels2 == 0 && openLevels3 == 0) {
        setActive(level2, false);
        setActive(level3, false);
        setActive(level1, true);
        ActivateZones(level1, openLevels1);
        ActivateChoosedZone(level1, openLevels1);
    }
    setActive(openLevelItem, true);
}

void MenuManager::ChooseZone(int zone) {
    click();
    zoneChoosed = zone;
    if (isActive(level1)) ActivateChoosedZone(level1, openLevels1);
    if (isActive(level2)) ActivateChoosedZone(level2, openLevels2);
    if (isActive(level3)) ActivateChoosedZone(level3, openLevels3);
}

void MenuManager::SwitchLevelsLeft() { switchLevels(-1); }

void MenuManager::SwitchLevelsRight() { switchLevels(+1); }

void MenuManager::switchLevels(int step) {
    const std::array<platform::GameObject*, 3> cards{level1, level2, level3};
    const std::array<int, 3> counts{openLevels1, openLevels2, openLevels3};
    const int shown = isActive(level1) ? 0 : (isActive(level2) ? 1 : 2);
    // The shown level is on its way out: a second switch now would leave two level cards in.
    if (isFadingOut(cards[shown])) return;
    click();
    const int next = (shown + step + 3) % 3;
    launchFade(cards[shown], cards[next]);
    zoneChoosed = counts[next];
    ActivateChoosedZone(cards[next], counts[next]);
    setActive(openLevelItem, counts[next] > 0);
}

void MenuManager::PlayStoryMode() {
    // While the level cards switch, the card still in sight is not the level `zoneChoosed` belongs to.
    for (const platform::GameObject* card : {level1, level2, level3})
        if (isFadingOut(card)) return;
    click();
    if (zoneChoosed == 0) return;
    platform::SettingsStore& store = engine().store();
    if (isActive(level1)) store.setInt(progress::key::level, 1);
    if (isActive(level2)) store.setInt(progress::key::level, 2);
    if (isActive(level3)) store.setInt(progress::key::level, 3);
    store.setInt(progress::key::zone, zoneChoosed);
    launchFade(chooseLevel, tutorialMenu);
}

// ---- Challenges and rewarded coins ----

void MenuManager::CreateAndLoadRewardedAd() {
    // Both handlers capture this menu, so they must be unregistered before it goes away, as
    // PlayGame does.
    rewardedAd = engine().ads().loadRewardedAd(
        rewardedAdUnitId, [this](auto& sender, const auto& args) { HandleUserEarnedReward(sender, args); },
        [this](auto& sender, const auto& args) { HandleRewardedAdClosed(sender, args); });
}

void MenuManager::ShowRewardedAd() {
    click();
    if (rewardedAdLoaded()) rewardedAd->show();
    else if (notice) notice->Show(kVideoNotReadyText);
}

void MenuManager::HandleRewardedAdClosed(platform::Advertisement&, const platform::AdEventArgs&) {
    // The old advertisement's handlers are removed before the member is replaced; afterwards it
    // could no longer be reached through rewardedAd. The new load makes another showing possible.
    rewardedAd->unregisterReward();
    rewardedAd->unregisterClosed();
    CreateAndLoadRewardedAd();
}

void MenuManager::HandleUserEarnedReward(platform::Advertisement&, const platform::AdEventArgs&) {
    if (isChallengeChoose) {
        engine().store().setInt(progress::key::challenges, 2);
        launchFade(challengeMenu, choosePlyerMenu);
        setActionLabel(std::string(kPlayLabel));
        isChallengeChoose = false;
        return;
    }
    coins = progress::grown(coins, progress::reward::kWatchedAd);
    play(coinsSound);
    // Saved at once; a coin countdown still running has its charge taken off what is saved.
    engine().store().setInt(progress::key::coins, committedCoins());
    showCoins();
    colourPrices();
}

void MenuManager::offerChallenges(platform::GameObject* panel) {
    // Without a loaded advertisement the second challenge could not be earned, so the menu is not
    // offered at all; nor is it before a balance has been saved for the first time.
    if (!engine().store().hasKey(progress::key::coins) || !rewardedAd || !rewardedAd->isLoaded()) return;
    // Remembered for CloseChallengesMenu, since the offer can come from the fighter panel or the
    // level chooser.
    priviusMenu = panel;
    // The fade to `panel` started a moment ago; both switch in the same frame, this one last, so the
    // challenge menu is what shows.
    launchFade(priviusMenu, challengeMenu);
    engine().analytics().logEvent("challenges_show");
}

void MenuManager::ChallengeOne() {
    // The other challenge chosen: an advertisement watched from now on pays coins, not challenge two.
    isChallengeChoose = false;
    engine().store().setInt(progress::key::challenges, 1);
    launchFade(challengeMenu, choosePlyerMenu);
    setActionLabel(std::string(kPlayLabel));
}

void MenuManager::ChallengeTwo() {
    // Granted only by the reward.
    isChallengeChoose = true;
    // The flag is set before showing, because the reward handler reads it to decide what to grant.
    ShowRewardedAd();
}

void MenuManager::CloseChallengesMenu() {
    launchFade(challengeMenu, priviusMenu);
    // The offer is declined, so a later advertisement pays coins again.
    isChallengeChoose = false;
    engine().analytics().logEvent("challenges_close");
}

// ---- Analytics start-up ----

void MenuManager::InitializedAnalytics() {
    platform::AnalyticsService& analytics = engine().analytics();
    platform::DebugLog& log = engine().log();
    // The check may complete after the menu is gone: then only the log hears of it.
    analytics.checkAndFixDependencies([&analytics, &log,
                                       menu = std::weak_ptr<MenuManager*>(self)](platform::DependencyStatus status) {
        if (status == platform::DependencyStatus::Available) {
            if (const auto alive = menu.lock()) (*alive)->app = analytics.defaultApp();
            return;
        }
        log.log(std::string("Could not resolve all analytics dependencies: ") + platform::dependencyStatusName(status));
    });
}

// ---- Back key and closing ----

void MenuManager::handleBack() {
    // One panel back; a fade already on its way is let finish first.
    if (runningRoutines("FadeObjects") > 0 || leaving) return;
    if (isActive(challengeMenu)) CloseChallengesMenu();
    else if (isActive(tutorialMenu)) BackFromTutorial();
    else if (isActive(chooseLevel)) BackToChoosePlayerMenu();
    else if (isActive(choosePlyerMenu)) BackToMainMenu();
    else if (isActive(mainMenu)) engine().requestQuit(0);
}

// ---- Helpers ----

platform::TextWidget* MenuManager::actionLabel() const { return actionControlLabel; }

std::string MenuManager::actionLabelText() const {
    const platform::TextWidget* label = actionLabel();
    // A missing label reads as empty text, which differs from "PLAY", so the handlers then follow
    // the story route.
    return label ? label->text : std::string{};
}

void MenuManager::setActionLabel(std::string text) {
    if (platform::TextWidget* label = actionLabel()) label->text = std::move(text);
}

void MenuManager::play(const platform::SoundClipRef& clip) {
    if (audioSource && clip) audioSource->playOneShot(clip);
}

}  // namespace menus
