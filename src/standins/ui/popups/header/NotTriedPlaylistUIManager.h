#pragma once

// Stand-in of a header counter, kept to the operations the start-up calls.

#include "ui/popups/header/HeaderCounterManager.h"

namespace brimble {

class NotTriedPlaylistUIManager : public HeaderCounterManager<NotTriedPlaylistUIManager> {
public:
    static void setNotTriedCount(int value) { push(value); }
    static int notTriedCount() { return value(); }
};

} // namespace brimble
