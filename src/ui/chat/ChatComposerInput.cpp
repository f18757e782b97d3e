/*
 * Keeps the composer's native text field, the soft keyboard and the smiley board in step. attach
 * lays the field over the symbol's text and wires its events; those events, the smiley toggle and
 * the stage's clicks then reach the owner through the hooks that raise, lower or place the
 * composer. Two flags carry state from one event to a later one: _skipDeactivate drops one
 * keyboard hiding, and _dismissPending marks a dismissal that has been posted but not yet run.
 * onLeave saves the text that the next attach puts back.
 */
#include "ui/chat/ChatComposerInput.h"

#include "core/seams/IGame.h"
#include "core/translations/TranslationManager.h"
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

namespace brimble {

bool ChatComposerInput::onMobile()
{
    return DeviceUtil::isiOS() || DeviceUtil::isAndroid()
        || rt::Capabilities::model().find("Amazon") != std::string::npos;
}

std::shared_ptr<ChatComposerInput> ChatComposerInput::create(
    std::shared_ptr<PvPStatus> pvpStatus, double height, Hooks hooks)
{
    return std::shared_ptr<ChatComposerInput>(new ChatComposerInput(std::move(pvpStatus), height, std::move(hooks)));
}

ChatComposerInput::ChatComposerInput(std::shared_ptr<PvPStatus> pvpStatus, double height, Hooks hooks)
    : _pvpStatus(std::move(pvpStatus))
    , _desiredHeight(height)
    , _hooks(std::move(hooks))
{
}

ChatComposerInput::~ChatComposerInput()
{
    dispose();
}

std::shared_ptr<MovingNativeText> ChatComposerInput::nativeText()
{
    // The field is looked up by its fixed id on each use and not kept as a member, so callers have
    // to allow for null.
    return MovingNativeText::getById(FIELD_ID);
}

void ChatComposerInput::dispose()
{
    MovingNativeText::dispose(FIELD_ID);
}

bool ChatComposerInput::attach(const std::shared_ptr<rt::TextField>& text, double scale)
{
    auto field = MovingNativeText::replaceInstance(text, std::string(FIELD_ID), nullptr,
        rt::Value::object({{"softKeyboardType", "default"}, {"returnKeyLabel", "go"}}), scale);
    if (!field)
        return false;
    // Saved text comes back without touching _hasEditedText, so a placeholder saved on leaving
    // still counts as unedited. With nothing saved, resetMessage finds the new field by its id,
    // which is why the field has to be made first.
    if (!_textSaved.empty())
        field->setText(_textSaved);
    else
        resetMessage();
    text->setVisible(false);
    // The field's callbacks hold this part weakly: they do not keep it alive and do nothing once
    // it is gone.
    auto weak = weakSelf(this);
    field->onKeyboardActivating = [weak](rt::Event&, const std::shared_ptr<MovingNativeText>& nt) {
        if (auto input = weak.lock())
            input->onKeyboardActivating(nt);
    };
    field->onKeyboardActivate = [weak](rt::Event&, const std::shared_ptr<MovingNativeText>& nt) {
        if (auto input = weak.lock())
            input->onKeyboardActivate(nt);
    };
    field->onKeyboardDeactivate = [weak](rt::Event&, const std::shared_ptr<MovingNativeText>& nt) {
        if (auto input = weak.lock())
            input->onKeyboardDeactivate(nt);
    };
    field->onEnterPressed = [weak](rt::KeyboardEvent&) {
        if (auto input = weak.lock())
            input->_hooks.enter();
    };
    field->onTextChangeCallback = [weak](rt::Event&) {
        if (auto input = weak.lock())
            input->_hooks.textChanged(true);
    };
    field->setMaxChars(MAX_CHARS);
    field->render();
    return true;
}

void ChatComposerInput::onLeave()
{
    if (auto field = nativeText()) {
        // The text has to be read before dispose takes the field away.
        _textSaved = field->text();
        dispose();
    }
    removeFocusOut();
    removeInputPanel();
    hideNativeText();
}

void ChatComposerInput::startWriting(const std::shared_ptr<MovingNativeText>& nt)
{
    // Only the first call clears the field; later ones leave what the player typed. The flag is
    // set before the text, so code reached from setText already sees the text as edited.
    if (!_hasEditedText) {
        _hasEditedText = true;
        nt->setText("");
    }
}

void ChatComposerInput::restoreMessage(const std::string& text)
{
    auto field = nativeText();
    if (!field)
        return;
    // Text the player has typed wins over the restored one. A placeholder, or a field the player
    // has emptied, is overwritten.
    if (_hasEditedText && !field->text().empty())
        return;
    field->setText(text);
    _hasEditedText = true;
    _hooks.textChanged(false);
}

// While the placeholder shows, it is returned like any text, so a caller has to ask hasEditedText
// before treating the result as a message.
std::optional<std::string> ChatComposerInput::getMessage() const
{
    auto field = nativeText();
    if (!field)
        return std::nullopt;
    return field->text();
}

void ChatComposerInput::resetMessage()
{
    auto field = nativeText();
    if (!field)
        return;
    field->setText(TranslationManager::getText("ADD_COMMENT"));
    // The placeholder is real text in the field; this flag alone tells it from a message.
    _hasEditedText = false;
    displayNativeText();
}

void ChatComposerInput::freezeText()
{
    if (auto field = nativeText())
        field->freeze(true);
}

void ChatComposerInput::unFreezeText()
{
    if (auto field = nativeText()) {
        field->unfreeze();
        field->render();
    }
}

void ChatComposerInput::displayNativeText()
{
    if (auto field = nativeText()) {
        field->unfreeze();
        field->stageText()->setVisible(true);
    }
}

void ChatComposerInput::hideNativeText()
{
    if (auto field = nativeText()) {
        field->freeze();
        field->stageText()->setVisible(false);
    }
}

void ChatComposerInput::onKeyboardActivating(const std::shared_ptr<MovingNativeText>& nt)
{
    // A skip left over from an earlier hiding must not swallow the hiding of the keyboard now
    // opening.
    _skipDeactivate = false;
    // A device without a soft keyboard (the desktop) has nothing to measure: the composer rises
    // over the stage's foot as over a keyboard.
    if (KeyboardManager::instance().hasSavedKeyboardSize() || !onMobile())
        _hooks.rise(nt);
}

void ChatComposerInput::onKeyboardActivate(const std::shared_ptr<MovingNativeText>& nt)
{
    // With a saved size the composer has already risen in onKeyboardActivating. Without one,
    // Android waits a second and measures, and the measuring ends in the rise.
    if (!DeviceUtil::isAndroid() || KeyboardManager::instance().hasSavedKeyboardSize())
        return;
    measureKeyboardAfter(nt, 1000);
}

void ChatComposerInput::measureKeyboardAfter(const std::shared_ptr<MovingNativeText>& nt, double ms)
{
    auto weak = weakSelf(this);
    std::weak_ptr<MovingNativeText> weakField = nt;
    // The timer's id is kept so that onKeyboardDeactivate can cancel the measure. The callback
    // clears it first, so a timer that has fired is not cancelled afterwards.
    _saveKeyboardRectToMemoryTimeOut = rt::Loop::current().setTimeout(
        [weak, weakField] {
            if (auto box = weak.lock()) {
                box->_saveKeyboardRectToMemoryTimeOut.reset();
                box->saveKeyboardRectToMemory(weakField.lock());
            }
        },
        ms);
}

void ChatComposerInput::onKeyboardDeactivate(const std::shared_ptr<MovingNativeText>& nt)
{
    // With the keyboard going down there is nothing left to measure.
    if (_saveKeyboardRectToMemoryTimeOut) {
        rt::Loop::current().clearTimer(*_saveKeyboardRectToMemoryTimeOut);
        _saveKeyboardRectToMemoryTimeOut.reset();
    }
    // The skip is used up by one hiding: the first is dropped, the next calls fall again.
    if (_skipDeactivate) {
        _skipDeactivate = false;
        return;
    }
    _hooks.fall(nt);
}

void ChatComposerInput::checkT9Activation(const std::shared_ptr<MovingNativeText>& nt, bool activated)
{
    KeyboardManager& keyboard = KeyboardManager::instance();
    if (!keyboard.setT9ActivateOrNot(activated))
        return;
    // With a size saved the composer is placed again at once, and the list above follows through
    // moved. Otherwise the keyboard is measured first, after half a second.
    if (keyboard.hasSavedKeyboardSize()) {
        _hooks.rise(nt);
        _hooks.moved();
        return;
    }
    measureKeyboardAfter(nt, 500);
}

// Measures in steps one frame apart: the adjust mode goes to default, a frame later the rectangle
// is saved and the mode set to nothing, and a frame after that the composer is placed. The mode
// calls do not depend on this part being alive, so the default mode does not stay on when the part
// goes away in between.
void ChatComposerInput::saveKeyboardRectToMemory(const std::shared_ptr<MovingNativeText>& nt)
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
                    // parseFloat reads the leading number, so "9.1" and "10" take the keyboard
                    // down and up again, while "11" rises directly.
                    if (rt::parseFloat(AirCapabilities::instance().getOSVersion()) > 10) {
                        box->_hooks.rise(weakField.lock());
                    } else {
                        // The keyboard comes back with the size just measured.
                        box->removeKeyboard();
                        // If the field had focus, removeKeyboard has only posted its dismissal;
                        // showKeyboard carries it out now and focuses the field again.
                        box->showKeyboard();
                    }
                },
                1);
        },
        1);
}

void ChatComposerInput::showKeyboard()
{
    auto field = nativeText();
    if (!field)
        return;
    // A keyboard still on its way down goes first, so that it comes back up anew.
    if (_dismissPending) {
        // Clearing the flag makes the task posted by removeKeyboard return early; otherwise it
        // would dismiss the keyboard that is about to open.
        _dismissPending = false;
        if (field->stageText()->hasFocus())
            field->stageText()->dismissKeyboard();
    }
    field->assignFocus();
}

void ChatComposerInput::removeKeyboard()
{
    auto on = stage();
    if (!on)
        return;
    on->setFocus(nullptr);
    // Losing the stage's focus hides the soft keyboard; the system tells the field on a later turn.
    auto field = nativeText();
    // One dismissal is pending at a time, so repeated calls before the task runs post nothing
    // more.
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
        // By the time the task runs the native text may be gone, disposed or without focus, so all
        // three are checked again.
        if (auto t = text.lock(); t && !t->disposed() && t->hasFocus())
            t->dismissKeyboard();
    });
}

void ChatComposerInput::showInputPanel()
{
    // _isSmileyBoard says which panel is wanted, _smileyBoard which board is on show. They can
    // differ: showSmileyBoard creates nothing while there is no symbol.
    if (_isSmileyBoard)
        showSmileyBoard();
    else
        showKeyboard();
}

void ChatComposerInput::removeInputPanel()
{
    removeKeyboard();
    // The hook is called at once, without waiting for the keyboard's own event, and its argument
    // is null when there is no field.
    _hooks.fall(nativeText());
}

void ChatComposerInput::onSmileysClicked(rt::Event& event)
{
    // The toggle's click must not travel on to the stage, where onClickOut would handle it a
    // second time.
    event.stopImmediatePropagation();
    if (_smileyBoard) {
        closeSmileyBoard();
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

void ChatComposerInput::showSmileyBoard()
{
    if (_smileyBoard || !_hooks.symbol())
        return;
    _smileyBoard = SmileyBoard::create();
    addChild(_smileyBoard);
    freezeText();
    // The board keeps its pixel size, whatever the comment box's scale.
    const double scale = parent() ? parent()->scaleX() : 1;
    // Undoes the parent's scale: under a parent scaled by 2 the board gets 0.5 and is drawn at 1.
    _smileyBoard->setScaleX(1 / scale);
    _smileyBoard->setScaleY(1 / scale);
    // The height is read after scaling, because the scale changes it. With a space of 600 and a
    // board 200 high, y is 400, and the composer's foot is placed there.
    _smileyBoard->setY(_desiredHeight - _smileyBoard->height());
    _hooks.standOn(_smileyBoard->y());
    if (auto field = nativeText())
        field->render();
    _hooks.moved();
}

void ChatComposerInput::removeSmileyBoard()
{
    if (!_smileyBoard)
        return;
    UIUtils::removeFromParent(_smileyBoard);
    _smileyBoard = nullptr;
    // The composer goes back to the bottom before the field is rendered and unfrozen, so the field
    // is drawn at the new place.
    _hooks.standOn(_desiredHeight);
    if (auto field = nativeText())
        field->render();
    unFreezeText();
    _hooks.moved();
}

void ChatComposerInput::closeSmileyBoard()
{
    removeSmileyBoard();
    _isSmileyBoard = false;
}

// The game is needed only for the log entry; the launch goes ahead without it. An id such as "a/b"
// is sent as "a%2Fb", and with no status or no id the path ends after its last slash.
void ChatComposerInput::onSmileyBoardClick()
{
    if (IGame* game = IGame::instance())
        game->logEvent("Natterly Smiley Keyboard Click", rt::Value::null());
    _hooks.fall(nativeText());
    // The opponent's id is one path segment, whatever it holds.
    MobileAppsUtil::launchNatterly(
        "/chat/contact/" + rt::encodeURIComponent(_pvpStatus ? _pvpStatus->getOpponentBrimId().value_or("") : ""));
}

void ChatComposerInput::addFocusOut()
{
    auto on = stage();
    if (!on || _hearsClicksOut)
        return;
    _hearsClicksOut = true;
    // The stage is remembered so that removeFocusOut stops listening on the same one, even if
    // stage() has become null by then.
    _clickOutStage = on;
    _subscriptions.listen(on, rt::MouseEvent::CLICK, [this](rt::Event& event) { onClickOut(event); });
}

void ChatComposerInput::removeFocusOut()
{
    if (!_hearsClicksOut)
        return;
    _hearsClicksOut = false;
    if (auto on = _clickOutStage.lock())
        _subscriptions.stopListening(on, rt::MouseEvent::CLICK);
    _clickOutStage.reset();
}

void ChatComposerInput::onClickOut(rt::Event& event)
{
    auto* target = dynamic_cast<rt::DisplayObject*>(event.target());
    // Walks up from the clicked object, so a click on anything nested in the part counts as a
    // click on the part. A null part or target gives false.
    auto within = [target](const std::shared_ptr<rt::DisplayObject>& part) {
        for (auto* at = target; part && at; at = at->parent().get())
            if (at == part.get())
                return true;
        return false;
    };
    auto* field = dynamic_cast<rt::TextField*>(target);
    auto vip = Screen::part(_hooks.symbol(), "vipButton", "only the power-up composer has it");
    // The vip button's case returns at once and leaves _skipDeactivate as it was; the other cases
    // go on to the iOS step at the end.
    if ((field && field->type() == "input") || target == parent().get()) {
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
