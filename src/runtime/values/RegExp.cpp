#include "runtime/values/RegExp.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace rt {

namespace {

// Enough for every pattern the game writes on texts of a few thousand characters; a runaway
// backtracking pattern stops here instead of hanging the script thread.
constexpr std::uint32_t MATCH_LIMIT = 200000;
constexpr std::uint32_t DEPTH_LIMIT = 10000;

} // namespace

struct RegExp::Code {
    pcre2_code* code {nullptr};
    pcre2_match_context* context {nullptr};
    ~Code()
    {
        pcre2_match_context_free(context);
        pcre2_code_free(code);
    }
};

RegExp::RegExp(std::string_view source, std::string_view flags)
    : _source(source)
{
    // The original's "$" matches only at the very end, and a back-reference to a group that took
    // no part matches the empty text.
    std::uint32_t options = PCRE2_UTF | PCRE2_ALT_BSUX | PCRE2_DOLLAR_ENDONLY | PCRE2_MATCH_UNSET_BACKREF;
    for (char flag : flags) {
        if (flag == 'i')
            options |= PCRE2_CASELESS;
        else if (flag == 'm')
            options = (options | PCRE2_MULTILINE) & ~PCRE2_DOLLAR_ENDONLY;
        else if (flag == 's')
            options |= PCRE2_DOTALL;
    }
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code
        = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(), options, &error, &offset, nullptr);
    if (!code)
        return;
    _code = std::make_unique<Code>();
    _code->code = code;
    _code->context = pcre2_match_context_create(nullptr);
    if (_code->context) {
        pcre2_set_match_limit(_code->context, MATCH_LIMIT);
        pcre2_set_depth_limit(_code->context, DEPTH_LIMIT);
    }
}

RegExp::~RegExp() = default;

std::optional<RegExp::Match> RegExp::exec(std::string_view text) const
{
    if (!_code)
        return std::nullopt;
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(_code->code, nullptr);
    if (!data)
        return std::nullopt;
    // Any failure (no match, a limit reached, text that is no UTF-8) counts as no match.
    const int rc
        = pcre2_match(_code->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, data, _code->context);
    std::optional<Match> match;
    if (rc > 0) {
        std::uint32_t groups = 0;
        pcre2_pattern_info(_code->code, PCRE2_INFO_CAPTURECOUNT, &groups);
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
        match.emplace();
        for (std::uint32_t i = 0; i <= groups; ++i) {
            if (static_cast<int>(i) < rc && ovector[2 * i] != PCRE2_UNSET)
                match->emplace_back(std::string(text.substr(ovector[2 * i], ovector[2 * i + 1] - ovector[2 * i])));
            else
                match->emplace_back(std::nullopt);
        }
    }
    pcre2_match_data_free(data);
    return match;
}

bool RegExp::test(std::string_view text) const
{
    return exec(text).has_value();
}

std::string RegExp::escape(std::string_view text)
{
    static constexpr std::string_view SYNTAX = "\\^$.|?*+()[]{}/-";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (SYNTAX.find(c) != std::string_view::npos)
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace rt
