#pragma once
// The scripted driver: runs the engine at a fixed 60 frames per second of real time with input given by
// commands, and answers questions about the scene. The command-line harness (--headless --script) and
// the tests use the same driver.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/drawing/Canvas.h"
#include "platform/drawing/Math.h"

namespace platform {
class OffscreenFrame;
}  // namespace platform

namespace app {

inline constexpr double kHarnessFramesPerSecond = 60.0;
inline constexpr float kHarnessFrameSeconds = 1.0f / 60.0f;
/// The longest `wait` or `until` a script may ask for, in seconds (its frames still fit a 64-bit count).
inline constexpr double kMaxScriptSeconds = 1e12;

/// Exit codes of a scripted run.
enum HarnessExit : int { kRunOk = 0, kCheckFailed = 1, kScriptError = 2 };

class Harness {
public:
    explicit Harness(platform::Engine& engine);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    platform::Engine& engine() { return engine_; }

    /// The auto-player: called before every frame while it is on, in place of the scripted input.
    void setBot(std::function<void(platform::Engine&)> bot) { bot_ = std::move(bot); }
    bool hasBot() const { return static_cast<bool>(bot_); }
    void setBotOn(bool on) { botOn_ = on; }
    /// The scene a script opens on when it runs a command other than `set`, `scene`, `bot` or `ads` before any
    /// `scene` command (the game's first scene, or the one `--scene` names); empty: none.
    void setFirstScene(std::string name) { firstScene_ = std::move(name); }

    /// One frame of kHarnessFrameSeconds with the current input. Does nothing once the game asked to quit.
    void step();
    void frames(std::int64_t count);
    /// Runs frames for `seconds` of real time (rounded up to whole frames).
    void wait(double seconds);
    /// The whole frames that make up `seconds` (0 to kMaxScriptSeconds) of real time.
    static std::int64_t framesFor(double seconds);

    /// Puts the first touch down, or moves it, at screen pixels (origin bottom-left).
    void touch(platform::Vec2 pixels);
    /// Lifts the first touch (it shows as ended for one frame).
    void release();
    /// The key goes down in the next frame (and up after it).
    void key(platform::Key key);
    /// Clicks the active control on the object with that name; false (with `error`) if there is none.
    bool press(std::string_view objectName, std::string& error);

    /// The text of a WHAT (see the README): `text NAME`, `active NAME`, `fill NAME`, `alpha NAME`,
    /// `pos NAME`, `colour NAME`, `box NAME`, `count TAG`, `timescale`, `zoom`, `scene`, `store KEY`. A NAME may be a
    /// path NAME/STEP/STEP..., each step a child's index or name. nullopt (with `error`) when the words do
    /// not form a WHAT.
    std::optional<std::string> value(const std::vector<std::string>& what, std::string& error);
    std::optional<std::string> value(std::string_view what);
    /// The font `box` measures texts with (empty: the game's default font).
    void setFont(std::string path) { font_ = std::move(path); }
    /// Draws the frame the game shows now, offscreen with the software rasteriser at the engine's screen
    /// size, and returns the box each UI object's drawing (with its children's) covered, by object id,
    /// in screen pixels, origin top-left. nullptr, with `error` set, when the font cannot be opened.
    const std::unordered_map<std::uint64_t, platform::Canvas::DrawnBox>* drawnBoxes(std::string& error);
    /// Objects of the scene as an indented tree: name, [tag], active flag.
    std::string tree();
    /// The living object a NAME or a path NAME/STEP/STEP... leads to (each step a child's index or name), on
    /// the overlay (an advertisement card) first, then in the running scene; nullptr if there is none.
    platform::GameObject* findObject(std::string_view path);

    /// Runs a whole script. Returns 0 when it ran to its end, 1 when an expect, until or press failed, 2 for
    /// a script error, or the game's own exit code when the game ended the run. Messages go to `err` as
    /// "FILE:LINE: message"; print and tree go to `out`.
    int runScript(std::istream& script, const std::string& fileName, std::ostream& out, std::ostream& err);
    /// Runs one script line (the same commands); for tests.
    int runLine(std::string_view line, std::ostream& out, std::ostream& err, const std::string& fileName = "(line)",
                int lineNumber = 1);

    /// The shortest text that reads back to the same single-precision value ("0.2", "0.20000003", "12").
    static std::string formatFloat(float value);
    /// Splits a script line into words; a double-quoted word may hold spaces. False on an unclosed quote.
    /// `quoted`, when given, tells for each word whether it was written in quotes.
    static bool splitWords(std::string_view line, std::vector<std::string>& words, std::vector<bool>* quoted = nullptr);

private:
    // The script's commands: one row each with the words it takes, its help text and what it does; the
    // line parser is driven by it (Harness.cpp).
    struct Command;
    struct Line;
    static const Command* commandNamed(std::string_view name);
    /// findObject within one scene.
    static platform::GameObject* findIn(platform::Scene& scene, std::string_view path);

    platform::Engine& engine_;
    std::function<void(platform::Engine&)> bot_;
    bool botOn_ = false;
    std::string firstScene_;
    bool sceneChosen_ = false;
    bool touchDown_ = false;
    bool touchBegan_ = false;
    bool touchEnding_ = false;
    platform::Vec2 touchAt_;
    std::vector<platform::Key> keysNext_;
    std::string font_;
    std::unique_ptr<platform::OffscreenFrame> frame_;  // made at the first `box`
};

}  // namespace app
