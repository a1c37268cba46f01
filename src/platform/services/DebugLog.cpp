#include "platform/services/DebugLog.h"

#include <cstdio>
#include <string>

namespace platform {

namespace {

// One write per line, so lines from the game and the engine never interleave mid-line.
void writeLine(std::string_view prefix, std::string_view line) {
    std::string text;
    text.reserve(prefix.size() + line.size() + 1);
    text.append(prefix).append(line).push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

void DebugLog::log(std::string_view line) {
    if (echo_) writeLine({}, line);
    if (listener_) listener_(line);
}

void DebugLog::warning(std::string_view line) {
    writeLine("sidekick: warning: ", line);
    if (listener_) {
        std::string tagged = "warning: ";
        tagged.append(line);
        listener_(tagged);
    }
}

}  // namespace platform
