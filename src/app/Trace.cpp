#include "app/Trace.h"

namespace app {

void TraceRecorder::traceEvent(std::uint64_t frame, std::string_view kind, std::string_view detail) {
    std::string line = std::to_string(frame);
    line += ' ';
    line += kind;
    line += ' ';
    // One event, one line: line breaks in a detail are written as \n.
    for (char c : detail) {
        if (c == '\n') line += "\\n";
        else line += c;
    }
    if (out_) *out_ << line << std::endl;
    if (keepLines_) lines_.push_back(std::move(line));
}

}  // namespace app
