#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// A regular expression with the original's syntax (character classes, \d, {n}, groups, (?:),
// alternation, anchors, back-references; flags "i", "m", "s"). Matching is bounded: server and
// feed texts are of any length, so a pattern that would backtrack without end simply finds no
// match. A pattern that does not compile matches nothing.
class RegExp {
public:
    explicit RegExp(std::string_view source, std::string_view flags = "");
    ~RegExp();
    RegExp(const RegExp&) = delete;
    RegExp& operator=(const RegExp&) = delete;

    // The groups of the first match: [0] the whole match, then each group (none when it took no
    // part in the match). None when nothing matches.
    using Match = std::vector<std::optional<std::string>>;

    bool test(std::string_view text) const;
    std::optional<Match> exec(std::string_view text) const;

    bool valid() const { return _code != nullptr; }
    const std::string& source() const { return _source; }

    // The text as a pattern that matches exactly that text.
    static std::string escape(std::string_view text);

private:
    struct Code;
    std::string _source;
    std::unique_ptr<Code> _code;
};

} // namespace rt
