#pragma once

#include "App.h"

#include <optional>
#include <string>
#include <vector>

namespace devserver {

struct ParsedOptions {
    std::optional<Options> options; // absent: print `message` and exit with `exitCode`
    std::string message;
    int exitCode {0};
};

ParsedOptions parseOptions(const std::vector<std::string>& arguments);

std::string usage();

} // namespace devserver
