#pragma once

#include "brimsdk/core/BrimModel.h"

#include <string>

namespace brim {

// One tracked event waiting for its batch. Its id is the event name followed by the second it was
// tracked in; its data object is the record the batch sends.
class BrimTrackingEvent : public BrimModel {
    RT_CLASS(BrimTrackingEvent)
public:
    explicit BrimTrackingEvent(std::string identity = "")
        : BrimModel(std::move(identity))
    {
    }
};

} // namespace brim
