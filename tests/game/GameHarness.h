#pragma once
// A fixture that runs the real game in-process through the same driver as `sidekick --headless --script`:
// a fresh store folder per test, the trace kept in memory, script lines run one by one.

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Game.h"
#include "app/Harness.h"
#include "app/Trace.h"
#include "match/Fight.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "scenes/GameScenes.h"

class GameHarness : public ::testing::Test {
protected:
    void SetUp() override { start(1); }
    void TearDown() override {
        harness.reset();
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    /// (Re)starts the engine with `seed`, keeping the store folder.
    void start(std::uint64_t seed, int width = 1920, int height = 1080) {
        harness.reset();
        engine.reset();
        if (folder.empty()) {
            static std::atomic<int> counter{0};
            folder = std::filesystem::temp_directory_path() /
                     ("sidekick-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
            std::filesystem::remove_all(folder);
        }
        platform::EngineConfig config;
        config.app = app::gameIdentity();
        config.width = width;
        config.height = height;
        config.seed = seed;
        config.dataFolder = folder;
        config.silent = true;
        trace.clear();
        config.traceSink = &trace;
        engine = std::make_unique<platform::Engine>(config);
        app::setUpGame(*engine);
        harness = std::make_unique<app::Harness>(*engine);
        harness->setBot(app::makeAutoPlayer());
        harness->setFirstScene(std::string(scenes::firstScene()));
    }

    /// Closes the game, empties its store folder and starts again with `seed`. (The folder goes only once the
    /// game is closed: a game closing on a removed folder writes its settings back.)
    void startAfresh(std::uint64_t seed = 1) {
        harness.reset();
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        start(seed);
    }

    /// Runs script lines (one command a line); fails the test on any error, with the harness's message.
    void run(std::string_view script) {
        std::istringstream in{std::string(script)};
        std::ostringstream err;
        const int code = harness->runScript(in, "test", out, err);
        ASSERT_EQ(code, 0) << err.str();
    }
    /// Runs script lines and returns the exit code (for checks that are meant to fail).
    int runCode(std::string_view script) {
        std::istringstream in{std::string(script)};
        std::ostringstream err;
        lastError.clear();
        const int code = harness->runScript(in, "test", out, err);
        lastError = err.str();
        return code;
    }
    /// The text of a WHAT ("text scoreDisplay", "count Enemy", "store coins"...).
    std::string value(std::string_view what) { return harness->value(what).value_or("(bad WHAT)"); }

    platform::Scene& scene() { return *engine->activeScene(); }
    template <class T>
    T* find() {
        return engine->activeScene() ? engine->activeScene()->findObjectOfType<T>() : nullptr;
    }
    /// The running fight's state (score, coins, the meter...).
    match::FightState& fightState() { return find<match::Fight>()->state; }
    /// Whether the trace has a line "KIND DETAIL" (at any frame).
    bool traced(std::string_view kind, std::string_view detail) const {
        const std::string tail = " " + std::string(kind) + " " + std::string(detail);
        for (const auto& line : trace.lines())
            if (line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
                return true;
        return false;
    }
    /// The DETAILs of every trace line of KIND, in order.
    std::vector<std::string> tracedDetails(std::string_view kind) const {
        std::vector<std::string> found;
        for (const auto& line : trace.lines()) {
            const auto first = line.find(' ');
            const auto second = line.find(' ', first + 1);
            if (first == std::string::npos || second == std::string::npos) continue;
            if (line.compare(first + 1, second - first - 1, kind) == 0) found.push_back(line.substr(second + 1));
        }
        return found;
    }

    /// Where the trace stands now, for since().
    std::size_t mark() const { return trace.lines().size(); }
    /// The DETAILs of the trace lines of KIND from line `from` on.
    std::vector<std::string> since(std::size_t from, std::string_view kind) const {
        std::vector<std::string> found;
        const auto& lines = trace.lines();
        for (std::size_t i = from; i < lines.size(); ++i) {
            const auto first = lines[i].find(' ');
            const auto second = lines[i].find(' ', first + 1);
            if (first == std::string::npos || second == std::string::npos) continue;
            if (lines[i].compare(first + 1, second - first - 1, kind) == 0)
                found.push_back(lines[i].substr(second + 1));
        }
        return found;
    }

    std::filesystem::path folder;
    std::unique_ptr<platform::Engine> engine;
    app::TraceRecorder trace;
    std::unique_ptr<app::Harness> harness;
    std::ostringstream out;
    std::string lastError;
};
