#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace rt {

// The language the game's texts are written in (a code such as "ja" or "pt"; empty: the system's).
// The font library takes it to choose among fonts that all hold a text's characters: a Japanese
// text wants the Japanese forms of the characters Chinese and Korean fonts also hold. Script
// thread only.
class TextLanguage {
public:
    static const std::string& current() { return state().code; }
    // Counts the changes, so that a reader sees a new language without comparing strings.
    static std::uint64_t generation() { return state().generation; }
    static void set(std::string code)
    {
        if (code == state().code)
            return;
        state().code = std::move(code);
        ++state().generation;
    }

private:
    struct State {
        std::string code;
        std::uint64_t generation {0};
    };
    static State& state()
    {
        static State s;
        return s;
    }
};

} // namespace rt
