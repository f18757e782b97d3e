#pragma once

// Stand-in of a header counter, kept to the operations the start-up calls.

#include "ui/popups/header/HeaderCounterManager.h"

namespace brimble {

class CashAmountUIManager : public HeaderCounterManager<CashAmountUIManager> {
public:
    static void setCashAmount(int value) { push(value); }
    static int cashAmount() { return value(); }
};

} // namespace brimble
