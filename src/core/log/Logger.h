#pragma once

#include "core/log/BQLogger.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace brimble {

// The game's one logger. A line has a level; it is printed when its level reaches the print
// threshold, sent as a remote "log" event when it reaches the tracking threshold, and given to the
// log callback when one is set. Every text passes the line mask first, so secrets that reach a
// log call never leave it in clear.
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
    // Rewrites a text so that tokens and passwords in it are hidden.
    using Mask = std::function<std::string(std::string_view text)>;
    // Writes one printed line (without its end of line).
    using Console = std::function<void(const std::string& line)>;

    // Extra receiver of every line; none by default.
    static Receiver logCallback;

    // Stores the thresholds and makes the remote sender. Before it runs both thresholds are 0 and
    // nothing is sent.
    static void init(std::shared_ptr<brim::IDeviceIdProvider> deviceIdProvider,
        std::shared_ptr<brim::IAirCapabilities> airCapabilities, int traceLevel, int trackingLevel);
    // The platform tracking service's event sender, connected where that service is built.
    static void setTrackEvent(BQLogger::TrackEvent trackEvent);
    // The masking of secrets applied to every title, additional info and error text; none by default.
    static void setMask(Mask mask);
    // Where printed lines go; standard output by default.
    static void setConsole(Console console);

    static void info(std::string_view title, std::string_view additionalInfo = {});
    static void server(std::string_view title, std::string_view additionalInfo = {});
    static void debug(std::string_view title, std::string_view additionalInfo = {});
    static void warn(std::string_view title, std::string_view additionalInfo = {});
    // Also forwarded to the running game's error reporting, when a game exists.
    static void error(std::string_view title, std::string_view additionalInfo = {});
    static void milestone(std::string_view title, std::string_view additionalInfo = {});

    // Sends the remote "error" event and logs an error line titled "<number> : <name>" whose info is
    // the JSON of the stack excerpt and the message.
    static void raiseError(const ErrorReport& err);
    // Runtime errors (rt::Error) report their number and name; other exceptions report 0 and "Error".
    static void raiseError(const std::exception& err, std::string_view stackTrace = {});
    // The root's handler of uncaught errors; the extra services are not needed and ignored.
    static void uncaughtError(const std::exception& err, std::shared_ptr<brim::IDeviceIdProvider> = nullptr,
        std::shared_ptr<brim::IAirCapabilities> = nullptr, std::string_view stackTrace = {});

    // "[Info] - title - additionalInfo"; the " - additionalInfo" part only when it is not empty.
    static std::string formatLine(std::string_view title, std::string_view additionalInfo, int level);

    // The remote sender's last milestone, "---" before any; "" before init.
    static std::string lastMilestone();

    // Back to the state before init: thresholds 0, no sender, no callback, no mask, standard output.
    static void resetForTesting();

private:
    static void log(std::string_view title, std::string_view additionalInfo, int level);
};

} // namespace brimble
