#pragma once
// A small engine for the engine-layer tests: its own data folder, one scene built by the test, and frames
// of 1/60 s.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace enginetest {

class TestEngine {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    TestEngine()
        : folder_(makeFolder()),
          engine_(std::make_unique<platform::Engine>(platform::EngineConfig{.dataFolder = folder_})) {}
    ~TestEngine() {
        engine_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TestEngine(const TestEngine&) = delete;
    TestEngine& operator=(const TestEngine&) = delete;

    platform::Engine& engine() { return *engine_; }
    platform::Time& time() { return engine_->time(); }
    platform::Scene& scene() { return *engine_->activeScene(); }
    /// Frames run so far (the first frame is 1).
    std::uint64_t frameCount() const { return engine_->time().frameCount(); }

    /// Registers `build` as the scene "Test" and loads it at once (between frames).
    platform::Scene& load(std::function<void(platform::Scene&)> build) {
        engine_->registerScene("Test", std::move(build));
        engine_->loadScene("Test");
        return scene();
    }
    void frames(int count, float realSeconds = kFrame) {
        for (int i = 0; i < count; ++i) engine_->frame(realSeconds);
    }

private:
    static std::filesystem::path makeFolder() {
        std::random_device random;
        auto folder = std::filesystem::temp_directory_path() /
                      ("sidekick-engine-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(folder);
        return folder;
    }

    std::filesystem::path folder_;
    std::unique_ptr<platform::Engine> engine_;
};

/// A behaviour whose lifecycle work is whatever the test sets.
struct Hooks : platform::Behaviour {
    std::function<void()> create, enable, firstFrame, frame;
    void onCreate() override {
        if (create) create();
    }
    void onEnable() override {
        if (enable) enable();
    }
    void onFirstFrame() override {
        if (firstFrame) firstFrame();
    }
    void onFrame() override {
        if (frame) frame();
    }
};

}  // namespace enginetest
