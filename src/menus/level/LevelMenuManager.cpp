#include "menus/level/LevelMenuManager.h"

#include <string>

#include "fighters/opponents/EnemyController.h"
#include "fighters/player/PlayerController.h"
#include "match/FightTime.h"
#include "match/ScoreManager.h"
#include "match/Spawner.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "progress/SavedKeys.h"
#include "progress/SceneNames.h"
#include "progress/UnlockRules.h"

namespace {

// The menu root's children, in scene order.
enum Panel : std::size_t {
    kBackdrop = 0,
    kResultPanel = 1,
    kDefeatPanel = 2,
    kVictoryPanel = 3,
    kLoadingCover = 4,
    kZonePanel = 5,
    kGiftPanel = 6,
};
// Child of the victory panel that is the next control; its child 0 carries the label.
constexpr std::size_t kNextControl = 3;

constexpr int kContinuePrice = 10;
constexpr int kRewardedCoins = 10;
// The gift's coins: 20 to 30, both included (the engine's integer range excludes its upper bound).
constexpr int kGiftCoinsMin = 20;
constexpr int kGiftCoinsMax = 30;
constexpr float kGiftShowSeconds = 2.3f;
constexpr float kMenuLockSeconds = 1.3f;
constexpr float kSurviveScoreFontSize = 85.0f;
constexpr float kEnemySpeedAfterContinue = 5.0f;

// Show (1), hide (0) or leave (-1).
constexpr int kOn = 1;
constexpr int kOff = 0;
constexpr int kKeep = -1;

// The open zones read at creation: every unlock rule compares against them.
progress::OpenZones openZonesOf(const LevelMenuManager& menus) {
    return {menus.openLevels1, menus.openLevels2, menus.openLevels3};
}

bool isStory(const Spawner& spawner) { return spawner.mode == progress::kStoryMode; }
bool isSurvive(const Spawner& spawner) { return spawner.mode == progress::kSurviveMode; }

void setText(platform::TextWidget* widget, std::string text) {
    if (widget) widget->text = std::move(text);
}

platform::GameObject* childOf(platform::GameObject* parent, std::size_t index) {
    if (!parent || index >= parent->children().size()) return nullptr;
    return &parent->child(index);
}

void setChildActive(platform::GameObject* parent, std::size_t index, bool active) {
    if (platform::GameObject* c = childOf(parent, index)) c->setActive(active);
}

// Sets children 0 to 4 of `parent`; kKeep leaves one as it is.
void setFive(platform::GameObject* parent, const int (&states)[5]) {
    for (std::size_t i = 0; i < 5; ++i)
        if (states[i] != kKeep) setChildActive(parent, i, states[i] == kOn);
}

// The emblem of a story level (children of zoneEnemies: 0 always, 1-3 one per level).
void showLevelEmblem(platform::GameObject* emblems, int level) {
    switch (level) {
        case 1: setFive(emblems, {kOn, kOn, kOff, kOff, kOff}); break;
        case 2: setFive(emblems, {kOn, kOff, kOn, kOff, kOff}); break;
        case 3: setFive(emblems, {kOn, kOff, kOff, kOn, kOff}); break;
        default: break;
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
    playerController = scene().findObjectOfType<PlayerController>();
    sm = scene().findObjectOfType<ScoreManager>();
    audioSource = gameObject().get<platform::SoundPlayer>();
}

// ---- Level-end menus ----

void LevelMenuManager::ActivateMenuLose() {
    if (platform::GameObject* defeatPanel = panel(kDefeatPanel); defeatPanel && defeatPanel->activeSelf()) return;
    if (!spawner || !sm) return;  // no fight to end (the scene lacks its spawner or score keeper)

    play(loseSound);
    engine().analytics().logEvent("level_defeat");
    startRoutine(ShowAdsDelay(), "ShowAdsDelay");
    isWin = false;
    setText(coinsTextLose, std::to_string(sm->coins));
    if (isStory(*spawner)) {
        setText(coinsScoreLose, "SCORE: " + std::to_string(sm->score));
    } else {
        if (coinsScoreLose) coinsScoreLose->fontSize = kSurviveScoreFontSize;
        setText(coinsScoreLose,
                "SCORE: " + std::to_string(sm->score) + "\nHIGHSCORE: " + std::to_string(sm->highscore));
    }
    if (animMenuIn) animMenuIn->play();
    showPanels(kOn, kOn, kOn, kOff, kOff, kOn, kKeep);
    prepareZonePanel();
}

void LevelMenuManager::ActivateMenuWin() {
    if (!spawner || !sm) return;

    play(winSound);
    play(coinsSound);
    const bool story = isStory(*spawner);
    if (story)
        engine().analytics().logEvent("level" + std::to_string(spawner->level) + "_zone" + std::to_string(spawner->zone) +
                                      "_complete");
    else
        engine().analytics().logEvent("callenges_complete_" + std::to_string(spawner->challenge));
    startRoutine(ShowAdsDelay(), "ShowAdsDelay");
    isWin = true;

    int reward = 0;
    bool nextLeadsToMenu = true;
    if (story) {
        const int level = spawner->level;
        const int zone = spawner->zone;
        reward = level == 1 ? 3 : (level == 2 ? 5 : 7);
        if (level == 3 && zone == 10) {
            setText(levelText, "CONGRATULATIONS!\nALL LEVELS COMPLETE!");
        } else {
            setText(levelText, "LEVEL " + std::to_string(level) + " ZONE " + std::to_string(zone) + "\nCOMPLETE!");
            nextLeadsToMenu = false;
        }
    } else {
        reward = spawner->challenge == 1 ? 100 : (spawner->challenge == 2 ? 200 : 0);
        setText(levelText, "CHALLENGE COMPLETE!");
    }
    sm->coins = progress::grown(sm->coins, reward);
    if (nextLeadsToMenu) {
        platform::GameObject* label = childOf(childOf(panel(kVictoryPanel), kNextControl), 0);
        if (label) setText(label->get<platform::TextWidget>(), "MENU");
    }

    setText(coinsTextWin, std::to_string(sm->coins));
    setText(coinsScoreWin, "SCORE: " + std::to_string(sm->score));
    if (animMenuIn) animMenuIn->play();
    showPanels(kOn, kOn, kOff, kOn, kOff, kOn, kKeep);
    prepareZonePanel();
}

platform::Routine LevelMenuManager::ShowAdsDelay() {
    co_await platform::WaitSeconds{kMenuLockSeconds};
    enableButtons = true;
    ShowInterstitialAd();
    startRoutine(ZoneBarComplete(), "ZoneBarComplete");
    if (animMenuIn) animMenuIn->play("ContinueButtonAnimation");
    ShowGiftMenu();
}

// ---- Navigation and progress ----

void LevelMenuManager::Continue() {
    if (!enableButtons || !sm || !spawner) return;
    if (sm->coins < kContinuePrice) {
        play(errorSound);
        if (animMenuIn) animMenuIn->play("LevelMenuNoCoins");
        return;
    }
    play(clickSound);
    play(coinsSound);
    engine().analytics().logEvent("level_defeat_buy_continue");
    sm->coins -= kContinuePrice;
    setText(sm->coinsDisplay, std::to_string(sm->coins));
    showPanels(kOff, kOff, kOff, kOff, kOff, kOff, kKeep);

    for (platform::GameObject* enemy : scene().findAllWithTag("Enemy")) {
        auto* controller = enemy->get<EnemyController>();
        if (!controller) continue;
        controller->speed = kEnemySpeedAfterContinue;
        if (controller->animator) controller->animator->setSpeed(1.0f);
        controller->isThrowing = true;
        controller->isKicking = true;
        controller->isKickingStart = false;
        // Their kicks and throws under way end here too: the end of a kick would let the enemy kick again, and
        // a kick or a weapon landing during the super kick would cancel it, leaving these enemies standing
        // for ever in the fight's five places.
        controller->stopRoutines();
    }
    if (playerController) {
        if (playerController->healthBar) playerController->healthBar->setFill(1.0f);
        if (playerController->animator) playerController->animator->setSpeed(1.0f);
        playerController->SuperKick();
    }
    spawner->Restart();
    enableButtons = false;
}

void LevelMenuManager::RestartLevel() {
    if (!enableButtons || !sm || !spawner) return;
    leaveFightScene(true);
    if (isSurvive(*spawner) && sm->score > sm->highscore) engine().store().setInt(progress::key::highScore, sm->score);
    engine().loadScene(progress::scene::kFight);
}

void LevelMenuManager::NextLevel() {
    if (!enableButtons || !sm || !spawner) return;
    leaveFightScene(false);
    platform::SettingsStore& store = engine().store();
    store.setInt(progress::key::score, sm->score);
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
    showPanels(kOn, kOff, kOff, kOff, kOn, kOff, kKeep);
    engine().loadSceneInBackground(progress::scene::kMainMenu);
}

void LevelMenuManager::BackToMenu() {
    if (!enableButtons || !sm || !spawner) return;
    leaveFightScene(false);
    if (isWin) {
        applyUnlockRule();
        engine().store().setInt(progress::key::score, sm->score);
    } else if (isSurvive(*spawner) && sm->score > sm->highscore) {
        engine().store().setInt(progress::key::highScore, sm->score);
    }
    showPanels(kOn, kOff, kOff, kOff, kOn, kOff, kKeep);
    engine().loadSceneInBackground(progress::scene::kMainMenu);
}

void LevelMenuManager::leaveFightScene(bool restart) {
    releaseAds();
    leaving = true;
    play(clickSound);
    if (restart) engine().analytics().logEvent("level_defeat_press_restart");
    match::restoreTimeScale(engine());
    engine().store().setInt(progress::key::coins, sm->coins);
}

void LevelMenuManager::applyUnlockRule() { unlock([this](std::string_view key, int value) { engine().store().setInt(key, value); }); }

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
    if (!rewardedAd || !rewardedAd->isLoaded()) return;
    showPanels(kOn, kOff, kOff, kOff, kOff, kOff, kOn);
    if (giftAnimation) giftAnimation->play("GiftAnimation");
    defeats = 0;
    store.setInt(progress::key::defeats, 0);
    isGift = true;
    engine().analytics().logEvent("gift_show");
}

void LevelMenuManager::CloseGiftMenu() {
    play(clickSound);
    showPanels(kOn, kOn, kOn, kOff, kOff, kOn, kOff);
    isGift = false;
    engine().analytics().logEvent("gift_close");
}

platform::Routine LevelMenuManager::GiftAfterDelay() {
    isGift = false;
    const int amount = engine().random().range(kGiftCoinsMin, kGiftCoinsMax + 1);
    if (sm) sm->coins = progress::grown(sm->coins, amount);
    play(coinsSound);
    play(winSound);
    if (giftAnimation) giftAnimation->play("GiftOpenAnimation");
    if (platform::GameObject* giftPanel = panel(kGiftPanel); giftPanel && coinsGiftParticle) {
        const platform::Vec3 at = worldPositionOf(*giftPanel) + platform::Vec3{0.0f, 1.0f, 0.0f};
        platform::GameObject& burst = scene().instantiate(coinsGiftParticle, at);
        if (burst.get<platform::UiRect>()) placeOnMenu(burst, *giftPanel, 1.0f);
    }
    if (coinsGiftText) {
        coinsGiftText->setActive(true);
        setText(coinsGiftText->get<platform::TextWidget>(), "+" + std::to_string(amount));
    }
    co_await platform::WaitSeconds{kGiftShowSeconds};
    showPanels(kOn, kOn, kOn, kOff, kOff, kOn, kOff);
    if (coinsGiftText) coinsGiftText->setActive(false);
    if (animMenuIn) animMenuIn->play("LevelMenuAddCoins");
    if (sm) {
        setText(coinsTextLose, std::to_string(sm->coins));
        setText(sm->coinsDisplay, std::to_string(sm->coins));
    }
    engine().analytics().logEvent("gift_open");
    defeatsToGift += 1;
    engine().store().setInt(progress::key::defeatsToGift, defeatsToGift);
}

// ---- Advertisements ----

void LevelMenuManager::CreateAndLoadRewardedAd() {
    platform::AdService& ads = engine().ads();
    rewardedAd = ads.createRewardedAd(rewardedAdUnitId);
    rewardedAd->registerReward([this](platform::Advertisement& sender, const platform::AdEventArgs& args) {
        HandleUserEarnedReward(sender, args);
    });
    rewardedAd->registerClosed([this](platform::Advertisement& sender, const platform::AdEventArgs& args) {
        HandleRewardedAdClosed(sender, args);
    });
    rewardedAd->load(ads.buildDefaultRequest());
}

void LevelMenuManager::RequestInterstitial() {
    platform::AdService& ads = engine().ads();
    interstitial = ads.createInterstitialAd(interstitialAdUnitId);
    interstitial->registerClosed([this](platform::Advertisement& sender, const platform::AdEventArgs& args) {
        HandleOnAdClosed(sender, args);
    });
    interstitial->load(ads.buildDefaultRequest());
}

void LevelMenuManager::ShowRewardedAd() {
    if (!enableButtons) return;
    play(clickSound);
    if (rewardedAd && rewardedAd->isLoaded()) rewardedAd->show();
}

void LevelMenuManager::ShowInterstitialAd() {
    if (interstitial && interstitial->isLoaded()) interstitial->show();
}

void LevelMenuManager::HandleUserEarnedReward(platform::Advertisement&, const platform::AdEventArgs&) {
    if (isGift) {
        startRoutine(GiftAfterDelay(), "GiftAfterDelay");
        return;
    }
    if (!sm) return;
    sm->coins = progress::grown(sm->coins, kRewardedCoins);
    play(coinsSound);
    const std::string coins = std::to_string(sm->coins);
    setText(coinsTextLose, coins);
    // The victory menu shows its own total, which must not fall behind either.
    if (isWin) setText(coinsTextWin, coins);
    setText(sm->coinsDisplay, coins);
    if (animMenuIn) animMenuIn->play("LevelMenuAddCoins");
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

bool LevelMenuManager::isMenuShown() const {
    const platform::GameObject* backdrop = panel(kBackdrop);
    return backdrop && backdrop->activeSelf();
}

void LevelMenuManager::saveOnLeaving() {
    // Coins won in the fight (and what a level-end menu on screen would save on the way out) would
    // otherwise be lost when the player leaves before going through a menu. A way out already taken has
    // saved everything.
    if (leaving || !sm || !spawner) return;
    leaving = true;
    platform::SettingsStore& store = engine().store();
    const auto save = [&store](std::string_view key, int value) {
        if (!store.hasKey(key) || store.getInt(key) != value) store.setInt(key, value);
    };
    // Unchanged coins are not written, so closing the very first fight does not create the key.
    if (progress::readInt(store, progress::key::coins, progress::defaults::coins) != sm->coins)
        store.setInt(progress::key::coins, sm->coins);
    if (isWin) {
        unlock(save);
        save(progress::key::score, sm->score);
    } else if (isSurvive(*spawner) && sm->score > sm->highscore) {
        // Closing the game ends a survive run for the player, in a fight as on the defeat menu.
        store.setInt(progress::key::highScore, sm->score);
    }
}

// ---- Zone progress panel ----

void LevelMenuManager::prepareZonePanel() {
    const int level = spawner->level;
    const int zone = spawner->zone;
    const int round = spawner->round;
    if (isStory(*spawner)) {
        setText(zoneTextStart, std::to_string(zone));
        setText(zoneTextFinish, std::to_string(zone + 1));
        if (level == 1 && zone == 10) setFive(zoneStatusFinish, {kOff, kOff, kOff, kOn, kOff});
        if (level == 2 && zone == 10) setFive(zoneStatusFinish, {kOff, kOff, kOff, kOff, kOn});
        showLevelEmblem(zoneEnemies, level);
    } else if (!isWin) {
        setText(zoneTextStart, std::to_string(round));
        if (spawner->challenge == 0)
            setText(zoneTextFinish, std::to_string(round + 1));
        else if (round == 10)
            setText(zoneTextFinish, "W");
        setFive(zoneEnemies, {kOn, kOff, kOff, kOff, kOn});
    } else {
        // A won challenge: the emblem of the story level the Spawner read, not the survive one.
        setText(zoneTextStart, std::to_string(round));
        setText(zoneTextFinish, "W");
        showLevelEmblem(zoneEnemies, level);
    }
    if (zoneBar) zoneBar->setFill(0.0f);
    setText(zoneEnemiesCounter,
            std::to_string(sm->score - sm->startrScore) + "/" + std::to_string(spawner->maxEnemiesInlevelStart));
}

platform::Routine LevelMenuManager::ZoneBarComplete() {
    if (isWin) {
        // 102 fills from 0 to about 1.01; a fill above 1 shows a full bar.
        for (float i = 0.0f; i <= 1.01f; i += 0.01f) {
            if (zoneBar) zoneBar->setFill(i);
            co_await platform::WaitSeconds{0.005f};
        }
        play(winSound);
        setChildActive(zoneStatusFinish, 0, false);
        setChildActive(zoneStatusFinish, 1, true);
        if (platform::GameObject* marker = childOf(zoneStatusFinish, 0); marker && zoneCompletePoint) {
            platform::GameObject& burst = scene().instantiate(zoneCompletePoint, worldPositionOf(*marker));
            if (burst.get<platform::UiRect>()) placeOnMenu(burst, *marker, 0.0f);
        }
    } else {
        const int quota = spawner ? spawner->maxEnemiesInlevelStart : 0;
        const int defeated = sm ? sm->score - sm->startrScore : 0;
        // The quota is always positive while a zone or round runs; without one the bar stays empty.
        const float target = quota > 0 ? static_cast<float>(defeated) / static_cast<float>(quota) : 0.0f;
        for (float i = 0.0f; i <= target; i += 0.01f) {
            if (zoneBar) zoneBar->setFill(i);
            co_await platform::WaitSeconds{0.01f};
        }
        play(errorSound);
    }
}

platform::Vec3 LevelMenuManager::worldPositionOf(const platform::GameObject& object) const {
    // A menu object sits in UI reference units; its place in the world is the point under it on screen.
    const auto* rect = object.get<platform::UiRect>();
    const platform::Camera* camera = scene().mainCamera();
    if (!rect || !camera) return object.transform().position();
    const platform::Vec2 pixels = rect->referenceRect().center() * platform::UiRect::pixelsPerUnit(engine());
    const platform::Vec3 world = camera->screenToWorld({pixels.x, pixels.y, 0.0f});
    return {world.x, world.y, 0.0f};
}

void LevelMenuManager::placeOnMenu(platform::GameObject& object, const platform::GameObject& marker, float raise) {
    // An effect drawn as part of the menu goes on top of the panels, centred where the marker shows, raised
    // by `raise` world units.
    const auto* markerRect = marker.get<platform::UiRect>();
    auto* rect = object.get<platform::UiRect>();
    if (!markerRect || !rect) return;
    const auto* rootRect = gameObject().get<platform::UiRect>();
    const platform::Vec2 origin = rootRect ? rootRect->referenceRect().min : platform::Vec2{};
    object.setParent(&gameObject());
    rect->anchor = {0.0f, 0.0f};
    const platform::Camera* camera = scene().mainCamera();
    const float unitsPerWorldUnit =
        camera && camera->orthographicSize > 0.0f ? platform::kUiReferenceHeight / (2.0f * camera->orthographicSize) : 0.0f;
    object.transform().setLocalPosition(
        platform::Vec3{markerRect->referenceRect().center() - origin + platform::Vec2{0.0f, raise * unitsPerWorldUnit}});
}

// ---- Helpers ----

platform::GameObject* LevelMenuManager::panel(std::size_t index) const { return childOf(&gameObject(), index); }

void LevelMenuManager::showPanels(int backdrop, int result, int defeat, int victory, int loading, int zone, int giftPanel) {
    const int states[] = {backdrop, result, defeat, victory, loading, zone, giftPanel};
    for (std::size_t i = 0; i < std::size(states); ++i)
        if (states[i] != kKeep) setChildActive(&gameObject(), i, states[i] == kOn);
}

void LevelMenuManager::play(const platform::SoundClipRef& clip) {
    if (audioSource && clip) audioSource->playOneShot(clip);
}
