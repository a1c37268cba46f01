#pragma once
// The game's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::string script;      ///< --script FILE
    std::string scene;       ///< --scene NAME: the scene to open on (empty: the game's first scene)
    std::string store;       ///< --store DIR (empty: the per-user data folder)
    std::uint64_t seed = 0;  ///< --seed N (0 with seedGiven false: a seed from the clock in a window)
    bool seedGiven = false;
    int width = 0;  ///< --size WxH (0: the mode's default)
    int height = 0;
    std::string trace;       ///< --trace FILE ("-" for standard output)
    std::string screenshot;  ///< --screenshot FILE.png
    double at = -1.0;        ///< --at SECONDS
    /// --set KEY=VALUE, in order. The game's number keys take only a whole number, "mode" only a text.
    std::vector<std::pair<std::string, std::string>> sets;
    bool bot = false;
    bool fullscreen = false;
    std::string font;
    /// --drawing auto|software|accelerated: who draws the window's frames (empty: SIDEKICK_DRAWING, then auto).
    std::string drawing;
    /// --ads-fill SECONDS|never: the house advertisements' fill delay; negative: never. Not given: 1 s in
    /// the window, never in scripted runs and screenshots.
    double adsFill = -1.0;
    bool adsFillGiven = false;
    bool help = false;
};

/// How long an advertisement takes to load in a window of the game (the desktop's and the web page's)
/// when --ads-fill is not given.
inline constexpr double kWindowAdFillSeconds = 1.0;

/// The latest --at a screenshot may ask for: an hour of play (a later one would run for a very long time).
inline constexpr double kMaxScreenshotSeconds = 3600.0;

/// Parses argv[1..]. On a bad command line returns nullopt and sets `error` to a message for the user.
std::optional<Options> parseCommandLine(const std::vector<std::string>& args, std::string& error);

/// The --help text.
std::string usageText();

/// Whether an environment variable's value switches something on: "1", "true", "yes" or "on", in any case.
/// Unset (nullptr), empty, "0", "false", "no", "off" and anything else leave it off.
bool environmentFlagOn(const char* value);

}  // namespace app
