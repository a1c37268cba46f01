#pragma once
// The run's trace: one line per event, "FRAME KIND DETAIL".

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace app {

class TraceRecorder final : public platform::TraceSink {
public:
    /// Writes every line to `out` as it happens (nullptr: keep the lines only in memory).
    explicit TraceRecorder(std::ostream* out = nullptr) : out_(out) {}
    void traceEvent(std::uint64_t frame, std::string_view kind, std::string_view detail) override;

    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

private:
    std::ostream* out_;
    std::vector<std::string> lines_;
};

}  // namespace app
