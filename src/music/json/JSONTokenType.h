#pragma once

namespace brimble {

// The token type codes of the music services' JSON reader. 5 is not used.
struct JSONTokenType {
    static constexpr int UNKNOWN = -1;
    static constexpr int COMMA = 0;
    static constexpr int LEFT_BRACE = 1;
    static constexpr int RIGHT_BRACE = 2;
    static constexpr int LEFT_BRACKET = 3;
    static constexpr int RIGHT_BRACKET = 4;
    static constexpr int COLON = 6;
    static constexpr int TRUE = 7;
    static constexpr int FALSE = 8;
    static constexpr int NULL_ = 9;
    static constexpr int STRING = 10;
    static constexpr int NUMBER = 11;
    static constexpr int NAN_ = 12;
};

} // namespace brimble
