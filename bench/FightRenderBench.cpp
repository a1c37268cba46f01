// Drawing the fight: one 1920x1080 frame of a busy fight with the software renderer, a frame of the
// defeat menu at rest, and the start-up from nothing to the first drawn frame (engine, store, sound bank,
// scene, one frame, one drawing).

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Game.h"
#include "content/SoundBank.h"
#include "match/FightTime.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/desktop/OffscreenFrame.h"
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

// An offscreen frame (1920x1080 unless told); false (with the benchmark skipped) when it cannot be had.
bool openFrame(benchmark::State& state, platform::OffscreenFrame& frame, int width = 1920, int height = 1080) {
    std::string error;
    if (frame.open(width, height, "", error)) return true;
    state.SkipWithError(error.c_str());
    return false;
}

// Arguments: width, height, the bands a frame is drawn in (0: the default, on the drawing threads;
// 1: on the calling thread alone), and whether the world runs in slow motion (1: with its screen-wide
// cue). The camera follows the fighter's hops as in play, so the kept background layer is moved, and now
// and then drawn again, as it would be.
void BM_FightFrameSoftwareRender(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const auto folder = freshFolder("sidekick-render-bench");
    auto engine = makeFight(folder, width, height);
    // Let the auto-player fight for a while so the street is full: enemies, blood, a weapon or two.
    auto bot = app::makeAutoPlayer();
    for (int i = 0; i < 60 * 8; ++i) {
        if (bot) bot(*engine);
        engine->frame(kFrameSeconds);
    }
    if (state.range(3) != 0) {
        match::slowWorld(*engine, match::kSlowMotionTimeScale);
        for (int i = 0; i < 30; ++i) engine->frame(kFrameSeconds);  // the cue fades in
    }
    platform::OffscreenFrame frame;
    if (!openFrame(state, frame, width, height)) return;
    frame.setBands(static_cast<int>(state.range(2)));
    platform::GameObject* camera = engine->activeScene()->find("mainCamera");
    const platform::Vec3 rest = camera ? camera->transform().position() : platform::Vec3{};
    int step = 0;
    std::size_t redrawn = 0;
    for (auto _ : state) {
        // A hop's worth of camera travel, back and forth, over 120 frames.
        if (camera) {
            const float t = static_cast<float>(step++ % 120) / 60.0f;
            camera->transform().setPosition({rest.x + 1.2f * (t < 1.0f ? t : 2.0f - t), rest.y, rest.z});
        }
        benchmark::DoNotOptimize(frame.render(*engine));
        redrawn += frame.stats().layerRedrawn ? 1 : 0;
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["triangles/frame"] = static_cast<double>(frame.trianglesDrawn()) / frames;
    state.counters["layer redrawn"] = static_cast<double>(redrawn) / frames;
    state.counters["enemies"] = static_cast<double>(engine->activeScene()->countWithTag("Enemy"));
    engine.reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FightFrameSoftwareRender)
    ->Args({1920, 1080, 0, 0})
    ->Args({1920, 1080, 1, 0})
    ->Args({1920, 1080, 0, 1})
    ->Args({1280, 720, 0, 0})
    ->Args({1280, 720, 1, 0})
    ->Unit(benchmark::kMillisecond);

// A lost survive fight's defeat menu some seconds after it opened: each iteration one game frame and its
// drawing at 1280x720, the whole frame (argument 0) or, as the window draws it, only where it changed (1).
void BM_DefeatMenuFrame(benchmark::State& state) {
    const auto folder = freshFolder("sidekick-menu-bench");
    auto engine = makeFight(folder, 1280, 720);
    engine->store().setString("mode", "Survive");
    engine->loadScene("Level100");
    // Nobody kicks: the fight is lost within a minute.
    auto menuOpen = [&] {
        const platform::GameObject* panel = engine->activeScene()->find("defeatPanel");
        return panel && panel->activeInHierarchy();
    };
    for (int i = 0; i < 60 * 90 && !menuOpen(); ++i) engine->frame(kFrameSeconds);
    if (!menuOpen()) {
        state.SkipWithError("the defeat menu did not open");
        return;
    }
    for (int i = 0; i < 60 * 6; ++i) engine->frame(kFrameSeconds);
    platform::OffscreenFrame frame;
    if (!openFrame(state, frame, 1280, 720)) return;
    frame.setKeepsPicture(state.range(0) != 0);
    frame.render(*engine);
    double drawn = 0;
    for (auto _ : state) {
        engine->frame(kFrameSeconds);
        benchmark::DoNotOptimize(frame.render(*engine));
        for (const platform::PixelBox& box : frame.target()->drawnArea()) drawn += static_cast<double>(box.area());
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["pixels drawn/frame"] = drawn / frames;
    engine.reset();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DefeatMenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
