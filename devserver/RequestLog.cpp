#include "RequestLog.h"

#include "Digest.h"

#include <array>
#include <cctype>
#include <chrono>
#include <ctime>
#include <stdexcept>

namespace devserver {

RequestLog::RequestLog(std::filesystem::path file)
    : _file(std::move(file))
{
    _out = std::fopen(_file.c_str(), "we");
    if (!_out)
        throw std::runtime_error("cannot open the request log " + _file.string());
}

RequestLog::~RequestLog()
{
    close();
}

int64_t RequestLog::append(nlohmann::ordered_json entry)
{
    std::lock_guard lock(_mutex);
    int64_t seq = ++_lastSeq;
    nlohmann::ordered_json line;
    line["seq"] = seq;
    for (auto& [key, value] : entry.items())
        line[key] = std::move(value);
    // Replacement characters in place of bad UTF-8 keep one odd request from breaking the log.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (_out) {
        std::fputs(text.c_str(), _out);
        std::fputc('\n', _out);
        std::fflush(_out);
    }
    _entries.push_back(std::move(line));
    return seq;
}

std::vector<nlohmann::ordered_json> RequestLog::entries(
    int64_t since, const std::string& service, const std::string& path) const
{
    std::lock_guard lock(_mutex);
    std::vector<nlohmann::ordered_json> result;
    for (const auto& entry : _entries) {
        if (entry["seq"].get<int64_t>() <= since)
            continue;
        if (!service.empty() && entry.value("service", "") != service)
            continue;
        if (!path.empty() && entry.value("path", "") != path)
            continue;
        result.push_back(entry);
    }
    return result;
}

int64_t RequestLog::lastSeq() const
{
    std::lock_guard lock(_mutex);
    return _lastSeq;
}

size_t RequestLog::clear()
{
    std::lock_guard lock(_mutex);
    size_t count = _entries.size();
    _entries.clear();
    if (_out) {
        std::fclose(_out);
        _out = std::fopen(_file.c_str(), "we");
    }
    return count;
}

void RequestLog::close()
{
    std::lock_guard lock(_mutex);
    if (_out) {
        std::fflush(_out);
        std::fclose(_out);
        _out = nullptr;
    }
}

bool isSecretFieldName(std::string_view name)
{
    std::string lower(name);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static constexpr std::array<std::string_view, 5> parts {"token", "password", "passwd", "secret", "hash"};
    for (std::string_view part : parts) {
        if (lower.find(part) != std::string::npos)
            return true;
    }
    // The install-attribution service's developer key.
    return lower == "pw" || lower == "pwd" || lower == "pass" || lower == "devkey";
}

std::string secretFingerprint(std::string_view value)
{
    return "masked:" + sha256Hex(value).substr(0, 12);
}

nlohmann::ordered_json maskSecretFields(nlohmann::ordered_json fields)
{
    for (auto& [name, value] : fields.items()) {
        if (!isSecretFieldName(name))
            continue;
        if (value.is_string()) {
            value = secretFingerprint(value.get<std::string>());
        } else if (value.is_array()) {
            for (auto& item : value) {
                if (item.is_string())
                    item = secretFingerprint(item.get<std::string>());
            }
        }
    }
    return fields;
}

std::string isoTimeNow()
{
    auto now = std::chrono::system_clock::now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc {};
    gmtime_r(&seconds, &utc);
    char text[40];
    size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(ms % 1000));
    return text;
}

} // namespace devserver
