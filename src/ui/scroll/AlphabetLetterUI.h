#pragma once

#include <string>

namespace brimble {

// Marks a letter header among a friend selector's own list data.
class AlphabetLetterUI {
public:
    explicit AlphabetLetterUI(std::string letter_)
        : letter(std::move(letter_))
    {
    }

    std::string letter;
};

} // namespace brimble
