#include "ScriptBook.h"

#include <algorithm>
#include <cctype>

namespace devserver {

namespace {

constexpr int maxDelayMs = 10 * 60 * 1000;

int boundedInt(const nlohmann::json& json, const char* key, int low, int high, int fallback)
{
    auto found = json.find(key);
    if (found == json.end() || found->is_null())
        return fallback;
    if (!found->is_number_integer())
        throw ScriptError(std::string("\"") + key + "\" must be an integer");
    auto value = found->get<int64_t>();
    if (value < low || value > high)
        throw ScriptError(
            std::string("\"") + key + "\" must be between " + std::to_string(low) + " and " + std::to_string(high));
    return static_cast<int>(value);
}

std::string requiredString(const nlohmann::json& json, const char* key)
{
    auto found = json.find(key);
    if (found == json.end() || !found->is_string() || found->get<std::string>().empty())
        throw ScriptError(std::string("\"") + key + "\" must be a non-empty string");
    return found->get<std::string>();
}

bool optionalBool(const nlohmann::json& json, const char* key)
{
    auto found = json.find(key);
    if (found == json.end() || found->is_null())
        return false;
    if (!found->is_boolean())
        throw ScriptError(std::string("\"") + key + "\" must be true or false");
    return found->get<bool>();
}

bool validHeaderName(const std::string& name)
{
    if (name.empty())
        return false;
    for (char c : name) {
        bool token = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
        if (!token)
            return false;
    }
    return true;
}

bool validHeaderValue(const std::string& value)
{
    for (char c : value) {
        if (c == '\r' || c == '\n' || c == '\0')
            return false;
    }
    return true;
}

} // namespace

bool Script::matches(
    const std::string& requestService, const std::string& requestMethod, const std::string& requestPath) const
{
    if (requestService != service)
        return false;
    if (!method.empty() && method != requestMethod)
        return false;
    if (!path.empty() && path.back() == '*')
        return requestPath.compare(0, path.size() - 1, path, 0, path.size() - 1) == 0;
    return requestPath == path;
}

nlohmann::ordered_json Script::toJson() const
{
    nlohmann::ordered_json json;
    json["id"] = id;
    json["service"] = service;
    json["path"] = path;
    if (!method.empty())
        json["method"] = method;
    if (status)
        json["status"] = *status;
    if (!headers.empty()) {
        json["headers"] = nlohmann::ordered_json::object();
        for (const auto& [name, value] : headers)
            json["headers"][name] = value;
    }
    if (!body.empty())
        json["bodyBytes"] = body.size();
    if (delayMs)
        json["delayMs"] = delayMs;
    if (drop)
        json["drop"] = true;
    if (afterHandling)
        json["afterHandling"] = true;
    if (!chunks.empty()) {
        json["chunks"] = chunks;
        json["chunkDelayMs"] = chunkDelayMs;
    }
    if (chunkedEncoding)
        json["chunked"] = true;
    json["times"] = times;
    return json;
}

Script scriptFromJson(const nlohmann::json& json)
{
    if (!json.is_object())
        throw ScriptError("a script must be a JSON object");
    static const std::vector<std::string> known {"service", "path", "method", "status", "headers", "body", "bodyBase64",
        "delayMs", "drop", "afterHandling", "chunks", "chunkDelayMs", "chunked", "times"};
    for (const auto& [key, value] : json.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end())
            throw ScriptError("unknown script member \"" + key + "\"");
    }
    Script script;
    script.service = requiredString(json, "service");
    script.path = requiredString(json, "path");
    if (script.path.front() != '/' && script.path != "*")
        throw ScriptError("\"path\" must start with \"/\"");
    if (json.contains("method") && !json["method"].is_null()) {
        script.method = requiredString(json, "method");
        for (char& c : script.method)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (json.contains("status") && !json["status"].is_null())
        script.status = boundedInt(json, "status", 100, 599, 200);
    if (auto headers = json.find("headers"); headers != json.end() && !headers->is_null()) {
        if (!headers->is_object())
            throw ScriptError("\"headers\" must be an object of texts");
        for (const auto& [name, value] : headers->items()) {
            if (!value.is_string() || !validHeaderName(name) || !validHeaderValue(value.get<std::string>()))
                throw ScriptError("bad header \"" + name + "\"");
            script.headers.emplace_back(name, value.get<std::string>());
        }
    }
    bool hasBody = json.contains("body") && !json["body"].is_null();
    bool hasBase64 = json.contains("bodyBase64") && !json["bodyBase64"].is_null();
    if (hasBody && hasBase64)
        throw ScriptError("give \"body\" or \"bodyBase64\", not both");
    if (hasBody) {
        if (!json["body"].is_string())
            throw ScriptError("\"body\" must be a text");
        script.body = json["body"].get<std::string>();
    } else if (hasBase64) {
        auto bytes
            = json["bodyBase64"].is_string() ? decodeBase64(json["bodyBase64"].get<std::string>()) : std::nullopt;
        if (!bytes)
            throw ScriptError("\"bodyBase64\" must be base64 text");
        script.body = std::move(*bytes);
    }
    if ((hasBody || hasBase64) && !script.status)
        script.status = 200;
    script.delayMs = boundedInt(json, "delayMs", 0, maxDelayMs, 0);
    script.drop = optionalBool(json, "drop");
    script.afterHandling = optionalBool(json, "afterHandling");
    if (script.afterHandling && script.status)
        throw ScriptError("\"afterHandling\" holds the service's own reply: give no \"status\" or body with it");
    if (auto chunks = json.find("chunks"); chunks != json.end() && !chunks->is_null()) {
        if (!chunks->is_array())
            throw ScriptError("\"chunks\" must be an array of byte counts");
        for (const auto& size : *chunks) {
            if (!size.is_number_integer() || size.get<int64_t>() < 1 || size.get<int64_t>() > (1 << 30))
                throw ScriptError("\"chunks\" must hold positive byte counts");
            script.chunks.push_back(size.get<size_t>());
        }
    }
    script.chunkDelayMs = boundedInt(json, "chunkDelayMs", 0, maxDelayMs, 0);
    script.chunkedEncoding = optionalBool(json, "chunked");
    script.times = boundedInt(json, "times", 0, 1000000, 1);
    return script;
}

int64_t ScriptBook::add(Script script)
{
    std::lock_guard lock(_mutex);
    script.id = ++_lastId;
    _scripts.push_back(std::move(script));
    return _lastId;
}

std::optional<Script> ScriptBook::take(const std::string& service, const std::string& method, const std::string& path)
{
    std::lock_guard lock(_mutex);
    for (auto it = _scripts.begin(); it != _scripts.end(); ++it) {
        if (!it->matches(service, method, path))
            continue;
        Script used = *it;
        if (it->times > 0 && --it->times == 0)
            _scripts.erase(it);
        return used;
    }
    return std::nullopt;
}

size_t ScriptBook::clear(const std::string& service, const std::string& path)
{
    std::lock_guard lock(_mutex);
    size_t before = _scripts.size();
    std::erase_if(_scripts, [&](const Script& script) {
        return (service.empty() || script.service == service) && (path.empty() || script.path == path);
    });
    return before - _scripts.size();
}

nlohmann::ordered_json ScriptBook::list() const
{
    std::lock_guard lock(_mutex);
    auto result = nlohmann::ordered_json::array();
    for (const auto& script : _scripts)
        result.push_back(script.toJson());
    return result;
}

std::optional<std::string> decodeBase64(std::string_view text)
{
    auto digit = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+' || c == '-')
            return 62;
        if (c == '/' || c == '_')
            return 63;
        return -1;
    };
    while (!text.empty() && text.back() == '=')
        text.remove_suffix(1);
    if (text.size() % 4 == 1)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() * 3 / 4);
    unsigned int buffer = 0;
    int bits = 0;
    for (char c : text) {
        int value = digit(c);
        if (value < 0)
            return std::nullopt;
        buffer = (buffer << 6) | static_cast<unsigned int>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return bytes;
}

} // namespace devserver
