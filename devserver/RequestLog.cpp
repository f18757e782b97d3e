#include "RequestLog.h"

#include "Digest.h"
#include "Reply.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace devserver {

RequestLog::RequestLog(std::filesystem::path file)
    : _file(std::move(file))
{
    open();
    if (_out < 0)
        throw std::runtime_error("cannot open the request log " + _file.string());
}

RequestLog::~RequestLog()
{
    close();
}

void RequestLog::open()
{
    _out = ::open(_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

int64_t RequestLog::append(nlohmann::ordered_json entry)
{
    std::lock_guard lock(_mutex);
    int64_t seq = ++_lastSeq;
    nlohmann::ordered_json line;
    line["seq"] = seq;
    if (entry.is_object() && !entry.contains("seq")) {
        // No name repeats: the members go in at the end, without a search for each.
        auto& members = line.get_ref<nlohmann::ordered_json::object_t&>();
        auto& from = entry.get_ref<nlohmann::ordered_json::object_t&>();
        members.reserve(from.size() + 1);
        for (auto& [key, value] : from)
            members.emplace_back(key, std::move(value));
    } else {
        for (auto& [key, value] : entry.items())
            line[key] = std::move(value);
    }
    // Replacement characters in place of bad UTF-8 keep one odd request from breaking the log.
    std::string text = dumpJson(line);
    text += '\n';
    // Straight to the file with one system call, no stream buffer in between: the entry must be
    // there for a reader before the reply leaves.
    for (size_t written = 0; _out >= 0 && written < text.size();) {
        ssize_t n = ::write(_out, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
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
    if (_out >= 0) {
        ::close(_out);
        open();
    }
    return count;
}

void RequestLog::close()
{
    std::lock_guard lock(_mutex);
    if (_out >= 0) {
        ::close(_out);
        _out = -1;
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
    int millisecond = static_cast<int>(ms % 1000);
    if (millisecond < 0) {
        // Before 1970: the second below, as gmtime_r counts it.
        millisecond += 1000;
        --seconds;
    }
    // Every request is stamped, most of them within the second of the one before: the date and
    // time to the second are formatted once per second and thread.
    thread_local std::time_t cachedSecond = 0;
    thread_local char cached[32] = "";
    thread_local size_t cachedLength = 0;
    if (cachedLength == 0 || seconds != cachedSecond) {
        std::tm utc {};
        gmtime_r(&seconds, &utc);
        cachedLength = std::strftime(cached, sizeof cached, "%Y-%m-%dT%H:%M:%S", &utc);
        cachedSecond = seconds;
    }
    std::string text;
    text.reserve(cachedLength + 5);
    text.append(cached, cachedLength);
    char tail[5] = {'.', static_cast<char>('0' + millisecond / 100), static_cast<char>('0' + millisecond / 10 % 10),
        static_cast<char>('0' + millisecond % 10), 'Z'};
    text.append(tail, sizeof tail);
    return text;
}

} // namespace devserver
