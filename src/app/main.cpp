// Sidekick: the game's entry point. Opens the window, or runs the scripted harness, or writes a
// screenshot, as the command line asks.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/Harness.h"
#include "app/Trace.h"
#include "content/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/desktop/Screenshot.h"
#include "platform/drawing/Viewport.h"
#include "platform/services/FolderLock.h"
#include "platform/services/SettingsStore.h"
#include "platform/sound/Audio.h"
#include "progress/PlayerOptions.h"
#include "scenes/GameScenes.h"

namespace {

int fail(const std::string& message, int code = 2) {
    std::cerr << "sidekick: " << message << '\n';
    return code;
}

void warn(const std::string& message) { std::cerr << "sidekick: warning: " << message << '\n'; }

// The exit code of a start on a data folder that another copy of the game is using.
constexpr int kFolderInUse = 4;

platform::EngineConfig configFor(const app::Options& o, int defaultWidth, int defaultHeight, bool silent) {
    platform::EngineConfig config;
    config.width = o.width > 0 ? o.width : defaultWidth;
    config.height = o.height > 0 ? o.height : defaultHeight;
    config.app = app::gameIdentity();
    config.dataFolder =
        o.store.empty() ? platform::SettingsStore::defaultFolder(config.app) : std::filesystem::path(o.store);
    config.silent = silent;
    // Scripted runs see advertisements only when they ask for them.
    const bool scripted = o.headless || !o.screenshot.empty();
    config.adFillSeconds = o.adsFillGiven ? o.adsFill : (scripted ? -1.0 : app::kWindowAdFillSeconds);
    if (o.seedGiven) config.seed = o.seed;
    else if (o.headless || !o.screenshot.empty()) config.seed = 1;  // scripted runs repeat exactly
    else config.seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return config;
}

// Opens the trace destination; nullptr with no --trace.
std::ostream* openTrace(const app::Options& o, std::ofstream& file, std::string& error) {
    if (o.trace.empty()) return nullptr;
    if (o.trace == "-") return &std::cout;
    file.open(o.trace, std::ios::out | std::ios::trunc);
    if (!file) {
        error = "cannot write the trace file \"" + o.trace + "\"";
        return nullptr;
    }
    return &file;
}

// The scene the run opens on: --scene NAME, or the game's first scene.
std::string openingScene(const app::Options& o) {
    return o.scene.empty() ? std::string(scenes::firstScene()) : o.scene;
}

int runScripted(const app::Options& o) {
    // Nothing is heard here: the clips need their names (sound players, the trace), not their samples.
    content::useSilentSoundBank();
    std::ifstream script;
    if (!o.script.empty()) {
        std::error_code ignored;
        if (std::filesystem::is_directory(o.script, ignored)) {
            std::cerr << o.script << ":0: is a folder, not a script\n";
            return app::kScriptError;
        }
        script.open(o.script);
        if (!script) {
            std::cerr << o.script << ":0: cannot open the script\n";
            return app::kScriptError;
        }
    }
    std::ofstream traceFile;
    std::string error;
    std::ostream* traceOut = openTrace(o, traceFile, error);
    if (!error.empty()) return fail(error);

    // Lines go straight to the trace file, flushed one by one; a run without --trace keeps none.
    app::TraceRecorder trace(traceOut, app::TraceRecorder::kKeepNoLines);
    platform::EngineConfig config = configFor(o, 1920, 1080, true);
    // One game per data folder, held until the run ends.
    std::string lockWarning;
    const auto lock = platform::FolderLock::take(config.dataFolder, error, lockWarning);
    if (!lock) return fail(error, kFolderInUse);
    if (!lockWarning.empty()) warn(lockWarning);
    // A size taller than the game's layout is letterboxed as the window letterboxes it: the game's screen
    // is the band across its middle, and a screenshot shows the bars.
    const int windowWidth = config.width, windowHeight = config.height;
    const platform::Viewport band = platform::letterbox(windowWidth, windowHeight);
    config.width = band.width;
    config.height = band.height;
    config.traceSink = &trace;
    platform::Engine engine(config);
    app::setUpGame(engine);
    if (!engine.hasScene(openingScene(o))) return fail("--scene: there is no scene \"" + o.scene + "\"");
    app::applyStoreSettings(engine, o.sets);

    app::Harness harness(engine);
    harness.setFirstScene(openingScene(o));
    harness.setFont(o.font);
    harness.setBot(app::makeAutoPlayer());
    if (o.bot) {
        if (!harness.hasBot()) return fail("this build has no auto-player");
        harness.setBotOn(true);
    }

    int code = app::kRunOk;
    if (script.is_open()) code = harness.runScript(script, o.script, std::cout, std::cerr);
    // A screenshot of a run whose script never opened a scene shows the game's opening.
    if (!engine.activeScene() && !engine.quitRequested()) engine.loadScene(openingScene(o));
    if (o.screenshot.empty()) return code;
    if (code != app::kRunOk) return code;

    // Screenshot: run on to the requested time, then draw that frame.
    while (engine.time().realTime() + 1e-9 < o.at && !engine.quitRequested()) harness.step();
    if (engine.quitRequested()) {
        if (!engine.quitMessage().empty()) std::cerr << "sidekick: " << engine.quitMessage() << '\n';
        return engine.exitCode();
    }
    if (!platform::writeScreenshot(engine, o.screenshot, o.font, error, windowWidth, windowHeight))
        return fail(error, 1);
    return app::kRunOk;
}

int runWindow(const app::Options& o) {
    // Who draws the window: the command line, else the environment, else the best for this machine.
    const char* drawingVariable = std::getenv("SIDEKICK_DRAWING");
    const std::string drawing = !o.drawing.empty() ? o.drawing : (drawingVariable ? drawingVariable : "auto");
    platform::DrawingPath drawingPath = platform::DrawingPath::Auto;
    if (!platform::parseDrawingPath(drawing, drawingPath))
        return fail("SIDEKICK_DRAWING needs auto, software or accelerated, not \"" + drawing + "\"");
    const platform::EngineConfig config = configFor(o, 1280, 720, true);
    // One game per data folder, held until the window closes and the stores are written; a second one
    // stops before it opens anything.
    std::string lockError, lockWarning;
    const auto lock = platform::FolderLock::take(config.dataFolder, lockError, lockWarning);
    if (!lock) return fail(lockError, kFolderInUse);
    if (!lockWarning.empty()) warn(lockWarning);
    // The sounds are synthesized, and the sound device opened, while the window, renderer and font come up.
    content::prepareSoundBankInBackground();
    std::future<platform::OpenAlDevice> soundDevice = std::async(std::launch::async, platform::openOpenAlDevice);
    platform::Engine engine(config);  // the device's backend comes before the first scene
    app::setUpGame(engine);
    if (!engine.hasScene(openingScene(o))) return fail("--scene: there is no scene \"" + o.scene + "\"");
    app::applyStoreSettings(engine, o.sets);

    auto bot = o.bot ? app::makeAutoPlayer() : std::function<void(platform::Engine&)>{};
    if (o.bot && !bot) return fail("this build has no auto-player");
    platform::DesktopOptions options;
    options.drawing = drawingPath;
    options.sayDrawing = app::environmentFlagOn(std::getenv("SIDEKICK_SAY_DRAWING"));
    options.width = engine.screenWidth();
    options.height = engine.screenHeight();
    // --fullscreen for this run; otherwise the player's saved choice.
    options.fullscreen = o.fullscreen || engine.fullscreen();
    options.onFullscreenChanged = [&engine](bool on) {
        progress::PlayerOptions saved = progress::readOptions(engine);
        saved.fullscreen = on;
        progress::writeOptions(engine, saved);
    };
    options.fontPath = o.font;
    options.onClosing = [&engine] { engine.notifyApplicationQuit(); };
    // The first scene loads once the window is up, so the window's set-up and the sounds' synthesis overlap.
    bool started = false;
    return platform::runDesktop(engine, options, [&] {
        if (!started) {
            started = true;
            engine.setAudio(platform::createOpenAlBackend(engine.log(), soundDevice.get()));
            engine.loadScene(openingScene(o));
        }
        if (bot) bot(engine);
    });
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = app::parseCommandLine(args, error);
    if (!options) return fail(error + "\n" + "Try: sidekick --help");
    if (options->help) {
        std::cout << app::usageText();
        return 0;
    }
    if (options->headless || !options->screenshot.empty()) return runScripted(*options);
    return runWindow(*options);
}
