// Sidekick in a web page: the game's entry point for the WebAssembly build. The page passes the options of
// its address as a command line (`?bot` is `--bot`, `?seed=7` is `--seed 7`, `?scene=Level100` is
// `--scene Level100`, `?ads-fill=never` is `--ads-fill never`); the saved progress lives in the
// browser's IndexedDB.

#include <emscripten.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/Harness.h"
#include "content/SoundBank.h"
#include "platform/core/Engine.h"
#include "platform/core/Widgets.h"
#include "platform/services/SettingsStore.h"
#include "platform/web/WebApp.h"
#include "scenes/GameScenes.h"

namespace {

platform::Engine* theEngine = nullptr;

// What a page address may ask for: options that only change this visit. Options that write the saved
// progress (--set), name files (--store, --font, --trace, --script, --screenshot) or run the harness
// (--headless) are refused, so a link cannot change a player's saved game.
std::string refusedOption(const app::Options& o) {
    if (o.headless || !o.script.empty()) return "headless";
    if (!o.screenshot.empty()) return "screenshot";
    if (!o.store.empty()) return "store";
    if (!o.font.empty()) return "font";
    if (!o.trace.empty()) return "trace";
    if (!o.sets.empty()) return "set";
    if (o.width > 0) return "size";
    if (o.fullscreen) return "fullscreen";
    if (!o.drawing.empty()) return "drawing";
    if (o.help) return "help";
    return {};
}

void start(const app::Options& o, const std::filesystem::path& folder, const std::string& folderError) {
    platform::EngineConfig config;
    config.app = app::gameIdentity();
    config.width = 1280;  // until the canvas reports its size
    config.height = 720;
    config.dataFolder = folder;
    config.silent = false;
    // Advertisements load as in the desktop window (a page address may ask for another delay).
    config.adFillSeconds = o.adsFillGiven ? o.adsFill : app::kWindowAdFillSeconds;
    config.seed =
        o.seedGiven ? o.seed : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    theEngine = new platform::Engine(config);  // lives as long as the page
    platform::Engine& engine = *theEngine;
    if (!folderError.empty()) engine.log().warning(folderError);
    // An acknowledged write (progress or the player's options) is pushed to IndexedDB at once, so it
    // survives a closed tab.
    engine.store().setSavedListener(platform::syncPersistentFolder);
    engine.options().setSavedListener(platform::syncPersistentFolder);
    // No threads here: the sounds are synthesized when first asked for, the music only for the fight.
    content::prepareSoundBankOnDemand();
    app::setUpGame(engine);
    const std::string opening = o.scene.empty() ? std::string(scenes::firstScene()) : o.scene;
    if (!engine.hasScene(opening)) {
        platform::showPageMessage("Sidekick cannot start: there is no scene \"" + opening + "\"");
        return;
    }

    auto bot = o.bot ? app::makeAutoPlayer() : std::function<void(platform::Engine&)>{};
    platform::WebOptions options;
    bool started = false;
    options.beforeFrame = [&engine, bot, started, opening]() mutable {
        if (!started) {
            started = true;
            engine.loadScene(opening);
        }
        if (bot) bot(engine);
    };
    options.onHidden = [&engine] { engine.notifyApplicationQuit(); };
    platform::startWeb(engine, std::move(options));
}

}  // namespace

extern "C" {

/// A read-only look at the running game for the page's tests: the harness's WHAT questions ("scene",
/// "text scoreDisplay", "store coins", ...), and `where NAME`: the centre of that object's rectangle in
/// canvas pixels from the top-left ("X Y"), where a finger would touch it; "(none)" when it has no
/// rectangle or is not active. "(no game)" before the game has started; "error: ..." for a question that
/// is not one of those.
EMSCRIPTEN_KEEPALIVE const char* sidekick_query(const char* what) {
    static std::string answer;
    if (!theEngine) return answer.assign("(no game)").c_str();
    app::Harness look(*theEngine);
    std::vector<std::string> words;
    std::string error;
    if (!app::Harness::splitWords(what ? what : "", words)) return answer.assign("error: unclosed quote").c_str();
    if (words.size() == 2 && words[0] == "where") {
        const platform::GameObject* object = look.findObject(words[1]);
        const auto* rect = object ? object->get<platform::UiRect>() : nullptr;
        if (!rect || !object->activeInHierarchy()) return answer.assign("(none)").c_str();
        const platform::Vec2 centre = rect->referenceRect().center() * platform::UiRect::pixelsPerUnit(*theEngine);
        return answer
            .assign(app::Harness::formatFloat(centre.x) + " " +
                    app::Harness::formatFloat(theEngine->screenHeight() - centre.y))
            .c_str();
    }
    const auto value = look.value(words, error);
    return answer.assign(value ? *value : "error: " + error).c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = app::parseCommandLine(args, error);
    if (!options) {
        platform::showPageMessage("Sidekick cannot start: " + error);
        return 2;
    }
    if (const std::string refused = refusedOption(*options); !refused.empty()) {
        platform::showPageMessage("Sidekick cannot start: the page address cannot ask for \"" + refused +
                                  "\" (it takes bot, seed, scene and ads-fill)");
        return 2;
    }
    const std::filesystem::path folder = platform::SettingsStore::defaultFolder(app::gameIdentity());
    const app::Options o = *options;
    platform::openPersistentFolder(folder,
                                   [o, folder](const std::string& folderError) { start(o, folder, folderError); });
    return 0;
}
