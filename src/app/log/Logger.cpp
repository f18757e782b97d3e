/*
 * Builds log lines and passes each one to as many as three places: standard output, a remote
 * sender and a callback. The level methods all go through log(), which compares the level with two
 * separate thresholds; error() then also calls a forwarder. Thresholds and receivers are statics
 * shared by the whole program.
 */
#include "app/log/Logger.h"

#include <cstdio>
#include <utility>

namespace brimble {

namespace {

// Before init both thresholds are 0, so lines of every named level are printed, while nothing is
// sent because there is no sender yet.
int s_traceLevel = 0;
int s_trackingLevel = 0;
Logger::Receiver s_remoteSender;
std::function<void(const std::string&, const std::string&)> s_errorForwarder;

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
    // A level outside the named ones gets no prefix, and its line starts with the title.
    return "";
}

} // namespace

Logger::Receiver Logger::logCallback;

// Each call replaces all three settings, so leaving out the sender removes an earlier one. The
// callback and the error forwarder are not touched.
void Logger::init(int traceLevel, int trackingLevel, Receiver remoteSender)
{
    s_traceLevel = traceLevel;
    s_trackingLevel = trackingLevel;
    s_remoteSender = std::move(remoteSender);
}

void Logger::setErrorForwarder(std::function<void(const std::string&, const std::string&)> forwarder)
{
    s_errorForwarder = std::move(forwarder);
}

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

void Logger::log(std::string_view title, std::string_view additionalInfo, int level)
{
    if (level >= s_traceLevel) {
        std::string line = formatLine(title, additionalInfo, level);
        line += '\n';
        std::fputs(line.c_str(), stdout);
        // Flushed line by line, so the last lines are already out if the program dies right after.
        std::fflush(stdout);
    }
    std::string t(title);
    std::string info(additionalInfo);
    if (level >= s_trackingLevel && s_remoteSender)
        s_remoteSender(t, info, level);
    if (logCallback)
        logCallback(t, info, level);
}

void Logger::info(std::string_view title, std::string_view additionalInfo) { log(title, additionalInfo, LEVEL_INFO); }
void Logger::server(std::string_view title, std::string_view additionalInfo)
{
    log(title, additionalInfo, LEVEL_SERVER);
}
void Logger::debug(std::string_view title, std::string_view additionalInfo)
{
    log(title, additionalInfo, LEVEL_DEBUG);
}
void Logger::warn(std::string_view title, std::string_view additionalInfo) { log(title, additionalInfo, LEVEL_WARN); }
void Logger::milestone(std::string_view title, std::string_view additionalInfo)
{
    log(title, additionalInfo, LEVEL_MILESTONE);
}

void Logger::error(std::string_view title, std::string_view additionalInfo)
{
    log(title, additionalInfo, LEVEL_ERROR);
    // Forwarding ignores both thresholds: an error too low to be printed or sent still arrives
    // here.
    if (s_errorForwarder)
        s_errorForwarder(std::string(title), std::string(additionalInfo));
}

void Logger::resetForTesting()
{
    s_traceLevel = 0;
    s_trackingLevel = 0;
    s_remoteSender = nullptr;
    s_errorForwarder = nullptr;
    logCallback = nullptr;
}

} // namespace brimble
