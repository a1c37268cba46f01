#pragma once
// The debug log: the game's own log lines, and the engine's warnings.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

class DebugLog {
public:
    using Listener = std::function<void(std::string_view line)>;

    /// A line of the game's debug log. Passed to the listener; echoed to stderr when echo is on.
    void log(std::string_view line);
    /// An engine warning: always written to stderr as "sidekick: warning: LINE", and passed to the listener
    /// as "warning: LINE".
    void warning(std::string_view line);

    /// Receives every line (the harness writes them to its trace). One listener; an empty one removes it.
    void setListener(Listener listener) { listener_ = std::move(listener); }
    void setEcho(bool echo) { echo_ = echo; }

private:
    Listener listener_;
    bool echo_ = false;
};

}  // namespace platform
