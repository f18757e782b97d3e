#pragma once

// Stand-in of a header counter, kept to the operations the start-up calls.

#include "ui/popups/header/HeaderCounterManager.h"

namespace brimble {

class GenreCountUIManager : public HeaderCounterManager<GenreCountUIManager> {
public:
    static void setGenreCount(int value) { push(value); }
    static int genreCount() { return value(); }
};

} // namespace brimble
