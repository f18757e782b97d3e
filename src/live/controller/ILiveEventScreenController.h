#pragma once

namespace brimble {

// The controller of one live screen: it removes every listener it added to its screen in dispose.
class ILiveEventScreenController {
public:
    virtual ~ILiveEventScreenController() = default;
    virtual void dispose() = 0;
};

} // namespace brimble
