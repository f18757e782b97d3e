#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace rt {

// The platform's locale number formatting. A locale name is "language-REGION" ("de-DE"); a name
// whose region the platform does not know still formats by its language, and an unknown
// language falls back to the platform's root rules.
class NumberFormatter {
public:
    explicit NumberFormatter(std::string_view requestedLocaleIDName);
    ~NumberFormatter();
    NumberFormatter(const NumberFormatter&) = delete;
    NumberFormatter& operator=(const NumberFormatter&) = delete;

    const std::string& requestedLocaleIDName() const { return _requested; }
    int fractionalDigits() const { return _fractionalDigits; }
    void setFractionalDigits(int digits);
    // The number with grouping and the locale's separators, rounded half-even to the fractional
    // digits; "NaN" for NaN and the locale's infinity sign for ±Infinity.
    std::string formatNumber(double value) const;

private:
    struct Impl;
    std::string _requested;
    int _fractionalDigits {2};
    std::unique_ptr<Impl> _impl;
};

} // namespace rt
