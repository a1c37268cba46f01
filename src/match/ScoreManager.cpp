#include "match/ScoreManager.h"

#include <algorithm>
#include <string>

#include "match/FightTags.h"
#include "match/FightTime.h"
#include "match/Spawner.h"
#include "menus/level/LevelMenuManager.h"
#include "platform/Engine.h"
#include "progress/PlayerOptions.h"
#include "progress/SavedKeys.h"

using menus::LevelMenuManager;

namespace match {

namespace {

// A tenth point and the quota's point hold the world still this long, seconds of game time.
constexpr float kPointFreezeSeconds = 0.1f;
// The quota's point zooms in harder than every tenth point.
constexpr float kTenthPointZoom = 1.0f;
constexpr float kQuotaPointZoom = 1.5f;

constexpr platform::RoutineName kFreezeTime{"FreezeTime"};

platform::ClipAnimation* clipOn(platform::GameObject* object) {
    return object ? object->get<platform::ClipAnimation>() : nullptr;
}

}  // namespace

void ScoreManager::onCreate() {
    const platform::SettingsStore& store = engine().store();
    score = progress::readInt(store, progress::key::score, progress::defaults::score);
    highscore = progress::readInt(store, progress::key::highScore, progress::defaults::highScore);
    startrScore = score;
    coins = progress::readInt(store, progress::key::coins, progress::defaults::coins);
}

void ScoreManager::onFirstFrame() {
    if (coinsDisplay) coinsDisplay->text = std::to_string(coins);
    spawner = scene().findObjectOfType<Spawner>();
    audioSource = gameObject().get<platform::SoundPlayer>();
    // The saved score carries over only from story zone to story zone.
    if (!spawner || spawner->mode != progress::kStoryMode) {
        score = 0;
        startrScore = 0;
    }
    writeScoreText();
    if (enemiesCounter) enemiesCounter->text = "0/" + std::to_string(spawner ? spawner->maxEnemiesInlevelStart : 0);
    levelMenuManager = scene().findObjectOfType<LevelMenuManager>();
    animationUltimate = clipOn(ultimateBarObject);
    scoreAnimation = clipOn(scoreDisplay ? &scoreDisplay->gameObject() : nullptr);
    coinsAnimation = clipOn(coinsDisplay ? &coinsDisplay->gameObject() : nullptr);
}

std::string ScoreManager::countText(int struck, int quota) {
    // A super kick can strike an enemy already flying off, which scores again: past the quota the count
    // stays at it, as the zone or round it counts is over.
    return std::to_string(std::min(struck, quota)) + "/" + std::to_string(quota);
}

void ScoreManager::writeScoreText() {
    if (!scoreDisplay) return;
    std::string text = "SCORE: " + std::to_string(score);
    if (spawner && spawner->mode != progress::kStoryMode) {
        if (spawner->challenge != 0)
            text += "\nROUNDS: " + std::to_string(spawner->round) + "/10";
        else  // once beaten, the running score is the best
            text += "\nHIGHSCORE: " + std::to_string(std::max(score, highscore));
    }
    scoreDisplay->text = text;
}

void ScoreManager::addScore() {
    platform::Engine& eng = engine();
    const bool story = spawner && spawner->mode == progress::kStoryMode;
    const int quota = spawner ? spawner->maxEnemiesInlevelStart : 0;

    score = progress::grown(score, 1);
    writeScoreText();
    if (enemiesCounter) enemiesCounter->text = countText(score - startrScore, quota);

    // The moment the running score ties the saved record.
    if (!story && score == highscore && scoreAnimation) scoreAnimation->play();

    // The player may have asked for a camera that holds still.
    const bool zoomed = !progress::motionReduced(eng);
    if (score - startrScore == quota) {
        if (story) zoneWon = true;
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

    if (ultimateBar) {
        // Single precision on purpose: nine steps of 0.1 after a reset reach 1.0000001, clamped to exactly 1.
        ultimateBar->setFill(ultimateBar->fill() + 1.0f / maxUltimate);
        if (ultimateBar->fill() == 1.0f) {
            if (audioSource) audioSource->playOneShot(ultimateSound);
            if (animationUltimate) animationUltimate->play();
        }
    }

    if (score % 20 == 0) {
        coins = progress::grown(coins, 1);
        if (audioSource) audioSource->playOneShot(coinsSound);
        if (coinsAnimation) coinsAnimation->play();
        if (coinsDisplay) coinsDisplay->text = std::to_string(coins);
    }
}

void ScoreManager::resetUltimate() {
    if (ultimateBar) ultimateBar->setFill(1.0f / maxUltimate);
}

platform::Routine ScoreManager::FreezeTime(bool winGame, bool zoomed) {
    co_await platform::WaitSeconds{kPointFreezeSeconds};
    match::restoreTimeScale(engine());
    if (winGame && spawner && spawner->mode == progress::kStoryMode) {
        for (platform::GameObject* enemy : scene().findAllWithTag(match::tag::kEnemy)) scene().destroy(*enemy);
        spawner->Pause();
        if (levelMenuManager) levelMenuManager->ActivateMenuWin();
    }
    if (zoomed) match::zoomStep(scene(), winGame ? kQuotaPointZoom : kTenthPointZoom);
}

}  // namespace match
