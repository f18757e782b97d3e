/*
 * Builds a display name by trying the parts in a fixed order, with missing and empty texts treated
 * alike.
 */
#include "core/display/BrimUtil.h"

#include "runtime/values/Text.h"

namespace brimble {

std::string BrimUtil::getBrimDisplayName(const std::optional<std::string>& firstName,
    const std::optional<std::string>& lastName, const std::optional<std::string>& userName)
{
    std::optional<std::string> first;
    if (firstName && !firstName->empty())
        first = *firstName;
    std::optional<std::string> initial;
    if (lastName && !lastName->empty()) {
        double unit = rt::utf16CharCodeAt(*lastName, 0);
        // A surrogate pair counts as two UTF-16 units, so both are taken; one unit alone would be
        // half a character. The initial keeps its case: "stone" gives "s.".
        int head = (unit >= 0xD800 && unit <= 0xDBFF && rt::utf16Length(*lastName) > 1) ? 2 : 1;
        initial = rt::utf16Substring(*lastName, 0, head) + ".";
    }
    if (first && initial)
        return *first + " " + *initial;
    if (first)
        return *first;
    if (initial)
        return *initial;
    if (userName && !userName->empty())
        return *userName;
    return "?";
}

} // namespace brimble
