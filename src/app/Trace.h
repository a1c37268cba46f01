#pragma once
// The run's trace: one line per event, "FRAME KIND DETAIL".

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace app {

class TraceRecorder final : public platform::TraceSink {
public:
    static constexpr bool kKeepNoLines = false;
    /// Writes every line to `out` as it happens, flushed, so that a run killed half way leaves its trace up
    /// to that moment (nullptr: no output). `keepLines` also keeps them in memory (for tests; a long run
    /// should not).
    explicit TraceRecorder(std::ostream* out = nullptr, bool keepLines = true) : out_(out), keepLines_(keepLines) {}
    void traceEvent(std::uint64_t frame, std::string_view kind, std::string_view detail) override;

    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    std::ostream* out_;
    bool keepLines_;
    std::vector<std::string> lines_;
};

}  // namespace app
