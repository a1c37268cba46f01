#pragma once
// A scratch folder for one test in one process, so tests run in parallel never share files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace sidekick_test {

inline std::filesystem::path uniqueTestFolder(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + "-" + std::to_string(::getpid());
    if (info) name += std::string("-") + info->test_suite_name() + "-" + info->name();
    return std::filesystem::temp_directory_path() / name;
}

}  // namespace sidekick_test
