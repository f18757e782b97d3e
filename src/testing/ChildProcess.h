#pragma once

#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <vector>

extern char** environ;

namespace brimble::testing {

// Starts this test program again as a child process that runs the tests `gtestFilter` names,
// with `extraEnvironment` ("NAME=value") ahead of this process's own. The child's pid, or -1
// when it could not be started. A test that acts only as such a child reads its variables and
// skips itself without them.
inline pid_t spawnThisProgram(const std::string& gtestFilter, const std::vector<std::string>& extraEnvironment)
{
    std::vector<std::string> environment = extraEnvironment;
    for (char** e = environ; *e; ++e)
        environment.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=" + gtestFilter;
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    return ::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()) == 0 ? child : -1;
}

} // namespace brimble::testing
