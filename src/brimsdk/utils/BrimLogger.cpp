/*
 * Log lines are put together from a level prefix, a title and optional details, then passed to one
 * replaceable sink or, when none is set, to standard error. The overloads of text turn single
 * arguments into the pieces that the header's templates join.
 */
#include "brimsdk/utils/BrimLogger.h"

#include "runtime/values/Error.h"
#include "runtime/values/Number.h"

#include <cstdio>

namespace brim {

namespace {

BrimLogger::Sink& sink()
{
    // Built on first use, so lines logged during static initialization find it ready.
    static BrimLogger::Sink s;
    return s;
}

void write(const std::string& line)
{
    if (sink()) {
        sink()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace

void BrimLogger::log(std::string_view title, std::string_view additionalInfo, int logLevel)
{
    std::string_view prefix;
    switch (logLevel) {
    case INFO:
        prefix = "[Info][BrimSdk] - ";
        break;
    case WARN:
        prefix = "[Warn][BrimSdk] - ";
        break;
    case ERROR:
        prefix = "[Error][BrimSdk] - ";
        break;
    default:
        // Comes back into log with WARN, a known level, so it goes only one call deeper.
        warn("Wrong Log message", title);
        return;
    }
    std::string line;
    // The 3 is the length of " - ".
    line.reserve(prefix.size() + title.size() + 3 + additionalInfo.size());
    line += prefix;
    line += title;
    if (!additionalInfo.empty()) {
        line += " - ";
        line += additionalInfo;
    }
    write(line);
}

BrimLogger::Sink BrimLogger::setSink(Sink s)
{
    Sink previous = std::move(sink());
    sink() = std::move(s);
    return previous;
}

std::string BrimLogger::text(const rt::Value& v)
{
    return v.toString();
}

std::string BrimLogger::text(const std::exception& e)
{
    // Keeps the specific name, as in "TypeError: Error #1010".
    if (auto* error = dynamic_cast<const rt::Error*>(&e))
        return error->name() + ": " + error->message();
    return std::string("Error: ") + e.what();
}

std::string BrimLogger::number(double n)
{
    return rt::numberToString(n);
}

} // namespace brim
