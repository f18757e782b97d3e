/*
 * Builds the message panel, swaps its placeholder text for a native input field and answers the
 * caller once through onComplete. Send, quit and being taken off the stage all meet at the
 * _answered flag: the first one to arrive sets it and settles the future, and later ones return at
 * once. Each of the three also disposes of the native field under the same name it was created
 * with.
 */
#include "ui/popups/ShareSomethingPopup.h"

#include "art/SymbolLibrary.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/values/Text.h"
#include "ui/NativeText.h"
#include "ui/UIUtils.h"
#include "ui/popups/FeaturePopUp.h"

namespace brimble {

const rt::ClassInfo& ShareSomethingPopup::classRecord()
{
    static const rt::ClassInfo& info = declareScreenClass("ui.popups::ShareSomethingPopup");
    return info;
}

const rt::ClassInfo& ShareSomethingPopup::classInfo() const
{
    return classRecord();
}

void ShareSomethingPopup::initialize()
{
    graphic = SymbolLibrary::instance().createAs<rt::MovieClip>("natterlyFriends.PopupWriteMessage");
    addChild(graphic);
    // Setting the width changes scaleX, which is copied to scaleY below to keep the proportions:
    // artwork half as wide as the stage gets 2 for both.
    graphic->setWidth(UIUtils::stageWidth);
    graphic->setX(scaleX());
    graphic->setY(scaleX());
    graphic->setScaleY(graphic->scaleX());
    graphic->gotoAndStop("shareSong");
    auto text = requirePart<rt::TextField>(graphic, "text");
    if (text) {
        text->setType("input");
        text->setText(TranslationManager::getText("SHARE_SONG_DEFAULT_TEXT"));
        rt::Value properties = rt::Value::newObject();
        properties.set("softKeyboardType", "default");
        properties.set("returnKeyLabel", "next");
        messageField = NativeText::replaceInstance(text, std::string(SHARE_SONG_MESSAGE_TEXTFIELD), nullptr, properties,
            rt::TextFormat("Futura", 30.0, 0x4C626D), 1, false);
        // The native field and the buttons can outlive this popup; they reach it only while it lives.
        std::weak_ptr<rt::DisplayObject> self = sharedDisplayObject();
        messageField->onChangeCallback = [self, this] {
            if (auto keep = self.lock())
                refreshTextLength();
        };
        messageField->setMaxChars(MAX_MESSAGE_LENGTH);
    }
    std::weak_ptr<rt::DisplayObject> owner = sharedDisplayObject();
    if (auto quitButton = requirePart(graphic, "btnQuit"))
        quitButton->addEventListener(rt::MouseEvent::CLICK, owner, [this](rt::Event&) { quit(); });
    if (auto sendButton = requirePart(graphic, "btnSend"))
        sendButton->addEventListener(rt::MouseEvent::CLICK, owner, [this](rt::Event&) { next(); });
    // Last, because the subclass looks up its parts in graphic, which must exist and stand on its
    // "shareSong" frame by then.
    setupImageAndText();
}

void ShareSomethingPopup::refreshTextLength()
{
    // Counts UTF-16 units, so an emoji outside the basic plane counts as two: "Hi" plus one such
    // emoji shows "4/100". Without a field it shows "0/100".
    if (auto counter = requirePart<rt::TextField>(graphic, "textLength"))
        counter->setText(std::to_string(messageField ? rt::utf16Length(messageField->text()) : 0) + "/"
            + std::to_string(MAX_MESSAGE_LENGTH));
}

void ShareSomethingPopup::next()
{
    if (_answered)
        return;
    // Set before removePopup, so that an onLeave caused by the removal does not fail the future
    // ahead of the complete below.
    _answered = true;
    // Leaving the stage may drop the manager's last hold on this popup.
    auto keep = sharedDisplayObject();
    FeaturePopUp::playClickSound();
    // The text is read while the field still exists; it is disposed of only at the end.
    std::string text = messageField ? messageField->text() : "";
    if (auto manager = FeaturePopUp::screenManager())
        manager->removePopup();
    onComplete->complete(rt::Value(text));
    NativeText::dispose(SHARE_SONG_MESSAGE_TEXTFIELD);
}

void ShareSomethingPopup::quit()
{
    if (_answered)
        return;
    _answered = true;
    auto keep = sharedDisplayObject();
    FeaturePopUp::playClickSound();
    if (auto manager = FeaturePopUp::screenManager())
        manager->removePopup();
    // Quitting and being taken away fail with the same reason, so the caller cannot tell them
    // apart.
    onComplete->fail(Failure(rt::Value(std::string(CLOSED_REASON))));
    NativeText::dispose(SHARE_SONG_MESSAGE_TEXTFIELD);
}

void ShareSomethingPopup::onLeave()
{
    // Taken away by another popup or a screen change: the caller hears of it, and the field goes.
    if (_answered)
        return;
    _answered = true;
    onComplete->fail(Failure(rt::Value(std::string(CLOSED_REASON))));
    NativeText::dispose(SHARE_SONG_MESSAGE_TEXTFIELD);
}

} // namespace brimble
