/*
 * Formats numbers through an ICU formatter chosen at construction from the requested locale name.
 * ICU may answer an unknown locale with a different one, so the constructor compares languages and
 * turns to US English on a mismatch. Changes to the digit count go straight to that formatter,
 * which formatNumber then uses as it stands.
 */
#include "runtime/text/NumberFormatter.h"

#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace rt {

struct NumberFormatter::Impl {
    std::unique_ptr<icu::NumberFormat> format;
};

NumberFormatter::NumberFormatter(std::string_view requestedLocaleIDName)
    : _requested(requestedLocaleIDName)
    , _impl(std::make_unique<Impl>())
{
    std::string id(requestedLocaleIDName);
    std::replace(id.begin(), id.end(), '-', '_');
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::createCanonical(id.c_str());
    _impl->format.reset(icu::NumberFormat::createInstance(locale, status));
    bool known = U_SUCCESS(status) && _impl->format;
    if (known) {
        // A language the platform has no data for resolves to the process's own locale; the
        // platform's fallback is US English whatever the environment says.
        icu::Locale actual = _impl->format->getLocale(ULOC_ACTUAL_LOCALE, status);
        // Comparing just the language lets "ja-JA" keep Japanese rules despite its region, while a
        // name without a language is refused.
        known = U_SUCCESS(status) && std::string_view(actual.getLanguage()) == locale.getLanguage()
            && *locale.getLanguage() != 0;
    }
    if (!known) {
        status = U_ZERO_ERROR;
        _impl->format.reset(icu::NumberFormat::createInstance(icu::Locale::getUS(), status));
    }
    // Hands the default of two digits to the new formatter.
    setFractionalDigits(_fractionalDigits);
}

NumberFormatter::~NumberFormatter() = default;

void NumberFormatter::setFractionalDigits(int digits)
{
    // Out-of-range counts are pulled in: -1 becomes 0 and 25 becomes 20. Equal minimum and maximum
    // then fix the width, so two digits print 1.5 as "1.50" in US English.
    _fractionalDigits = std::clamp(digits, 0, 20);
    if (_impl->format) {
        _impl->format->setMinimumFractionDigits(_fractionalDigits);
        _impl->format->setMaximumFractionDigits(_fractionalDigits);
        _impl->format->setGroupingUsed(true);
        _impl->format->setRoundingMode(icu::NumberFormat::kRoundHalfEven);
    }
}

std::string NumberFormatter::formatNumber(double value) const
{
    if (std::isnan(value))
        return "NaN";
    // Without any ICU formatter the text has six decimals and no grouping, whatever digit count is
    // set.
    if (!_impl->format)
        return std::to_string(value);
    icu::UnicodeString text;
    _impl->format->format(value, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace rt
