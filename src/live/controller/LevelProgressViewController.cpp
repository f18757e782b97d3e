/*
 * Shows one shared record as a level bubble, a reward text and a progress bar, drawing once when
 * the record is set and again at each of its updates.
 */
#include "live/controller/LevelProgressViewController.h"

#include "live/controller/LiveEventViewController.h"
#include "live/display/ILevelProgressView.h"
#include "live/logic/model/LevelRewardData.h"
#include "live/logic/model/MyLiveEventData.h"
#include "runtime/values/Number.h"

namespace brimble {

LevelProgressViewController::LevelProgressViewController(ILevelProgressView* view)
    : _view(view)
{
}

LevelProgressViewController::~LevelProgressViewController() = default;

void LevelProgressViewController::setMyLiveEventData(const std::shared_ptr<MyLiveEventData>& data)
{
    if (data == _myData)
        return;
    // Released before the swap, or the previous record would go on triggering redraws.
    _dataConnection.release();
    _myData = data;
    // Null only detaches: the view keeps what it showed last.
    if (!_myData)
        return;
    _dataConnection.connect(*_myData->updated(), [this] { updateDisplay(); });
    // The signal reports later changes only, so the first drawing is made here.
    updateDisplay();
}

void LevelProgressViewController::updateDisplay()
{
    if (!_view || !_myData)
        return;
    _view->setVisible(true);
    _view->setLevelBubbleText("Lv." + rt::numberToString(_myData->level()));
    // At level 4 this is the reward text for level 5; with no next reward the text is cleared.
    _view->setLevelRewardText(_myData->nextLevelReward()
            ? LiveEventViewController::getLevelRewardText(_myData->level() + 1, _myData->nextLevelReward().get())
            : std::string());
    _view->setProgressBarText(rt::numberToString(_myData->nextLevelXP()) + "XP to next level");
    _view->setProgress(_myData->currentProgress());
}

void LevelProgressViewController::dispose()
{
    // Detaches through the setter; a second call returns at its equality check.
    setMyLiveEventData(nullptr);
}

} // namespace brimble
