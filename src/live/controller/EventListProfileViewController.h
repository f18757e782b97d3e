#pragma once

#include "ui/generic/Subscriptions.h"

#include <memory>

namespace brimble {

class IEventListProfileView;
class MyLiveEventData;

// Fills the event list's profile strip from the player's live record and redraws it on every
// change of that record.
class EventListProfileViewController {
public:
    explicit EventListProfileViewController(IEventListProfileView* view);
    ~EventListProfileViewController();
    EventListProfileViewController(const EventListProfileViewController&) = delete;
    EventListProfileViewController& operator=(const EventListProfileViewController&) = delete;

    void setData(const std::shared_ptr<MyLiveEventData>& data);
    void dispose();

private:
    void onDataUpdated();

    IEventListProfileView* _profileView {nullptr};
    std::shared_ptr<MyLiveEventData> _data;
    // Declared after the record it listens to, so that it lets go first.
    Subscriptions _dataConnection;
};

} // namespace brimble
