/*
 * Decides in one pass over the pattern whether it admits a unit; nothing is cached between calls.
 */
#include "runtime/text/TextRestrict.h"

namespace rt {

// The last entry that covers the unit wins, so the scan never stops early: "A-Z^Q" first admits Q,
// then refuses it.
bool restrictAdmits(std::u16string_view r, char16_t u)
{
    if (r.empty())
        return false;
    bool result = r[0] == u'^';
    bool include = true;
    for (std::size_t i = 0; i < r.size(); ++i) {
        char16_t c = r[i];
        if (c == u'^') {
            include = !include;
            continue;
        }
        if (c == u'\\' && i + 1 < r.size())
            c = r[++i];
        char16_t hi = c;
        // A "-" counts as a range only with a unit on both sides; as the pattern's last unit it
        // stands for itself.
        if (i + 2 < r.size() && r[i + 1] == u'-') {
            hi = r[i + 2];
            i += 2;
            if (hi == u'\\' && i + 1 < r.size())
                hi = r[++i];
        }
        if (u >= c && u <= hi)
            result = include;
    }
    return result;
}

} // namespace rt
