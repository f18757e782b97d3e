#pragma once

// A recording screen manager whose message boxes answer with futures the test settles: each box's
// title is recorded, and the last box's future is at hand.

#include "async/TriggerFuture.h"
#include "testing/RecordingScreenManager.h"

#include <memory>
#include <string>
#include <vector>

namespace brimble::testing {

class PopupScreens : public RecordingScreenManager {
public:
    FuturePtr showOneButtonPopupWithFuture(
        const std::string& title, const std::string&, const std::string&, bool, bool) override
    {
        return open(title);
    }
    FuturePtr showTwoButtonPopupWithFuture(const std::string& title, const std::string&,
        const std::optional<std::string>&, const std::optional<std::string>&, bool, TextProcessFunction) override
    {
        return open(title);
    }
    // Whether the home screen is the one shown.
    bool isPlayScreen() override { return home; }
    FuturePtr open(const std::string& title)
    {
        titles.push_back(title);
        last = TriggerFuture<rt::Value>::create();
        return last;
    }
    bool home {true};
    std::vector<std::string> titles;
    std::shared_ptr<TriggerFuture<rt::Value>> last;
};

} // namespace brimble::testing
