/*
 * Sends each log line to up to three places: the console, the tracking logger and a callback. The
 * level helpers all go through log, which masks the texts first and then applies a separate level
 * threshold to the console and to tracking. Raised errors are sent as an error event and then also
 * logged as an error line. The settings are shared by the whole program, and tracking starts with
 * init, while the console and the callback work without it.
 */
#include "core/log/Logger.h"

#include "core/seams/IGame.h"
#include "runtime/json/JSON.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"
#include "runtime/values/Text.h"

#include <cstdio>
#include <utility>

namespace brimble {

namespace {

int s_traceLevel = 0;
int s_trackingLevel = 0;
// Null until init runs; until then lines are not tracked.
std::unique_ptr<BQLogger> s_bqLogger;
// Kept apart from the logger so that a callback set before init is not lost, and one set earlier
// survives another init.
BQLogger::TrackEvent s_trackEvent;
Logger::Mask s_mask;
Logger::Console s_console;

std::string_view prefix(int level)
{
    switch (level) {
    case Logger::LEVEL_INFO:
        return "[Info] - ";
    case Logger::LEVEL_SERVER:
        return "[Server] - ";
    case Logger::LEVEL_DEBUG:
        return "[DEBUG] - ";
    case Logger::LEVEL_WARN:
        return "[Warn] - ";
    case Logger::LEVEL_ERROR:
        return "[Error] - ";
    case Logger::LEVEL_MILESTONE:
        return "[Milestone] - ";
    }
    // A level outside the list gets no prefix, and its line is still printed if it passes the
    // threshold.
    return "";
}

std::string masked(std::string_view text)
{
    return s_mask ? s_mask(text) : std::string(text);
}

void print(const std::string& line)
{
    if (s_console) {
        s_console(line);
        return;
    }
    // The line and its newline go out in one write, and the flush makes the line appear at once
    // instead of waiting in the buffer.
    std::string out = line;
    out += '\n';
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
}

} // namespace

Logger::Receiver Logger::logCallback;

const rt::testing::ResetOnce resetRegistration {"brimble::Logger", &Logger::resetForTesting};

void Logger::init(std::shared_ptr<brim::IDeviceIdProvider> deviceIdProvider,
    std::shared_ptr<brim::IAirCapabilities> airCapabilities, int traceLevel, int trackingLevel)
{
    s_traceLevel = traceLevel;
    s_trackingLevel = trackingLevel;
    // Each init makes a new logger, so the milestone record starts again from its initial "---".
    s_bqLogger = std::make_unique<BQLogger>();
    s_bqLogger->init(std::move(deviceIdProvider), std::move(airCapabilities));
    s_bqLogger->setTrackEvent(s_trackEvent);
}

void Logger::setTrackEvent(BQLogger::TrackEvent trackEvent)
{
    s_trackEvent = std::move(trackEvent);
    // Passes the callback to a logger that already exists; otherwise init connects it later.
    if (s_bqLogger)
        s_bqLogger->setTrackEvent(s_trackEvent);
}

void Logger::setMask(Mask mask)
{
    s_mask = std::move(mask);
}
void Logger::setConsole(Console console)
{
    s_console = std::move(console);
}

// Joins prefix, title and info: "Shop" and "opened" at info level give "[Info] - Shop - opened".
// Empty info leaves out the second dash too.
std::string Logger::formatLine(std::string_view title, std::string_view additionalInfo, int level)
{
    std::string line(prefix(level));
    line += title;
    if (!additionalInfo.empty()) {
        line += " - ";
        line += additionalInfo;
    }
    return line;
}

void Logger::log(std::string_view rawTitle, std::string_view rawInfo, int level)
{
    // Masked once up front, so console, tracking and callback all get the same masked texts.
    std::string title = masked(rawTitle);
    std::string info = masked(rawInfo);
    if (level >= s_traceLevel)
        print(formatLine(title, info, level));
    if (level >= s_trackingLevel && s_bqLogger)
        s_bqLogger->log(title, info, level);
    // No threshold applies here: the callback gets lines of every level.
    if (logCallback) {
        // A copy, so a callback that replaces or clears itself does not destroy the running one.
        Receiver callback = logCallback;
        callback(title, info, level);
    }
}

void Logger::info(std::string_view title, std::string_view additionalInfo)
{
    log(title, additionalInfo, LEVEL_INFO);
}
void Logger::server(std::string_view title, std::string_view additionalInfo)
{
    log(title, additionalInfo, LEVEL_SERVER);
}
void Logger::debug(std::string_view title, std::string_view additionalInfo)
{
    log(title, additionalInfo, LEVEL_DEBUG);
}
void Logger::warn(std::string_view title, std::string_view additionalInfo)
{
    log(title, additionalInfo, LEVEL_WARN);
}
void Logger::milestone(std::string_view title, std::string_view additionalInfo)
{
    log(title, additionalInfo, LEVEL_MILESTONE);
}

// Besides the usual log line, the game gets the error too, if there is one. The texts are masked
// again here because log keeps its masked copies to itself.
void Logger::error(std::string_view title, std::string_view additionalInfo)
{
    log(title, additionalInfo, LEVEL_ERROR);
    if (IGame* game = IGame::instance())
        game->logError(masked(title), masked(additionalInfo));
}

void Logger::raiseError(const ErrorReport& rawErr)
{
    // A copy, since masking changes the texts and the caller's report must stay as it was.
    ErrorReport err = rawErr;
    err.message = masked(err.message);
    err.stackTrace = masked(err.stackTrace);
    // The error event is sent apart from the log line that error produces below, so one raised
    // error can give two events, and this one ignores the tracking level.
    if (s_bqLogger)
        s_bqLogger->error(err);
    // A report left at its defaults gives "0 : Error".
    std::string title = std::to_string(err.errorID) + " : " + err.name;
    std::string info = rt::JSON::stringify(rt::Value::object({
        {"stack", rt::utf16Substring(err.stackTrace, 0, 500)},
        {"message", err.message},
    }));
    error(title, rt::utf16Substring(info, 0, 700));
}

void Logger::raiseError(const std::exception& err, std::string_view stackTrace)
{
    ErrorReport report;
    // Other exceptions have no number or name to read, so they keep the report's defaults, 0 and
    // "Error".
    if (const auto* runtimeError = dynamic_cast<const rt::Error*>(&err)) {
        report.errorID = runtimeError->errorID();
        report.name = runtimeError->name();
    }
    report.message = err.what();
    report.stackTrace = std::string(stackTrace);
    raiseError(report);
}

void Logger::uncaughtError(const std::exception& err, std::shared_ptr<brim::IDeviceIdProvider>,
    std::shared_ptr<brim::IAirCapabilities>, std::string_view stackTrace)
{
    raiseError(err, stackTrace);
}

std::string Logger::lastMilestone()
{
    // Empty before init; after init but before the first milestone it is "---".
    return s_bqLogger ? s_bqLogger->lastMilestone() : std::string();
}

// Puts back the state from before init, callbacks included, so nothing set by one test reaches the
// next; tracking needs init again afterwards.
void Logger::resetForTesting()
{
    s_traceLevel = 0;
    s_trackingLevel = 0;
    s_bqLogger.reset();
    s_trackEvent = nullptr;
    s_mask = nullptr;
    s_console = nullptr;
    logCallback = nullptr;
}

} // namespace brimble
