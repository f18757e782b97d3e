#include "ui/chat/ChatScreenCommentBox.h"

#include "core/seams/IGame.h"
#include "core/util/DeviceUtil.h"
#include "logic/pvp/PvPStatus.h"
#include "platform/KeyboardManager.h"
#include "platform/MobileAppsUtil.h"
#include "platform/native/AirCapabilities.h"
#include "platform/native/MeasureKeyboard.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageText.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/Loop.h"
#include "runtime/values/Number.h"
#include "runtime/values/Text.h"
#include "ui/MovingNativeText.h"
#include "ui/UIUtils.h"
#include "ui/chat/SmileyBoard.h"
#include "ui/generic/Screen.h"

// The composer's input panels: the soft keyboard of the native field and the smiley board, and a
// tap outside the expanded composer that puts them away.
namespace brimble {

namespace {

// A phone or tablet of the three platforms the game ships on, which have a soft keyboard.
bool onMobile()
{
    return DeviceUtil::isiOS() || DeviceUtil::isAndroid()
        || rt::Capabilities::model().find("Amazon") != std::string::npos;
}

} // namespace

void ChatScreenCommentBox::onKeyboardActivating(const std::shared_ptr<MovingNativeText>& nt)
{
    _skipDeactivate = false;
    // A device without a soft keyboard (the desktop) has nothing to measure: the composer rises
    // over the stage's foot as over a keyboard.
    if (KeyboardManager::instance().hasSavedKeyboardSize() || !onMobile())
        slideUp(nt);
}

void ChatScreenCommentBox::onKeyboardActivate(const std::shared_ptr<MovingNativeText>& nt)
{
    if (!DeviceUtil::isAndroid() || KeyboardManager::instance().hasSavedKeyboardSize())
        return;
    measureKeyboardAfter(nt, 1000);
}

void ChatScreenCommentBox::measureKeyboardAfter(const std::shared_ptr<MovingNativeText>& nt, double ms)
{
    auto weak = weakSelf(this);
    std::weak_ptr<MovingNativeText> weakField = nt;
    _saveKeyboardRectToMemoryTimeOut = rt::Loop::current().setTimeout(
        [weak, weakField] {
            if (auto box = weak.lock()) {
                box->_saveKeyboardRectToMemoryTimeOut.reset();
                box->saveKeyboardRectToMemory(weakField.lock());
            }
        },
        ms);
}

void ChatScreenCommentBox::onKeyboardDeactivate(const std::shared_ptr<MovingNativeText>& nt)
{
    if (_saveKeyboardRectToMemoryTimeOut) {
        rt::Loop::current().clearTimer(*_saveKeyboardRectToMemoryTimeOut);
        _saveKeyboardRectToMemoryTimeOut.reset();
    }
    if (_skipDeactivate) {
        _skipDeactivate = false;
        return;
    }
    slideDown(nt);
}

void ChatScreenCommentBox::checkT9Activation(const std::shared_ptr<MovingNativeText>& nt, bool activated)
{
    KeyboardManager& keyboard = KeyboardManager::instance();
    if (!keyboard.setT9ActivateOrNot(activated))
        return;
    if (keyboard.hasSavedKeyboardSize()) {
        slideUp(nt);
        repositionList(_isExpanded, padding());
        return;
    }
    measureKeyboardAfter(nt, 500);
}

void ChatScreenCommentBox::saveKeyboardRectToMemory(const std::shared_ptr<MovingNativeText>& nt)
{
    MeasureKeyboard::getInstance().setKeyboardAdjustDefault();
    auto weak = weakSelf(this);
    std::weak_ptr<MovingNativeText> weakField = nt;
    UIUtils::delayWithFrames(
        [weak, weakField] {
            KeyboardManager::instance().saveKeyboardRectToMemory();
            MeasureKeyboard::getInstance().setKeyboardAdjustNothing();
            UIUtils::delayWithFrames(
                [weak, weakField] {
                    MeasureKeyboard::getInstance().setKeyboardStateUnchanged();
                    auto box = weak.lock();
                    if (!box)
                        return;
                    if (rt::parseFloat(AirCapabilities::instance().getOSVersion()) > 10) {
                        box->slideUp(weakField.lock());
                    } else {
                        // The keyboard comes back with the size just measured.
                        box->removeKeyboard();
                        box->showKeyboard();
                    }
                },
                1);
        },
        1);
}

void ChatScreenCommentBox::showKeyboard()
{
    auto field = nativeText();
    if (!field)
        return;
    // A keyboard still on its way down goes first, so that it comes back up anew.
    if (_dismissPending) {
        _dismissPending = false;
        if (field->stageText()->hasFocus())
            field->stageText()->dismissKeyboard();
    }
    field->assignFocus();
}

void ChatScreenCommentBox::removeKeyboard()
{
    auto on = stage();
    if (!on)
        return;
    on->setFocus(nullptr);
    // Losing the stage's focus hides the soft keyboard; the system tells the field on a later turn.
    auto field = nativeText();
    if (!field || !field->stageText()->hasFocus() || _dismissPending)
        return;
    _dismissPending = true;
    auto weak = weakSelf(this);
    std::weak_ptr<rt::StageText> text = field->stageText();
    rt::Loop::current().postTask([weak, text] {
        auto box = weak.lock();
        if (!box || !box->_dismissPending)
            return;
        box->_dismissPending = false;
        if (auto t = text.lock(); t && !t->disposed() && t->hasFocus())
            t->dismissKeyboard();
    });
}

void ChatScreenCommentBox::showInputPanel()
{
    if (_isSmileyBoard)
        showSmileyBoard();
    else
        showKeyboard();
}

void ChatScreenCommentBox::removeInputPanel()
{
    removeKeyboard();
    slideDown(nativeText());
}

void ChatScreenCommentBox::onSmileysClicked(rt::Event& event)
{
    event.stopImmediatePropagation();
    if (_smileyBoard) {
        removeSmileyBoard();
        _isSmileyBoard = false;
        showKeyboard();
        return;
    }
    // The keyboard's hiding that follows must not take the composer down (the field's freezing
    // under the board hides it at once).
    if (DeviceUtil::isiOS())
        _skipDeactivate = true;
    removeKeyboard();
    _isSmileyBoard = true;
    showSmileyBoard();
}

void ChatScreenCommentBox::showSmileyBoard()
{
    if (_smileyBoard || !_chatBox)
        return;
    _smileyBoard = SmileyBoard::create();
    addChild(_smileyBoard);
    freezeText();
    // The board keeps its pixel size.
    _smileyBoard->setScaleX(1 / scaleX());
    _smileyBoard->setScaleY(1 / scaleX());
    _smileyBoard->setY(_desiredHeight - _smileyBoard->height());
    _chatBox->setY(_smileyBoard->y() - HEIGHT_WHEN_COLLAPSED);
    if (auto field = nativeText())
        field->render();
    repositionList(_isExpanded, padding());
}

void ChatScreenCommentBox::removeSmileyBoard()
{
    if (!_smileyBoard)
        return;
    UIUtils::removeFromParent(_smileyBoard);
    _smileyBoard = nullptr;
    if (_chatBox)
        _chatBox->setY(_desiredHeight - HEIGHT_WHEN_COLLAPSED);
    if (auto field = nativeText())
        field->render();
    unFreezeText();
    repositionList(_isExpanded, padding());
}

void ChatScreenCommentBox::onSmileyBoardClick()
{
    if (IGame* game = IGame::instance())
        game->logEvent("Natterly Smiley Keyboard Click", rt::Value::null());
    slideDown(nativeText());
    // The opponent's id is one path segment, whatever it holds.
    MobileAppsUtil::launchNatterly(
        "/chat/contact/" + rt::encodeURIComponent(_pvpStatus ? _pvpStatus->getOpponentBrimId().value_or("") : ""));
}

void ChatScreenCommentBox::addFocusOut()
{
    auto on = stage();
    if (!on || _clickOut)
        return;
    _clickOutStage = on;
    auto weak = weakSelf(this);
    _clickOut = on->addEventListener(rt::MouseEvent::CLICK, weak, [weak](rt::Event& event) {
        if (auto box = weak.lock())
            box->onClickOut(event);
    });
}

void ChatScreenCommentBox::removeFocusOut()
{
    if (!_clickOut)
        return;
    if (auto on = _clickOutStage.lock())
        on->removeEventListener(_clickOut);
    _clickOut = {};
    _clickOutStage.reset();
}

void ChatScreenCommentBox::onClickOut(rt::Event& event)
{
    auto* target = dynamic_cast<rt::DisplayObject*>(event.target());
    auto within = [target](const std::shared_ptr<rt::DisplayObject>& part) {
        for (auto* at = target; part && at; at = at->parent().get())
            if (at == part.get())
                return true;
        return false;
    };
    auto* field = dynamic_cast<rt::TextField*>(target);
    auto vip = Screen::part(_chatBox, "vipButton", "only the power-up composer has it");
    if ((field && field->type() == "input") || target == this) {
        showInputPanel();
        event.stopPropagation();
    } else if (vip && target == vip.get()) {
        return; // its own handler acts
    } else if ((_smileyBoard && (target == _smileyBoard.get() || within(_smileyBoard->container())))
        || dynamic_cast<rt::SimpleButton*>(target)) {
        onSmileyBoardClick();
    } else {
        removeInputPanel();
    }
    // The composer has placed itself: the keyboard's hiding that follows is ignored once.
    if (DeviceUtil::isiOS())
        _skipDeactivate = true;
}

} // namespace brimble
