/*
 * Holds the one input mode string that the whole application shares.
 */
#include "runtime/display/Multitouch.h"

#include "runtime/values/Error.h"

namespace rt {

namespace {
std::string& mode()
{
    static std::string m = "gesture";
    return m;
}
} // namespace

const std::string& Multitouch::inputMode()
{
    return mode();
}

void Multitouch::setInputMode(std::string_view m)
{
    // Checked before the write, so a rejected mode leaves the old one in force.
    if (m != "gesture" && m != "touchPoint" && m != "none")
        throw ArgumentError("Error #2008: Parameter inputMode must be one of the accepted values.", 2008);
    mode() = std::string(m);
}

} // namespace rt
