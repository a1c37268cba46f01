// Cost of one fight frame (game logic and physics, no drawing) in a busy moment: five enemies, three
// weapons in the air and the fighter kicking, after a hit freeze has left the physics step at 0.002 s, so
// every 60 Hz frame runs eight or nine physics steps.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Game.h"
#include "fighters/opponents/EnemyController.h"
#include "fighters/opponents/WeaponController.h"
#include "fighters/player/PlayerController.h"
#include "match/FightTime.h"
#include "match/Spawner.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Widgets.h"

using fighters::EnemyController;
using fighters::PlayerController;
using match::Spawner;

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kEnemies = 5;
constexpr int kWeapons = 3;

class Fight {
public:
    Fight() {
        folder_ = std::filesystem::temp_directory_path() / ("sidekick-fight-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        platform::EngineConfig config;
        config.dataFolder = folder_;
        config.seed = 7;
        engine_ = std::make_unique<platform::Engine>(config);
        app::setUpGame(*engine_);
        bot_ = app::makeAutoPlayer();
        engine_->store().setString("mode", "Story");
        engine_->loadScene("Level100");
        for (int i = 0; i < 3; ++i) engine_->frame(kFrameSeconds);
        spawner_ = scene().findObjectOfType<Spawner>();
        if (spawner_) {
            // The bench's own enemies come and go without end: no quota ends the zone.
            spawner_->Pause();
            spawner_->maxEnemiesInlevelStart = 1 << 30;
        }
        // A template to throw: the armed enemies carry it.
        if (spawner_ && spawner_->enemies.size() > 9) {
            platform::GameObject& carrier = scene().instantiate(spawner_->enemies[9], {1000.0f, groundY(), 0.0f});
            weapon_ = carrier.get<EnemyController>()->weapon;
            scene().destroy(carrier);
        }
    }
    ~Fight() {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    bool ready() const { return spawner_ && weapon_ && scene().findObjectOfType<PlayerController>(); }
    platform::Scene& scene() const { return *engine_->activeScene(); }

    /// Keeps the moment busy: tops up the enemies and weapons, keeps the fighter alive and the world at
    /// full speed with the short physics step a hit freeze leaves behind, and lets the bot kick.
    void prepare(bool shortStep) {
        auto* fighter = scene().findObjectOfType<PlayerController>();
        fighter->healthBar->setFill(1.0f);
        const float px = fighter->transform().position().x;
        const std::size_t enemies = scene().countWithTag("Enemy");
        for (std::size_t i = enemies; i < kEnemies; ++i) {
            const float side = (next_++ % 2 == 0) ? 1.0f : -1.0f;
            scene().instantiate(spawner_->enemies[next_ % 3],
                                {px + side * (3.0f + static_cast<float>(i)), groundY(), 0.0f});
        }
        for (std::size_t i = scene().countWithTag("Weapon"); i < kWeapons; ++i) {
            const float side = (next_++ % 2 == 0) ? 1.0f : -1.0f;
            scene().instantiate(weapon_, {px + side * 7.0f, fighter->transform().position().y + 0.3f, 0.0f});
        }
        engine_->time().setTimeScale(1.0f);
        engine_->time().setFixedDeltaTime(shortStep ? 0.1f * match::kBasePhysicsStep : match::kBasePhysicsStep);
        bot_(*engine_);
    }
    void frame() { engine_->frame(kFrameSeconds); }
    bool fighterKicking() const { return scene().findObjectOfType<PlayerController>()->isKicking; }

private:
    float groundY() const { return spawner_->transform().position().y; }

    std::filesystem::path folder_;
    std::unique_ptr<platform::Engine> engine_;
    std::function<void(platform::Engine&)> bot_;
    Spawner* spawner_ = nullptr;
    platform::Template weapon_;
    unsigned next_ = 0;
};

void runFight(benchmark::State& state, bool shortStep) {
    Fight fight;
    if (!fight.ready()) {
        state.SkipWithError("the fight scene did not build (missing spawner, fighter or weapon template)");
        return;
    }
    double kicking = 0.0, frames = 0.0;
    for (auto _ : state) {
        fight.prepare(shortStep);
        const auto begin = std::chrono::steady_clock::now();
        fight.frame();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        kicking += fight.fighterKicking() ? 1.0 : 0.0;
        frames += 1.0;
    }
    state.counters["bodies"] = static_cast<double>(fight.scene().physics().bodyCount());
    state.counters["objects"] = static_cast<double>(fight.scene().objects().size());
    state.counters["routines"] = static_cast<double>(fight.scene().routines().runningCount());
    // Share of the frames in which a kick (or hit reaction) was under way.
    state.counters["kicking"] = frames > 0.0 ? kicking / frames : 0.0;
}

void BM_FightFrameAfterHitFreeze(benchmark::State& state) { runFight(state, true); }
void BM_FightFrameNormalStep(benchmark::State& state) { runFight(state, false); }

}  // namespace

BENCHMARK(BM_FightFrameAfterHitFreeze)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FightFrameNormalStep)->UseManualTime()->Unit(benchmark::kMicrosecond);
