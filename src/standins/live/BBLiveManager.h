#pragma once

// Stand-in of the live tournament mode, kept to the operations the start-up calls.

#include "async/Future.h"

namespace brimble {

class BBLiveManager {
public:
    BBLiveManager() = default;

    // Installs the screen-change and logout listeners; here it only notes that it was asked.
    void init() { ++_inits; }
    // Whether live tournaments are enabled for the player: not until the mode exists.
    FuturePtr<rt::Value> checkEnabled()
    {
        ++_checks;
        return Future<rt::Value>::completed(false);
    }

    int inits() const { return _inits; }
    int checks() const { return _checks; }

private:
    int _inits {0};
    int _checks {0};
};

} // namespace brimble
