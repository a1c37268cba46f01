// Soak test of the fight, run by hand: plays many seeds headless, in-process, with a few player styles, and
// reports every fight that stalls (enemies present, no menu up, and for 30 s of game time nothing scores,
// nobody is hurt and no enemy comes) and every false defeat (a defeat menu over a fighter still alive).
//
//   cmake --build build --target sidekick_soak
//   build/sidekick_soak [--seeds FIRST-LAST] [--minutes M] [--styles idle,masher,bot,bot-switching]
//
// Every seed is played once per style, for M minutes of game time. A defeat is answered with a continue
// (the store starts with plenty of coins), a won story zone with the next one, so every run fights for its
// whole length. Exit code 0 when no run stalled or ended in a false defeat, 1 otherwise.

#include <charconv>
#include <cstdlib>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "app/Game.h"
#include "app/Harness.h"
#include "fighters/opponents/EnemyController.h"
#include "fighters/player/PlayerController.h"
#include "match/ScoreManager.h"
#include "match/Spawner.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"

using fighters::EnemyController;
using fighters::PlayerController;
using match::ScoreManager;
using match::Spawner;

namespace {

constexpr double kStallSeconds = 30.0;  // of game time
constexpr int kCoins = 1000000;

// The numeric value also goes into the seed of the input generator in play(), so reordering the
// entries changes the random input of existing seeds.
enum class Style { Idle, Masher, Bot, BotSwitching };

// These names are printed in the reports and are also what --styles is matched against, so
// changing one changes the command line.
const char* nameOf(Style style) {
    switch (style) {
        case Style::Idle: return "idle";
        case Style::Masher: return "masher";
        case Style::Bot: return "bot";
        case Style::BotSwitching: return "bot-switching";
    }
    return "?";
}

// Sums over all runs, added to by play(). Only stalls and falseDefeats affect the exit code; the
// rest show how much fighting took place.
struct Totals {
    int runs = 0;
    double gameMinutes = 0.0;
    int stalls = 0;
    int falseDefeats = 0;
    int defeats = 0;
    int continues = 0;
    int zonesWon = 0;
    long long points = 0;
};

// A name that is not in the scene counts as inactive, so callers need not check that a panel
// exists. An inactive parent hides it as well.
bool active(platform::Scene& scene, std::string_view name) {
    platform::GameObject* o = scene.find(name);
    return o && o->activeInHierarchy();
}

// Clicks the first interactable control under `panel` (a gift offer, say), if any.
bool clickAnyControlIn(platform::Scene& scene, std::string_view panel) {
    platform::GameObject* root = scene.find(panel);
    if (!root || !root->activeInHierarchy()) return false;
    for (platform::GameObject* o : scene.objects()) {
        if (!o->activeInHierarchy()) continue;
        bool inside = false;
        // Walks up from the object to the top of its tree. The panel itself counts as inside, so a
        // control placed directly on it is found too.
        for (platform::GameObject* p = o; p; p = p->parent()) inside = inside || p == root;
        if (!inside) continue;
        if (auto* control = o->get<platform::Control>(); control && control->interactable) {
            // Returns right after the click, so the object list is not walked any further once the
            // control's action may have changed it.
            control->click();
            return true;
        }
    }
    return false;
}

// One seed, one style, `minutes` of game time. Prints each fault found.
void play(std::uint64_t seed, Style style, double minutes, Totals& totals) {
    // The name has no style in it, so the styles of one seed share a folder. That works because
    // runs follow one another and each clears the folder before and after, so no saved settings
    // pass from one run to the next.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("sidekick-soak-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    std::filesystem::remove_all(folder);
    platform::EngineConfig config;
    config.seed = seed;
    config.dataFolder = folder;
    config.silent = true;
    auto engine = std::make_unique<platform::Engine>(config);
    engine->log().setEcho(false);
    app::setUpGame(*engine);
    app::Harness harness(*engine);
    // Every run gets the bot, but it plays only while setBotOn() has switched it on; idle and
    // masher runs leave it off.
    harness.setBot(app::makeAutoPlayer());

    platform::SettingsStore& store = engine->store();
    store.setInt("coins", kCoins);
    // Even seeds play Survive, odd ones Story. For odd seeds level runs through 1 to 3 and zone
    // through 1 to 10: seed 7 gives 7 / 2 % 3 + 1 = level 1 and 7 / 6 % 10 + 1 = zone 2. Any sixty
    // seeds in a row starting at 1 or a multiple of 60 plus 1 meet each level and zone pair once.
    if (seed % 2 == 0) {
        store.setString("mode", "Survive");
    } else {
        store.setString("mode", "Story");
        store.setInt("level", static_cast<int>(seed / 2 % 3) + 1);
        store.setInt("zone", static_cast<int>(seed / 6 % 10) + 1);
    }
    engine->loadScene("Level100");

    // Separate from the engine's own seed, so drawing taps and switches here takes nothing from
    // the game's random numbers. The same seed and style repeat the same draws.
    std::mt19937_64 input(seed * 7919u + static_cast<std::uint64_t>(style));
    bool botOn = style == Style::Bot || style == Style::BotSwitching;  // bot-switching starts on for 25 s
    harness.setBotOn(botOn);
    double gameTime = 0.0;
    double lastEvent = 0.0;
    double nextSwitch = 25.0;
    int nextTapIn = 0;
    int tapFramesLeft = 0;
    bool stalled = false;
    bool defeatShown = false;
    // -1 means nothing has been seen yet in this fight. The first frame then differs from it and
    // counts as an event, which starts the stall clock afresh.
    int lastScore = -1;
    float lastHealth = -1.0f;
    int lastToSpawn = -1;
    // Counts steps over the whole run and is not reset with a new scene; it only spaces out the
    // menu presses.
    std::uint64_t sceneFrames = 0;
    const double end = minutes * 60.0;

    while (gameTime < end && !engine->quitRequested()) {
        platform::Scene* scene = engine->activeScene();
        if (!scene) break;
        if (scene->name() != "Level100") {  // the main menu after a level's last zone: fight on
            // The loop comes round again without a step, so no game time is spent here. It counts
            // on loadScene() having made the fight the active scene by then.
            engine->loadScene("Level100");
            continue;
        }
        // Looked up anew each frame, because a step may replace the scene and everything in it.
        // Each may be null, and the readings below then fall back to 0.
        auto* fighter = scene->findObjectOfType<PlayerController>();
        auto* sm = scene->findObjectOfType<ScoreManager>();
        auto* spawner = scene->findObjectOfType<Spawner>();

        // The player.
        if (style == Style::BotSwitching && gameTime >= nextSwitch) {
            // On and off, for stretches of 5 to 40 s.
            botOn = std::uniform_int_distribution<int>(0, 1)(input) == 1;
            harness.setBotOn(botOn);
            // The draw may repeat the current state, so the bot can stay on or off for several
            // stretches in a row.
            nextSwitch = gameTime + std::uniform_real_distribution<double>(5.0, 40.0)(input);
        }
        if (style == Style::Masher) {
            // A tap is held for tapFramesLeft steps, and the wait for the next one counts down
            // only once it is released. With 1 and 2 drawn, the touch starts on frame n, is
            // released on n + 1, and the next one starts on n + 3.
            if (tapFramesLeft > 0) {
                if (--tapFramesLeft == 0) harness.release();
            } else if (--nextTapIn <= 0) {
                const bool right = std::uniform_int_distribution<int>(0, 1)(input) == 1;
                const float x = right ? engine->screenWidth() * 0.75f : engine->screenWidth() * 0.25f;
                harness.touch({x, engine->screenHeight() * 0.5f});
                tapFramesLeft = std::uniform_int_distribution<int>(1, 4)(input);
                nextTapIn = std::uniform_int_distribution<int>(2, 25)(input);
            }
        }

        // The menus: a continue after a defeat, the next zone after a victory.
        const bool defeat = active(*scene, "defeatPanel");
        const bool victory = active(*scene, "victoryPanel");
        const bool gift = active(*scene, "giftPanel");
        // Only the frame on which the panel appears counts, so a menu that stays up for many
        // frames is one defeat.
        if (defeat && !defeatShown) {
            ++totals.defeats;
            const float health = fighter && fighter->healthBar ? fighter->healthBar->fill() : 0.0f;
            // The health bar's fill stands for the fighter's health. Less than a tenth left is
            // accepted as a real defeat, and so is a missing fighter or bar, which reads as 0.
            if (health >= 0.1f) {
                ++totals.falseDefeats;
                std::printf("FALSE DEFEAT seed %llu style %s at %.1f s: health %g\n",
                            static_cast<unsigned long long>(seed), nameOf(style), gameTime, health);
            }
        }
        defeatShown = defeat;
        // Menus are tried on every 30th step only, and a gift panel goes first when several are
        // open. A press that fails is simply tried again 30 steps later.
        if ((defeat || victory || gift) && sceneFrames % 30 == 0) {
            std::string error;
            if (gift) clickAnyControlIn(*scene, "giftPanel");
            else if (defeat && harness.press("Continue", error)) {
                // A successful press is not enough: the continue is counted only if the panel has
                // closed by now.
                if (!active(*scene, "defeatPanel")) ++totals.continues;
            } else if (victory && harness.press("NextLevel", error)) {
                ++totals.zonesWon;
            }
        }

        // Events: a point, a hurt, a spawn (or a menu, which is not a stall).
        const int score = sm ? sm->score : 0;
        const float health = fighter && fighter->healthBar ? fighter->healthBar->fill() : 0.0f;
        const int toSpawn = spawner ? spawner->maxEnemiesInlevel : 0;
        // The stored values are plain copies, so exact comparison is right even for the health.
        // Any change counts, a rise in health included, and an open menu or an arena without
        // enemies keeps restarting the clock.
        if (score != lastScore || health != lastHealth || toSpawn != lastToSpawn || defeat || victory || gift ||
            scene->countWithTag("Enemy") == 0) {
            // Only gains are added: 120 to 150 adds 30, while a drop adds nothing. The check for a
            // negative lastScore keeps a score already present when a fight begins from being
            // counted as newly earned.
            if (score > lastScore && lastScore >= 0) totals.points += score - lastScore;
            lastScore = score;
            lastHealth = health;
            lastToSpawn = toSpawn;
            lastEvent = gameTime;
        } else if (!stalled && gameTime - lastEvent >= kStallSeconds) {
            // Never cleared again, not even by a new scene, so a run reports one stall at most.
            // The run still plays on to its end, and later defeats are still checked.
            stalled = true;
            ++totals.stalls;
            std::printf("STALL seed %llu style %s at %.1f s: %zu enemies, score %d, health %g, bot %s\n",
                        static_cast<unsigned long long>(seed), nameOf(style), gameTime, scene->countWithTag("Enemy"),
                        score, health, botOn ? "on" : "off");
            if (fighter) std::printf("  fighter x %.2f\n", fighter->transform().position().x);
            // Lists what each enemy was doing at that moment, to show why nobody gets hurt. Tagged
            // objects without an EnemyController are left out.
            for (platform::GameObject* e : scene->findAllWithTag("Enemy")) {
                const auto* enemy = e->get<EnemyController>();
                if (!enemy) continue;
                std::printf("  enemy x %.2f %s%s%s%s%s%s state %s\n", e->transform().position().x,
                            enemy->isLeftSide ? "walks-left" : "walks-right", enemy->damaged ? " damaged" : "",
                            enemy->isKicking ? " kicking" : "", enemy->isTouchEnemy ? " touching" : "",
                            enemy->isThrowing ? " throwing" : "", enemy->isWeaponActive ? " armed" : "",
                            enemy->animator ? enemy->animator->currentStateName().c_str() : "?");
            }
        }

        // Kept only to compare addresses after the step, which may have destroyed the scene; it
        // must not be dereferenced then.
        const platform::Scene* before = scene;
        harness.step();
        ++sceneFrames;
        // Uses the engine's clock, so the run length, the stall limit and the bot's switches are
        // all in game time, however fast the machine plays it.
        gameTime += engine->time().deltaTime();
        if (engine->activeScene() != before) {  // a new fight: its own counters
            lastScore = -1;
            lastHealth = -1.0f;
            lastToSpawn = -1;
            lastEvent = gameTime;
            defeatShown = false;
        }
    }
    ++totals.runs;
    // Adds the time really played, which is shorter than asked for when the game quits or has no
    // active scene.
    totals.gameMinutes += gameTime / 60.0;
    // The engine goes before its data folder is removed, so anything it writes there while closing
    // is removed too.
    engine.reset();
    std::filesystem::remove_all(folder);
}

// Accepts exactly two unsigned decimal numbers with a dash between them, such as 5-9. A lone 5,
// 9-5 and 1-2-3 are refused, the last because parsing stops at the second dash before the end of
// the text. On failure first and last may already be overwritten, so the caller must not go on to
// use them.
bool parseRange(std::string_view text, std::uint64_t& first, std::uint64_t& last) {
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) return false;
    auto [p1, e1] = std::from_chars(text.data(), text.data() + dash, first);
    auto [p2, e2] = std::from_chars(text.data() + dash + 1, text.data() + text.size(), last);
    return e1 == std::errc() && e2 == std::errc() && p1 == text.data() + dash && p2 == text.data() + text.size() &&
           first <= last;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t first = 1, last = 200;
    double minutes = 5.0;
    std::vector<Style> styles{Style::Idle, Style::Masher, Style::Bot, Style::BotSwitching};
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // A range that does not parse makes this condition false, and the argument falls through
        // to the usage message and exit code 2.
        if (a == "--seeds" && i + 1 < argc && parseRange(argv[i + 1], first, last)) {
            ++i;
        } else if (a == "--minutes" && i + 1 < argc) {
            minutes = std::atof(argv[++i]);
        } else if (a == "--styles" && i + 1 < argc) {
            // Naming styles replaces the default list. Unknown names are skipped without a
            // message, and a name given twice is played twice.
            styles.clear();
            std::stringstream list(argv[++i]);
            for (std::string name; std::getline(list, name, ',');) {
                for (Style s : {Style::Idle, Style::Masher, Style::Bot, Style::BotSwitching})
                    if (name == nameOf(s)) styles.push_back(s);
            }
        } else {
            std::fprintf(stderr, "usage: sidekick_soak [--seeds FIRST-LAST] [--minutes M] [--styles idle,masher,bot,bot-switching]\n");
            return 2;
        }
    }
    // Catches --styles with no known name, and --minutes with text, which atof turns into 0.
    // Written as a negated comparison so that NaN is refused as well.
    if (styles.empty() || !(minutes > 0.0)) {
        std::fprintf(stderr, "sidekick_soak: no style or no time to play\n");
        return 2;
    }

    const auto started = std::chrono::steady_clock::now();
    Totals totals;
    // One run at a time, as the styles of a seed use the same data folder.
    for (std::uint64_t seed = first; seed <= last; ++seed)
        for (Style style : styles) play(seed, style, minutes, totals);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("seeds %llu-%llu, %zu styles, %d runs, %.0f minutes of game time (%.1f s of wall time)\n",
                static_cast<unsigned long long>(first), static_cast<unsigned long long>(last), styles.size(), totals.runs,
                totals.gameMinutes, seconds);
    std::printf("points %lld, defeats %d, continues %d, zones won %d\n", totals.points, totals.defeats, totals.continues,
                totals.zonesWon);
    std::printf("stalls %d, false defeats %d\n", totals.stalls, totals.falseDefeats);
    return totals.stalls == 0 && totals.falseDefeats == 0 ? 0 : 1;
}
