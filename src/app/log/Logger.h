#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace brimble {

// The game's one logger. A line has a level; it is printed when its level reaches the print
// threshold, handed to the remote sender when it reaches the tracking threshold, and given to the
// log callback when one is set.
class Logger {
public:
    Logger() = delete;

    static constexpr int LEVEL_INFO = 0;
    static constexpr int LEVEL_SERVER = 1;
    static constexpr int LEVEL_DEBUG = 2;
    static constexpr int LEVEL_WARN = 3;
    static constexpr int LEVEL_ERROR = 4;
    static constexpr int LEVEL_MILESTONE = 5;

    using Receiver = std::function<void(const std::string& title, const std::string& additionalInfo, int level)>;

    // Extra receiver of every line; none by default.
    static Receiver logCallback;

    // Stores the thresholds and the remote sender (the platform's tracking of "log" events, plugged
    // in where the tracking service is built; without one nothing is sent).
    static void init(int traceLevel, int trackingLevel, Receiver remoteSender = nullptr);
    // Where Logger::error lines are forwarded besides the log (the game's error reporting, set
    // by the game once it exists).
    static void setErrorForwarder(std::function<void(const std::string& title, const std::string& info)> forwarder);

    static void info(std::string_view title, std::string_view additionalInfo = {});
    static void server(std::string_view title, std::string_view additionalInfo = {});
    static void debug(std::string_view title, std::string_view additionalInfo = {});
    static void warn(std::string_view title, std::string_view additionalInfo = {});
    static void error(std::string_view title, std::string_view additionalInfo = {});
    static void milestone(std::string_view title, std::string_view additionalInfo = {});

    // "[Info] - title - additionalInfo"; the " - additionalInfo" part only when it is not empty.
    static std::string formatLine(std::string_view title, std::string_view additionalInfo, int level);

    // Back to the state before init: thresholds 0, no sender, no callback, no forwarder.
    static void resetForTesting();

private:
    static void log(std::string_view title, std::string_view additionalInfo, int level);
};

} // namespace brimble
