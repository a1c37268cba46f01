// Drawing the fight: one 1920x1080 frame of a busy fight with the software renderer, and the start-up
// from nothing to the first drawn frame (engine, store, sound bank, scene, one frame, one drawing).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/Game.h"
#include "content/SoundBank.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/sdl/OffscreenFrame.h"
#include "scenes/GameScenes.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

std::filesystem::path freshFolder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    return folder;
}

std::unique_ptr<platform::Engine> makeFight(const std::filesystem::path& folder, int width, int height) {
    platform::EngineConfig config;
    config.width = width;
    config.height = height;
    config.seed = 3;
    config.dataFolder = folder;
    auto engine = std::make_unique<platform::Engine>(config);
    app::setUpGame(*engine);
    engine->store().setString("mode", "Story");
    engine->loadScene("Level100");
    return engine;
}

// A 1920x1080 offscreen frame; false (with the benchmark skipped) when it cannot be had.
bool openFrame(benchmark::State& state, platform::OffscreenFrame& frame) {
    std::string error;
    if (frame.open(1920, 1080, "", error)) return true;
    state.SkipWithError(error.c_str());
    return false;
}

void BM_FightFrameSoftwareRender(benchmark::State& state) {
    const auto folder = freshFolder("sidekick-render-bench");
    auto engine = makeFight(folder, 1920, 1080);
    // Let the auto-player fight for a while so the street is full: enemies, blood, a weapon or two.
    auto bot = app::makeAutoPlayer();
    for (int i = 0; i < 60 * 8; ++i) {
        if (bot) bot(*engine);
        engine->frame(kFrameSeconds);
    }
    platform::OffscreenFrame frame;
    if (!openFrame(state, frame)) return;
    for (auto _ : state) benchmark::DoNotOptimize(frame.render(*engine));
    state.counters["triangles/frame"] =
        static_cast<double>(frame.trianglesDrawn()) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["enemies"] = static_cast<double>(engine->activeScene()->countWithTag("Enemy"));
    engine.reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FightFrameSoftwareRender)->Unit(benchmark::kMillisecond);

void BM_StartupToFirstDrawnFrame(benchmark::State& state) {
    const auto folder = freshFolder("sidekick-startup-bench");
    for (auto _ : state) {
        // A real start synthesizes every sound; the process-wide bank may already exist here, so the
        // synthesis is timed on its own copy.
        benchmark::DoNotOptimize(content::buildSoundBank());
        auto engine = makeFight(folder, 1920, 1080);
        engine->frame(kFrameSeconds);
        platform::OffscreenFrame frame;
        if (!openFrame(state, frame)) return;
        benchmark::DoNotOptimize(frame.render(*engine));
    }
    std::filesystem::remove_all(folder);
}
// One iteration per repetition: a start happens once.
BENCHMARK(BM_StartupToFirstDrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The game's real start: the same work, up to the first drawn frame of the scene it opens on (the main
// menu), from an empty store.
void BM_StartupToFirstDrawnOpeningFrame(benchmark::State& state) {
    const auto folder = freshFolder("sidekick-opening-bench");
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        benchmark::DoNotOptimize(content::buildSoundBank());
        platform::EngineConfig config;
        config.width = 1920;
        config.height = 1080;
        config.dataFolder = folder;
        auto engine = std::make_unique<platform::Engine>(config);
        app::setUpGame(*engine);
        engine->loadScene(scenes::firstScene());
        engine->frame(kFrameSeconds);
        platform::OffscreenFrame frame;
        if (!openFrame(state, frame)) return;
        benchmark::DoNotOptimize(frame.render(*engine));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StartupToFirstDrawnOpeningFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace
