#include "runtime/text/LocaleCompare.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include <memory>
#include <string_view>

namespace rt {

namespace {

// One collator for the script thread, made for the locale the process started with. A process
// started without one (the C or POSIX locale) gets the common order of every language rather than
// the POSIX one, which puts every capital before every small letter.
icu::Collator* collator()
{
    static std::unique_ptr<icu::Collator> instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale locale = icu::Locale::getDefault();
        if (std::string_view(locale.getVariant()) == "POSIX")
            locale = icu::Locale::getRoot();
        std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(locale, status));
        if (U_FAILURE(status))
            made.reset();
        return made;
    }();
    return instance.get();
}

int bytewise(std::string_view a, std::string_view b)
{
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace

int localeCompare(std::string_view a, std::string_view b)
{
    icu::Collator* c = collator();
    if (!c)
        return bytewise(a, b);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = c->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
        icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_FAILURE(status))
        return bytewise(a, b);
    return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

} // namespace rt
