#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace devserver {

// What a handler answers. Servers of this kind answer JSON, so that is the default.
struct Reply {
    int status {200};
    std::string contentType {"application/json"};
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;

    static Reply json(const nlohmann::ordered_json& value, int status = 200);
    // {"error": message}
    static Reply error(int status, const std::string& message);
};

// A JSON text that never throws on bad UTF-8 from outside: such bytes become U+FFFD.
std::string dumpJson(const nlohmann::ordered_json& value);

} // namespace devserver
