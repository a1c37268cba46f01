/*
 * Checks which lines DebugLog passes to a listener and which it writes to stderr.
 */
#include "platform/services/DebugLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::DebugLog;

TEST(DebugLog, LinesReachTheListenerAndStderrAsDocumented) {
    DebugLog log;
    std::vector<std::string> seen;
    log.setListener([&](std::string_view line) { seen.emplace_back(line); });

    testing::internal::CaptureStderr();
    log.log("quiet");
    log.warning("disk full");
    log.setEcho(true);
    log.log("super");
    log.setListener({});
    log.log("after");
    const std::string stderrText = testing::internal::GetCapturedStderr();

    EXPECT_EQ(seen, (std::vector<std::string>{"quiet", "warning: disk full", "super"}));
    // "quiet" is absent because echo was still off, while the warning is written regardless and
    // gains a prefix the listener never sees.
    EXPECT_EQ(stderrText, "sidekick: warning: disk full\nsuper\nafter\n");
}
