// One engine frame of a fight-sized scene: 20 dynamic bodies walking to and fro on a ground, and 50 timed
// routines waiting in loops, at 60 frames a second. Run with the default physics step (0.02 s) and with the
// lowered step of a hit freeze or slow motion at full speed (0.002 s: about 8 steps a frame).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace {

using namespace platform;

constexpr float kFrame = 1.0f / 60.0f;

// Walks sideways and turns at the edges, like an enemy running at the player.
class Walker final : public Behaviour {
public:
    void onFirstFrame() override { body_ = gameObject().get<RigidBody>(); }
    void onFrame() override {
        const float x = transform().position().x;
        if (x > 8.0f) direction_ = -1.0f;
        if (x < -8.0f) direction_ = 1.0f;
        body_->setVelocity({2.0f * direction_, body_->velocity().y});
    }

private:
    RigidBody* body_ = nullptr;
    float direction_ = 1.0f;
};

Routine waitLoop(float seconds, long* resumed) {
    for (;;) {
        co_await WaitSeconds{seconds};
        ++*resumed;
    }
}

class Waiter final : public Behaviour {
public:
    Waiter(float seconds, long* resumed) : seconds_(seconds), resumed_(resumed) {}
    void onCreate() override { startRoutine(waitLoop(seconds_, resumed_), "wait"); }

private:
    float seconds_;
    long* resumed_;
};

class FightFrame {
public:
    FightFrame(float fixedStep, bool enemiesCollide, int enemies = 20)
        : folder_(makeFolder()), enemiesCollide_(enemiesCollide), enemies_(enemies) {
        engine_ = std::make_unique<Engine>(EngineConfig{.dataFolder = folder_});
        engine_->time().setFixedDeltaTime(fixedStep);
        engine_->registerScene("Bench", [this](Scene& s) {
            GameObject& ground = s.createObject("Ground");
            ground.add<RigidBody>(BodyKind::Static);
            ground.add<Collider>(ColliderShape::box({12.0f, 0.5f}), 0);
            s.physics().setLayerCollision(1, 1, enemiesCollide_);
            for (int i = 0; i < enemies_; ++i) {
                GameObject& enemy = s.createObject("Enemy" + std::to_string(i));
                enemy.setTag("Enemy");
                enemy.transform().setPosition({-8.0f + 0.8f * static_cast<float>(i), 1.5f, 0.0f});
                enemy.add<RigidBody>();
                enemy.add<Collider>(ColliderShape::box({0.3f, 0.9f}, {0.0f, 0.4f}), 1);
                enemy.add<Walker>();
            }
            GameObject& timers = s.createObject("Timers");
            for (int i = 0; i < 50; ++i) timers.add<Waiter>(0.05f + 0.01f * static_cast<float>(i % 20), &resumed_);
        });
        engine_->loadScene("Bench");
        for (int i = 0; i < 120; ++i) engine_->frame(kFrame);  // settle on the ground
    }
    ~FightFrame() {
        engine_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    void frame() { engine_->frame(kFrame); }
    long resumed() const { return resumed_; }
    int bodies() { return engine_->activeScene()->physics().bodyCount(); }

private:
    static std::filesystem::path makeFolder() {
        std::random_device random;
        auto folder = std::filesystem::temp_directory_path() /
                      ("sidekick-bench-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(folder);
        return folder;
    }

    std::filesystem::path folder_;
    bool enemiesCollide_;
    int enemies_;
    std::unique_ptr<Engine> engine_;
    long resumed_ = 0;
};

void BM_EngineFrame(benchmark::State& state) {
    const float step = static_cast<float>(state.range(0)) / 1000.0f;
    const bool enemiesCollide = state.range(1) != 0;
    FightFrame fight(step, enemiesCollide);
    const long before = fight.resumed();
    for (auto _ : state) fight.frame();
    state.counters["bodies"] = fight.bodies();
    state.counters["resumes/frame"] =
        static_cast<double>(fight.resumed() - before) / static_cast<double>(state.iterations());
    state.SetLabel("physics step " + std::to_string(step).substr(0, 5) + " s" +
                   (enemiesCollide ? ", enemies collide with each other" : ""));
}
// Arguments: the physics step in ms, and whether the enemies' layer collides with itself.
BENCHMARK(BM_EngineFrame)->Args({20, 0})->Args({2, 0})->Args({20, 1})->Args({2, 1})->Unit(benchmark::kMicrosecond);

// The same frame without the enemies: what the engine itself costs around the physics library's steps.
void BM_FrameWithoutBodies(benchmark::State& state) {
    FightFrame fight(0.002f, false, 0);
    for (auto _ : state) fight.frame();
    state.counters["bodies"] = fight.bodies();
}
BENCHMARK(BM_FrameWithoutBodies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
