/*
 * Mirrors one shared record into a profile view: setData swaps the record and its update
 * connection, and both the swap and later updates end in onDataUpdated, which redraws the strip.
 */
#include "live/controller/EventListProfileViewController.h"

#include "live/controller/LiveEventViewController.h"
#include "live/display/IEventListProfileView.h"
#include "live/logic/model/LevelRewardData.h"
#include "live/logic/model/MyLiveEventData.h"
#include "runtime/values/Number.h"

namespace brimble {

EventListProfileViewController::EventListProfileViewController(IEventListProfileView* view)
    : _profileView(view)
{
    if (_profileView)
        _profileView->setLevelDataVisible(false);
}

EventListProfileViewController::~EventListProfileViewController() = default;

void EventListProfileViewController::setData(const std::shared_ptr<MyLiveEventData>& data)
{
    // Setting the same record again neither reconnects nor redraws, so the list may pass it after
    // each load; changes inside the record arrive through its signal.
    if (data == _data)
        return;
    _dataConnection.release();
    _data = data;
    if (_data)
        _dataConnection.connect(*_data->updated(), [this] { onDataUpdated(); });
    onDataUpdated();
}

void EventListProfileViewController::onDataUpdated()
{
    if (!_profileView)
        return;
    _profileView->setBadges(_data ? _data->badges() : std::vector<std::shared_ptr<LiveEventBadge>> {});
    // A progress of -1 hides the level part, as a missing record does; 0 still shows it.
    if (_data && _data->currentProgress() != -1) {
        _profileView->setLevelDataVisible(true);
        _profileView->setXPToNextLevelText(rt::numberToString(_data->nextLevelXP()) + "XP to next level");
        _profileView->setCurrentProgress(_data->currentProgress());
        _profileView->setLevelText("Lv." + rt::numberToString(_data->level()));
        // The reward belongs to the level being worked towards: at level 4 the text is built for
        // level 5.
        _profileView->setLevelRewardText(_data->nextLevelReward()
                ? LiveEventViewController::getLevelRewardText(_data->level() + 1, _data->nextLevelReward().get())
                : std::string());
    } else {
        _profileView->setLevelDataVisible(false);
    }
}

void EventListProfileViewController::dispose()
{
    setData(nullptr);
}

} // namespace brimble
