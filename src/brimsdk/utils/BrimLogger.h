#pragma once

#include "runtime/values/Value.h"

#include <concepts>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace brim {

// The platform library's own log lines: "[Info][BrimSdk] - title - details", written to the
// runtime's debug output (standard error), never to the game's logger or the server.
class BrimLogger {
public:
    BrimLogger() = delete;

    static constexpr int INFO = 0;
    static constexpr int WARN = 1;
    static constexpr int ERROR = 2;

    // Further arguments are joined with " - " into the additional info: texts as they are, numbers
    // as number text, dynamic values by String(x), errors by their name and message.
    template<typename... Rest> static void info(std::string_view title, const Rest&... rest)
    {
        log(title, details(rest...), INFO);
    }
    template<typename... Rest> static void warn(std::string_view title, const Rest&... rest)
    {
        log(title, details(rest...), WARN);
    }
    template<typename... Rest> static void error(std::string_view title, const Rest&... rest)
    {
        log(title, details(rest...), ERROR);
    }

    // Writes prefix + title, and " - " + additionalInfo when that is not empty. Another level
    // writes nothing itself and warns "Wrong Log message" with the title as detail.
    static void log(std::string_view title, std::string_view additionalInfo, int logLevel);

    // Where the lines go (standard error by default); returns the previous sink. Tests capture
    // lines through it.
    using Sink = std::function<void(const std::string& line)>;
    static Sink setSink(Sink sink);

    static std::string text(std::string_view s) { return std::string(s); }
    static std::string text(const char* s) { return s ? std::string(s) : std::string("null"); }
    static std::string text(const std::string& s) { return s; }
    static std::string text(const rt::Value& v);
    static std::string text(const std::exception& e);
    static std::string text(bool b) { return b ? "true" : "false"; }
    template<typename N>
    requires(std::is_arithmetic_v<N> && !std::is_same_v<N, bool>) static std::string text(N n)
    {
        return number(static_cast<double>(n));
    }

private:
    static std::string number(double n);
    // One text goes on as it stands: a line that logs a whole reply is not copied to be joined.
    static std::string_view details(const std::string& s) { return s; }
    static std::string_view details(std::string_view s) { return s; }
    template<typename... Rest> static std::string details(const Rest&... rest) { return join(rest...); }
    static std::string join() { return {}; }
    template<typename First, typename... Rest> static std::string join(const First& first, const Rest&... rest)
    {
        std::string out = text(first);
        ((out += " - ", out += text(rest)), ...);
        return out;
    }
};

} // namespace brim
