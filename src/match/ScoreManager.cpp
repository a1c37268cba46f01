#include "match/ScoreManager.h"

#include <algorithm>
#include <string>

#include "match/Fight.h"
#include "match/FightTags.h"
#include "match/FightTime.h"
#include "match/Spawner.h"
#include "platform/core/Engine.h"
#include "progress/PlayerOptions.h"
#include "progress/SavedKeys.h"

namespace match {

namespace {

// A tenth point and the quota's point hold the world still this long, seconds of game time.
constexpr float kPointFreezeSeconds = 0.1f;
// The quota's point zooms in harder than every tenth point.
constexpr float kTenthPointZoom = 1.0f;
constexpr float kQuotaPointZoom = 1.5f;

constexpr platform::RoutineName kFreezeTime{"FreezeTime"};

// A null object gives a null animation, which the callers test before playing, so a display that
// isn't set just goes without its effect.
platform::ClipAnimation* clipOn(platform::GameObject* object) {
    return object ? object->get<platform::ClipAnimation>() : nullptr;
}

}  // namespace

void ScoreManager::onCreate() {
    // The fight's model is made before every other part of the scene.
    fight = scene().findObjectOfType<Fight>();
    if (!fight) return;
    fight->ultimateResetLevel = 1.0f / maxUltimate;
    const platform::SettingsStore& store = engine().store();
    FightState& state = fight->state;
    state.score = progress::readInt(store, progress::key::score, progress::defaults::score);
    state.highscore = progress::readInt(store, progress::key::highScore, progress::defaults::highScore);
    state.startrScore = state.score;
    state.coins = progress::readInt(store, progress::key::coins, progress::defaults::coins);
}

void ScoreManager::onFirstFrame() {
    if (!fight) fight = scene().findObjectOfType<Fight>();
    if (coinsDisplay && fight) coinsDisplay->text = std::to_string(fight->state.coins);
    spawner = scene().findObjectOfType<Spawner>();
    audioSource = gameObject().get<platform::SoundPlayer>();
    // The saved score carries over only from story zone to story zone.
    if (fight && (!spawner || spawner->mode != progress::kStoryMode)) {
        fight->state.score = 0;
        fight->state.startrScore = 0;
    }
    writeScoreText();
    showCounter();
    animationUltimate = clipOn(ultimateBarObject);
    scoreAnimation = clipOn(scoreDisplay ? &scoreDisplay->gameObject() : nullptr);
    coinsAnimation = clipOn(coinsDisplay ? &coinsDisplay->gameObject() : nullptr);
    showUltimate();
    if (!fight) return;

    // The HUD shows the model: the coins wherever they change, the meter, a new round's count.
    following.push_back(fight->coinsChanged.connect([this](const CoinsChanged& change) {
        if (coinsDisplay) coinsDisplay->text = std::to_string(change.coins);
        if (change.earnedInPlay && coinsAnimation) coinsAnimation->play();
    }));
    following.push_back(fight->ultimateChanged.connect([this] { showUltimate(); }));
    following.push_back(fight->enemyStruck.connect([this] { addScore(); }));
    following.push_back(fight->countingStarted.connect([this] { showCounter(); }));
    following.push_back(fight->roundAnnounced.connect([this] { showCounter(); }));
}

void ScoreManager::showUltimate() {
    if (ultimateBar && fight) ultimateBar->setFill(fight->state.ultimate);
}

std::string ScoreManager::countText(int struck, int quota) {
    // A super kick can strike an enemy already flying off, which scores again: past the quota the count
    // stays at it, as the zone or round it counts is over.
    return std::to_string(std::min(struck, quota)) + "/" + std::to_string(quota);
}

void ScoreManager::showCounter() {
    if (!enemiesCounter) return;
    // From the moment a survive round is announced the counter is the new round's, still at 0.
    const int announced = fight ? fight->state.announcedQuota : 0;
    if (announced > 0) {
        enemiesCounter->text = countText(0, announced);
        return;
    }
    enemiesCounter->text = countText(fight ? fight->struck() : 0, spawner ? spawner->maxEnemiesInlevelStart : 0);
}

void ScoreManager::writeScoreText() {
    if (!scoreDisplay || !fight) return;
    const int score = fight->state.score;
    const int highscore = fight->state.highscore;
    std::string text = "SCORE: " + std::to_string(score);
    if (spawner && spawner->mode != progress::kStoryMode) {
        if (spawner->challenge != 0) text += "\nROUNDS: " + std::to_string(spawner->round) + "/10";
        else  // once beaten, the running score is the best
            text += "\nHIGHSCORE: " + std::to_string(std::max(score, highscore));
    }
    scoreDisplay->text = text;
}

void ScoreManager::addScore() {
    if (!fight) return;
    platform::Engine& eng = engine();
    const bool story = spawner && spawner->mode == progress::kStoryMode;
    const int quota = spawner ? spawner->maxEnemiesInlevelStart : 0;

    fight->scorePoint();
    const int score = fight->state.score;
    const int highscore = fight->state.highscore;
    writeScoreText();
    showCounter();

    // The moment the running score ties the saved record.
    if (!story && score == highscore && scoreAnimation) scoreAnimation->play();

    // The player may have asked for a camera that holds still.
    const bool zoomed = !progress::motionReduced(eng);
    if (fight->struck() == quota) {
        if (story) fight->settle(Outcome::Won);
        // Even in slow motion or during another freeze.
        match::restoreTimeScale(eng);
        match::hitFreeze(eng);
        if (zoomed) match::zoomStep(scene(), -kQuotaPointZoom);
        startRoutine(FreezeTime(true, zoomed), kFreezeTime);
        return;  // the quota's point fills no meter and earns no coin
    }
    if (score % 10 == 0 && eng.time().timeScale() == 1.0f) {
        match::hitFreeze(eng);
        startRoutine(FreezeTime(false, zoomed), kFreezeTime);
        if (zoomed) match::zoomStep(scene(), -kTenthPointZoom);
    }

    // Single precision on purpose: nine steps of 0.1 after a reset reach 1.0000001, clamped to exactly 1.
    fight->raiseUltimate(1.0f / maxUltimate);
    if (fight->isUltimateFull()) {
        if (audioSource) audioSource->playOneShot(ultimateSound);
        if (animationUltimate) animationUltimate->play();
    }

    if (score % 20 == 0) {
        fight->earnCoins(1, true);
        if (audioSource) audioSource->playOneShot(coinsSound);
    }
}

void ScoreManager::resetUltimate() {
    if (fight) fight->resetUltimate();
}

platform::Routine ScoreManager::FreezeTime(bool winGame, bool zoomed) {
    co_await platform::WaitSeconds{kPointFreezeSeconds};
    match::restoreTimeScale(engine());
    if (winGame && spawner && spawner->mode == progress::kStoryMode) {
        for (platform::GameObject* enemy : scene().findAllWithTag(match::tag::kEnemy)) scene().destroy(*enemy);
        fight->declareVictory();  // spawning stops and the victory menu opens
    }
    if (zoomed) match::zoomStep(scene(), winGame ? kQuotaPointZoom : kTenthPointZoom);
}

}  // namespace match
