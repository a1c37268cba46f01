/*
 * Turns the program's arguments into an Options value or one error message, and supplies the help
 * text that describes them. The parser goes through the arguments once from left to right, takes
 * an option's value from the argument after it and checks its form on the spot. Rules between
 * options wait until that pass is over, so they hold whatever order the options came in. The first
 * problem ends the parse with an empty result and the message in the caller's string. A separate
 * helper reads an on/off word from an environment variable.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <set>

#include "progress/SavedKeys.h"

namespace app {

namespace {
// An optional minus sign and digits: meant as a number, whether or not it fits one.
bool looksLikeWholeNumber(const std::string& s) {
    const std::size_t start = !s.empty() && s[0] == '-' ? 1 : 0;
    // Catches both the empty string (0 == 0) and a lone "-" (1 == 1), which have no digit for the
    // loop to refuse.
    if (start == s.size()) return false;
    for (std::size_t i = start; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Each number must end exactly where its part ends: "1280x720" passes, while "1280x720p" and
// "10x20x30" leave characters over and fail. An empty side or an overflowing number fails through
// the error code. w and h are written as they are read, so "800xabc" returns false with w already
// 800; use them only after true.
bool parseSize(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    if (x == std::string::npos) return false;
    auto [p1, e1] = std::from_chars(s.data(), s.data() + x, w);
    auto [p2, e2] = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
    return e1 == std::errc() && e2 == std::errc() && p1 == s.data() + x && p2 == s.data() + s.size() && w >= 64 &&
           h >= 64 && w <= 16384 && h <= 16384;
}
}  // namespace

// The defaults and limits in this text are written by hand, while the error messages for --at and
// --set build theirs from constants. A changed default or limit has to be changed here as well.
std::string usageText() {
    return R"(Usage: sidekick [options]

Play:
  sidekick                         open the game's window
  --fullscreen                     start in fullscreen (F11 toggles it)
  --size WxH                       window size in pixels (default 1280x720)
  --bot                            let the auto-player fight
  --scene NAME                     open on another scene than the main menu (Level100: the fight)
  --font PATH                      the TrueType font to use (default: DejaVu Sans Bold)
  --drawing auto|software|accelerated
                                   who draws the window: the game's own rasteriser (software) or SDL's
                                   accelerated renderer; auto (default): accelerated on graphics
                                   hardware, else software (the environment variable SIDEKICK_DRAWING
                                   does the same)
  --ads-fill SECONDS|never         how long an advertisement takes to load (default 1 in the window,
                                   never in scripted runs and screenshots; 0: at once)

Saved progress:
  --store DIR                      keep the saved settings in DIR instead of the user's data folder
  --set KEY=VALUE                  write a saved-settings key before the first scene loads (repeatable);
                                   VALUE is a whole number, or text ("--set mode=Story");
                                   the game's number keys (coins, zone...) take only a
                                   whole number

Harness:
  --headless --script FILE         run a script without a window, at 60 frames per second
  --seed N                         seed of the random numbers (same seed and script: same trace)
  --trace FILE                     write the trace to FILE ("-": standard output)
  --screenshot FILE.png --at SECONDS
                                   render offscreen and write the frame at that time (0 to 3600)
                                   as a PNG
                                   (with --script FILE, after the script has run)
  --help                           this text
)";
}

// Expects the arguments without the program's name: parsing starts at index 0, where a name would
// be refused as an unknown option. The error string is written only when the result is empty.
std::optional<Options> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    Options o;
    std::set<std::string> given;  // options that take one value; a second one would replace the first
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and moves i onto it, so the loop's own ++i steps
        // past it: with "--seed 7 --bot", i goes from 0 to 1 here and then to 2. Only a leading
        // "--" marks a missing value, so "-" for --trace and negative numbers get through, as does
        // an empty string. The reference a stays bound to the option itself, so messages written
        // after the step still name it.
        const auto needValue = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value";
                return false;
            }
            // --set is exempt because it adds to a list. Flags without a value never come here;
            // repeating one changes nothing.
            if (a != "--set" && !given.insert(a).second) {
                error = a + " is given twice; give it once";
                return false;
            }
            into = args[++i];
            return true;
        };
        // For options whose empty value would quietly mean their default (the player's own data folder, the
        // main menu).
        const auto needText = [&](std::string& into) {
            if (!needValue(into)) return false;
            if (!into.empty()) return true;
            error = a + " needs a value that is not empty";
            return false;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the line still gives an error
            // instead of the help.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--bot") {
            o.bot = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--script") {
            // An empty path is accepted here but counts as no script in the checks after the loop,
            // so --headless with it is refused there.
            if (!needValue(o.script)) return std::nullopt;
        } else if (a == "--scene") {
            if (!needText(o.scene)) return std::nullopt;
        } else if (a == "--store") {
            if (!needText(o.store)) return std::nullopt;
        } else if (a == "--trace") {
            if (!needValue(o.trace)) return std::nullopt;
        } else if (a == "--font") {
            if (!needValue(o.font)) return std::nullopt;
        } else if (a == "--drawing") {
            if (!needValue(o.drawing)) return std::nullopt;
            if (o.drawing != "auto" && o.drawing != "software" && o.drawing != "accelerated") {
                error = "--drawing needs auto, software or accelerated, not \"" + o.drawing + "\"";
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            if (!needValue(o.screenshot)) return std::nullopt;
        } else if (a == "--seed") {
            if (!needValue(v)) return std::nullopt;
            // from_chars skips no blanks and stops at the first character it can't use, so the end
            // pointer must be compared too: "12abc" would otherwise pass as 12.
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.seed);
            if (ec != std::errc() || p != v.data() + v.size()) {
                error = "--seed needs a whole number >= 0, not \"" + v + "\"";
                return std::nullopt;
            }
            // Lets the caller tell a seed that was typed from the default, even when the two are
            // equal.
            o.seedGiven = true;
        } else if (a == "--size") {
            if (!needValue(v)) return std::nullopt;
            if (!parseSize(v, o.width, o.height)) {
                error = "--size needs WIDTHxHEIGHT in pixels (64 to 16384), not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--at") {
            if (!needValue(v)) return std::nullopt;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.at);
            // from_chars also reads "nan" and "inf". NaN would slip through both range
            // comparisons, since each is false for it, so isfinite() has to be asked. Exponents
            // are fine: "1e3" is 1000 seconds.
            if (ec != std::errc() || p != v.data() + v.size() || !std::isfinite(o.at) || o.at < 0 ||
                o.at > kMaxScreenshotSeconds) {
                error = "--at needs a number of seconds from 0 to " +
                        std::to_string(static_cast<int>(kMaxScreenshotSeconds)) + ", not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--ads-fill") {
            if (!needValue(v)) return std::nullopt;
            if (v == "never") {
                // A negative number stands for "never"; it can't clash with a typed one, as those
                // below 0 are refused.
                o.adsFill = -1.0;
            } else {
                auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.adsFill);
                if (ec != std::errc() || p != v.data() + v.size() || !std::isfinite(o.adsFill) || o.adsFill < 0) {
                    error = "--ads-fill needs a number of seconds >= 0 or \"never\", not \"" + v + "\"";
                    return std::nullopt;
                }
            }
            o.adsFillGiven = true;
        } else if (a == "--set") {
            if (!needValue(v)) return std::nullopt;
            // The first "=" splits the argument, so a value may contain more of them: "a=b=c" is
            // key "a" with value "b=c". At position 0 there would be no key.
            const auto eq = v.find('=');
            if (eq == std::string::npos || eq == 0) {
                error = "--set needs KEY=VALUE, not \"" + v + "\"";
                return std::nullopt;
            }
            const std::string key = v.substr(0, eq);
            const std::string value = v.substr(eq + 1);
            if (value.empty()) {
                error = "--set " + v + ": the value is empty (KEY=VALUE)";
                return std::nullopt;
            }
            // Only the form is checked here, so "coins=12.5" stops at the point; whether the
            // number fits is the next check's business.
            if (progress::isNumberKey(key) && !looksLikeWholeNumber(value)) {
                error = "--set " + v + ": " + key + " takes a whole number, not \"" + value + "\"";
                return std::nullopt;
            }
            // Covers number keys and keys of neither kind; a text key may hold digits of any
            // length. The parsed number serves only as a range test: 2147483648, one above INT_MAX
            // for a 32-bit int, is refused. An unlisted key with a value such as "abc" skips this
            // and is kept as text.
            if (!progress::isTextKey(key) && looksLikeWholeNumber(value)) {
                int number = 0;
                auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
                if (ec != std::errc() || p != value.data() + value.size()) {
                    error = "--set " + v + ": " + value + " is out of range for a saved number (" +
                            std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX) + ")";
                    return std::nullopt;
                }
            }
            // Kept as text and in the order given; a key set twice is in the list twice.
            o.sets.emplace_back(key, value);
        } else {
            error = "unknown option \"" + a + "\" (see --help)";
            return std::nullopt;
        }
    }
    // Help comes before the rules between options, so "--help --headless" is no error.
    if (o.help) return o;
    if (o.headless && o.script.empty()) {
        error = "--headless needs --script FILE";
        return std::nullopt;
    }
    // A negative time means --at was not given, because the loop accepts none below 0.
    if (!o.screenshot.empty() && o.at < 0) {
        error = "--screenshot needs --at SECONDS";
        return std::nullopt;
    }
    if (o.screenshot.empty() && o.at >= 0) {
        error = "--at goes with --screenshot";
        return std::nullopt;
    }
    if (o.headless && !o.screenshot.empty()) {
        error = "--headless and --screenshot are two different runs; choose one";
        return std::nullopt;
    }
    // With both runs at once already refused above, a script is left with exactly one of them to
    // belong to; alone, it would have no run.
    if (!o.script.empty() && !o.headless && o.screenshot.empty()) {
        error = "--script goes with --headless or --screenshot";
        return std::nullopt;
    }
    return o;
}

// Null, as getenv() returns for an unset variable, counts as off, and so does any word not listed
// below, such as "0", an empty string or " on" with its blank.
bool environmentFlagOn(const char* value) {
    if (!value) return false;
    std::string word(value);
    // tolower() is undefined for negative values other than EOF, which a plain char can hold for
    // non-ASCII bytes, hence the cast to unsigned char.
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word == "1" || word == "true" || word == "yes" || word == "on";
}

}  // namespace app
