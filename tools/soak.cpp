// Soak test of the fight, run by hand: plays many seeds headless, in-process, with a few player styles
// (among them weak players: the auto-player with its touches late, a blind masher), and reports every fault
// it finds:
//   stall        enemies present, no menu up, and for 30 s of game time nothing scores, nobody is hurt and
//                no enemy comes;
//   empty fight  no enemy and no menu for 30 s of game time;
//   false defeat a defeat menu over a fighter still alive;
//   won, lost    a defeat menu after the victory menu of the same fight;
//   ad mid-fight an advertisement shown over the fight with no level-end menu up.
//
//   cmake --build build --target sidekick_soak
//   build/sidekick_soak [--seeds FIRST-LAST] [--minutes M] [--every-zone] [--ads SECONDS|never]
//                       [--size WxH] [--styles idle,masher,bot,bot-switching,bot-late15,bot-late30]
//
// Without --every-zone every seed is played once per style for M minutes of game time, from a fight its
// number chooses (survive, or a story zone); a won zone goes on with the next one. With --every-zone every
// seed plays every story zone (3 levels x 10 zones) and survive once per style: a story fight ends 5 s after
// its victory menu opened (or after M minutes), a survive fight after M minutes; the blows the fighter takes
// after a zone's last point are counted. Either way a defeat is answered
// with a continue (the store starts with plenty of coins) and every advertisement card is closed once it
// lets itself be. Exit code 0 when no run found a fault, 1 otherwise.

#include <unistd.h>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Game.h"
#include "app/Harness.h"
#include "fighters/opponents/EnemyController.h"
#include "fighters/player/AutoPlayer.h"
#include "fighters/player/PlayerController.h"
#include "match/Fight.h"
#include "match/ScoreManager.h"
#include "match/Spawner.h"
#include "platform/core/Animation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HouseAds.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/Widgets.h"

using fighters::EnemyController;
using fighters::PlayerController;
using match::ScoreManager;
using match::Spawner;

namespace {

constexpr double kStallSeconds = 30.0;  // of game time
constexpr int kCoins = 1000000;
constexpr int kLevels = 3;
constexpr int kZones = 10;

enum class Style { Idle, Masher, Bot, BotSwitching, BotLate15, BotLate30 };
constexpr Style kAllStyles[] = {Style::Idle,         Style::Masher,    Style::Bot,
                                Style::BotSwitching, Style::BotLate15, Style::BotLate30};

const char* nameOf(Style style) {
    switch (style) {
        case Style::Idle:
            return "idle";
        case Style::Masher:
            return "masher";
        case Style::Bot:
            return "bot";
        case Style::BotSwitching:
            return "bot-switching";
        case Style::BotLate15:
            return "bot-late15";
        case Style::BotLate30:
            return "bot-late30";
    }
    return "?";
}

int lateFramesOf(Style style) { return style == Style::BotLate15 ? 15 : (style == Style::BotLate30 ? 30 : 0); }

// The fight a run plays: a story zone, or survive (level 0).
struct Fight {
    int level = 0;
    int zone = 0;
    bool story() const { return level > 0; }
};

struct Totals {
    int runs = 0;
    double gameMinutes = 0.0;
    int stalls = 0;
    int emptyFights = 0;
    int falseDefeats = 0;
    int wonThenLost = 0;
    int adsMidFight = 0;
    int defeats = 0;
    int continues = 0;
    int zonesWon = 0;
    int zonesUnwon = 0;         // --every-zone: story fights whose time ran out before the victory
    int blowsAfterWin = 0;      // blows on the fighter once a story zone's last point was scored
    int lastBlowsAfterWin = 0;  // of them, blows on a fighter with one fifth of health left
    long long points = 0;
    int faults() const { return stalls + emptyFights + falseDefeats + wonThenLost + adsMidFight; }
};

// Which fight is running: the id of its spawner's object. Object ids are never reused, while a scene loaded
// in place of another may well sit at the same address.
std::uint64_t fightId(platform::Engine& engine) {
    platform::Scene* scene = engine.activeScene();
    const Spawner* spawner = scene ? scene->findObjectOfType<Spawner>() : nullptr;
    return spawner ? spawner->gameObject().id() : 0;
}

// The auto-player whose touches reach the screen `late` frames after it decides on them (its presses of
// the power controls are not delayed): a player who sees the danger, but slowly.
class LateBot {
public:
    explicit LateBot(int late) : late_(static_cast<std::size_t>(late)) {}
    void operator()(platform::Engine& engine) {
        if (const std::uint64_t fight = fightId(engine); fight != fight_) {
            fight_ = fight;
            queue_.clear();
        }
        bot_(engine);
        queue_.push_back(engine.input().touches());
        if (queue_.size() > late_) {
            engine.input().setTouches(std::move(queue_.front()));
            queue_.pop_front();
        } else {
            engine.input().setTouches({});
        }
    }

private:
    fighters::AutoPlayer bot_;
    std::size_t late_;
    std::deque<std::vector<platform::Touch>> queue_;
    std::uint64_t fight_ = 0;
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

struct Options {
    double minutes = 5.0;
    bool everyZone = false;
    double adFillSeconds = -1.0;  // never
    int width = 1920;             // the screen, pixels
    int height = 1080;
};

// One seed, one style, one fight (and, without --every-zone, the zones after it). Prints each fault found.
void play(std::uint64_t seed, Style style, Fight fight, const Options& options, Totals& totals) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("sidekick-soak-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    std::filesystem::remove_all(folder);
    platform::EngineConfig config;
    config.seed = seed;
    config.dataFolder = folder;
    config.silent = true;
    config.width = options.width;
    config.height = options.height;
    auto engine = std::make_unique<platform::Engine>(config);
    engine->log().setEcho(false);
    app::setUpGame(*engine);
    if (platform::HouseAdService* ads = engine->houseAds()) ads->setFillSeconds(options.adFillSeconds);
    app::Harness harness(*engine);
    if (const int late = lateFramesOf(style); late > 0) {
        auto bot = std::make_shared<LateBot>(late);
        harness.setBot([bot](platform::Engine& e) { (*bot)(e); });
    } else {
        harness.setBot(app::makeAutoPlayer());
    }

    platform::SettingsStore& store = engine->store();
    store.setInt("coins", kCoins);
    if (fight.story()) {
        store.setString("mode", "Story");
        store.setInt("level", fight.level);
        store.setInt("zone", fight.zone);
    } else {
        store.setString("mode", "Survive");
    }
    engine->loadScene("Level100");

    std::mt19937_64 input(seed * 7919u + static_cast<std::uint64_t>(style));
    bool botOn = style != Style::Idle && style != Style::Masher;  // bot-switching starts on for 25 s
    harness.setBotOn(botOn);
    double gameTime = 0.0;
    double lastEvent = 0.0;
    double lastFilled = 0.0;  // the last moment the fight had an enemy or a menu up
    double nextSwitch = 25.0;
    int nextTapIn = 0;
    int tapFramesLeft = 0;
    bool faulty = false;  // a fault was found in this run
    double faultAt = 0.0;
    bool emptySeen = false;
    bool stallSeen = false;
    double wonAt = 0.0;
    bool defeatShown = false;
    bool won = false;
    bool lostAfterWin = false;
    bool adMidFight = false;
    int lastScore = -1;
    float lastHealth = -1.0f;
    int lastToSpawn = -1;
    float lastReaction = -1.0f;  // the fighter's hit reaction, how far through (-1: not in it)
    float healthBefore = 1.0f;   // the health the frame before
    std::uint64_t sceneFrames = 0;
    const double end = options.minutes * 60.0;
    const auto where = [&] {
        return "seed " + std::to_string(seed) + " style " + nameOf(style) +
               (fight.story() ? " level " + std::to_string(fight.level) + " zone " + std::to_string(fight.zone)
                              : std::string(" survive"));
    };
    // A new fight: its own counters.
    const auto newFight = [&] {
        lastScore = -1;
        lastHealth = -1.0f;
        lastToSpawn = -1;
        lastReaction = -1.0f;
        healthBefore = 1.0f;
        lastEvent = lastFilled = gameTime;
        defeatShown = won = lostAfterWin = adMidFight = false;
    };

    // With --every-zone a run ends 5 s after its victory menu opened (time for a defeat to replace it), or
    // 45 s after its first fault (time for what follows it, such as an empty fight after a continue).
    const auto over = [&] {
        if (!options.everyZone) return false;
        if (faulty) return gameTime - faultAt >= 45.0;
        return won && gameTime - wonAt >= 5.0;
    };
    const auto fault = [&] {
        if (!faulty) faultAt = gameTime;
        faulty = true;
    };
    while (gameTime < end && !engine->quitRequested() && !over()) {
        platform::Scene* scene = engine->activeScene();
        if (!scene) break;
        if (scene->name() != "Level100") {  // the main menu after a level's last zone: fight on
            engine->loadScene("Level100");
            newFight();
            continue;
        }
        auto* fighter = scene->findObjectOfType<PlayerController>();
        auto* sm = scene->findObjectOfType<ScoreManager>();
        auto* model = scene->findObjectOfType<match::Fight>();
        auto* spawner = scene->findObjectOfType<Spawner>();
        const std::uint64_t running = spawner ? spawner->gameObject().id() : 0;

        // The player.
        if (style == Style::BotSwitching && gameTime >= nextSwitch) {
            // On and off, for stretches of 5 to 40 s.
            botOn = std::uniform_int_distribution<int>(0, 1)(input) == 1;
            harness.setBotOn(botOn);
            nextSwitch = gameTime + std::uniform_real_distribution<double>(5.0, 40.0)(input);
        }
        if (style == Style::Masher) {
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

        const bool defeat = active(*scene, "defeatPanel");
        const bool victory = active(*scene, "victoryPanel");
        const bool gift = active(*scene, "giftPanel");
        const bool menu = active(*scene, "menuBackdrop") || defeat || victory || gift;
        const bool card = engine->overlayShowing();

        // What the menus show.
        if (defeat && !defeatShown) {  // a new defeat (not the defeat menu back from a gift offer)
            ++totals.defeats;
            const float health = fighter && fighter->healthBar ? fighter->healthBar->fill() : 0.0f;
            if (health >= 0.1f) {
                ++totals.falseDefeats;
                fault();
                std::printf("FALSE DEFEAT %s at %.1f s: health %g\n", where().c_str(), gameTime, health);
            }
            if (won && !lostAfterWin) {
                lostAfterWin = true;
                ++totals.wonThenLost;
                fault();
                std::printf("WON, THEN LOST %s at %.1f s: the defeat menu after the victory menu\n", where().c_str(),
                            gameTime);
            }
        }
        defeatShown = defeat || gift;
        if (victory && !won) {
            won = true;
            wonAt = gameTime;
            ++totals.zonesWon;
        }
        if (card && !menu && !adMidFight) {
            adMidFight = true;
            ++totals.adsMidFight;
            fault();
            std::printf("AD MID-FIGHT %s at %.1f s: an advertisement over the fight, no menu up\n", where().c_str(),
                        gameTime);
        }

        // The menus: a continue after a defeat, the next zone after a victory; a card closed when it can be.
        if (sceneFrames % 30 == 0 && (card || defeat || victory || gift)) {
            std::string error;
            if (card) {
                harness.press("AdClose", error);
            } else if (gift) {
                clickAnyControlIn(*scene, "giftPanel");
            } else if (defeat && harness.press("Continue", error)) {
                if (!active(*scene, "defeatPanel")) ++totals.continues;
            } else if (victory && !options.everyZone) {
                harness.press("NextLevel", error);
            }
            if (fightId(*engine) != running) {  // the next zone is loaded: nothing of the old one is left
                newFight();
                continue;
            }
        }

        // Events: a point, a hurt, a spawn (or a menu, which is not a stall).
        const int score = model ? model->state.score : 0;
        const float health = fighter && fighter->healthBar ? fighter->healthBar->fill() : 0.0f;
        // A blow: the hit reaction begins (or begins again). Counted after a story zone's last point.
        float reaction = -1.0f;
        if (fighter && fighter->animator &&
            fighter->animator->currentStateName() == fighter->gameObject().name() + "_Damage")
            reaction = fighter->animator->normalizedTime();
        const bool blow = reaction >= 0.0f && (lastReaction < 0.0f || reaction < lastReaction);
        lastReaction = reaction;
        if (blow && fight.story() && model && spawner &&
            score - model->state.startrScore >= spawner->maxEnemiesInlevelStart) {
            ++totals.blowsAfterWin;
            if (healthBefore < 0.4f) ++totals.lastBlowsAfterWin;
        }
        healthBefore = health;
        const int toSpawn = spawner ? spawner->maxEnemiesInlevel : 0;
        const std::size_t enemies = scene->countWithTag("Enemy");
        // An enemy to fight, or a menu or a card over the fight.
        if (enemies > 0 || menu || card) lastFilled = gameTime;
        if (!emptySeen && gameTime - lastFilled >= kStallSeconds) {
            emptySeen = true;
            fault();
            ++totals.emptyFights;
            std::printf("EMPTY FIGHT %s at %.1f s: no enemy and no menu for 30 s, score %d, counter %s\n",
                        where().c_str(), gameTime, score,
                        sm && sm->enemiesCounter ? sm->enemiesCounter->text.c_str() : "?");
        }
        if (score != lastScore || health != lastHealth || toSpawn != lastToSpawn || menu || card || enemies == 0) {
            if (score > lastScore && lastScore >= 0) totals.points += score - lastScore;
            lastScore = score;
            lastHealth = health;
            lastToSpawn = toSpawn;
            lastEvent = gameTime;
        } else if (!stallSeen && gameTime - lastEvent >= kStallSeconds) {
            stallSeen = true;
            fault();
            ++totals.stalls;
            std::printf("STALL %s at %.1f s: %zu enemies, score %d, health %g, bot %s\n", where().c_str(), gameTime,
                        enemies, score, health, botOn ? "on" : "off");
            if (fighter) std::printf("  fighter x %.2f\n", fighter->transform().position().x);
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

        harness.step();
        ++sceneFrames;
        gameTime += engine->time().deltaTime();
        if (fightId(*engine) != running) newFight();
    }
    if (options.everyZone && fight.story() && !won && !faulty) {
        ++totals.zonesUnwon;
        std::printf("NOT WON %s in %.1f s of game time\n", where().c_str(), gameTime);
    }
    ++totals.runs;
    totals.gameMinutes += gameTime / 60.0;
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

// The fight a seed plays without --every-zone.
Fight fightOfSeed(std::uint64_t seed) {
    if (seed % 2 == 0) return {};
    return {static_cast<int>(seed / 2 % kLevels) + 1, static_cast<int>(seed / 6 % kZones) + 1};
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t first = 1, last = 200;
    Options options;
    std::vector<Style> styles;
    bool badStyle = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--seeds" && i + 1 < argc && parseRange(argv[i + 1], first, last)) {
            ++i;
        } else if (a == "--minutes" && i + 1 < argc) {
            options.minutes = std::atof(argv[++i]);
        } else if (a == "--every-zone") {
            options.everyZone = true;
        } else if (a == "--size" && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%dx%d", &options.width, &options.height) == 2 && options.width > 0 &&
                   options.height > 0) {
            ++i;
        } else if (a == "--ads" && i + 1 < argc) {
            const std::string_view fill = argv[++i];
            options.adFillSeconds = fill == "never" ? -1.0 : std::atof(argv[i]);
        } else if (a == "--styles" && i + 1 < argc) {
            std::stringstream list(argv[++i]);
            for (std::string name; std::getline(list, name, ',');) {
                bool known = false;
                for (Style s : kAllStyles)
                    if (name == nameOf(s)) {
                        styles.push_back(s);
                        known = true;
                    }
                badStyle = badStyle || !known;
            }
        } else {
            std::fprintf(
                stderr,
                "usage: sidekick_soak [--seeds FIRST-LAST] [--minutes M] [--every-zone] [--ads SECONDS|never]\n"
                "                     [--size WxH] [--styles idle,masher,bot,bot-switching,bot-late15,bot-late30]\n");
            return 2;
        }
    }
    if (styles.empty() && !badStyle) {
        if (options.everyZone) styles = {Style::Bot, Style::BotLate15, Style::BotLate30, Style::Masher};
        else styles = {Style::Idle, Style::Masher, Style::Bot, Style::BotSwitching};
    }
    if (badStyle || styles.empty() || !(options.minutes > 0.0)) {
        std::fprintf(stderr, "sidekick_soak: an unknown style, no style or no time to play\n");
        return 2;
    }

    const auto started = std::chrono::steady_clock::now();
    Totals totals;
    for (std::uint64_t seed = first; seed <= last; ++seed) {
        if (options.everyZone) {
            std::vector<Fight> fights;
            for (int level = 1; level <= kLevels; ++level)
                for (int zone = 1; zone <= kZones; ++zone) fights.push_back({level, zone});
            fights.push_back({});
            for (const Fight& fight : fights)
                for (Style style : styles) play(seed, style, fight, options, totals);
        } else {
            for (Style style : styles) play(seed, style, fightOfSeed(seed), options, totals);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("seeds %llu-%llu, %zu styles%s, %d runs, %.0f minutes of game time (%.1f s of wall time)\n",
                static_cast<unsigned long long>(first), static_cast<unsigned long long>(last), styles.size(),
                options.everyZone ? ", every zone" : "", totals.runs, totals.gameMinutes, seconds);
    std::printf("points %lld, defeats %d, continues %d, zones won %d", totals.points, totals.defeats, totals.continues,
                totals.zonesWon);
    if (options.everyZone) std::printf(", story fights not won in time %d", totals.zonesUnwon);
    if (options.everyZone)
        std::printf("\nblows after a zone's last point %d, of them on a fighter with a fifth of health left %d",
                    totals.blowsAfterWin, totals.lastBlowsAfterWin);
    std::printf("\nstalls %d, empty fights %d, false defeats %d, won then lost %d, ads mid-fight %d\n", totals.stalls,
                totals.emptyFights, totals.falseDefeats, totals.wonThenLost, totals.adsMidFight);
    return totals.faults() == 0 ? 0 : 1;
}
