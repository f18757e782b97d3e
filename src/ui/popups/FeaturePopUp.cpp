/*
 * Carries a popup from its first arrival on the stage to its removal. onArrive() runs the
 * subclass's build() once, wrap() and onClick() attach art and handlers, and close() plays the
 * exit, if there is art for it, and removes the popup at its end. The popups share one weak slot
 * for the manager, and being its current popup is the condition for removal and for the close
 * callbacks. The remaining functions place symbols and fill text fields.
 */
#include "ui/popups/FeaturePopUp.h"

#include "art/SymbolLibrary.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/settings/GameConstants.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/values/Text.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"

namespace brimble {

namespace {

// Weak, so this slot does not keep the manager alive; once it is gone screenManager() gives null,
// which the callers here test for.
std::weak_ptr<IScreenManager>& managerSlot()
{
    static std::weak_ptr<IScreenManager> manager;
    return manager;
}

} // namespace

const rt::ClassInfo& FeaturePopUp::classRecord()
{
    static const rt::ClassInfo& info = declareScreenClass("ui.popups::FeaturePopUp");
    return info;
}

const rt::ClassInfo& FeaturePopUp::classInfo() const
{
    return classRecord();
}

void FeaturePopUp::setScreenManager(const std::shared_ptr<IScreenManager>& manager)
{
    managerSlot() = manager;
}

std::shared_ptr<IScreenManager> FeaturePopUp::screenManager()
{
    return managerSlot().lock();
}

FeaturePopUp::FeaturePopUp() = default;

void FeaturePopUp::onArrive()
{
    if (_built)
        return;
    // Set before build(), so an arrival caused during building, or a later one, cannot build a
    // second display.
    _built = true;
    build();
}

void FeaturePopUp::place(rt::DisplayObject& symbol, double lift)
{
    double scale = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    symbol.setX(UIUtils::stageWidth * 0.5);
    symbol.setY(UIUtils::stageHeight - lift);
    symbol.setScaleX(scale);
    symbol.setScaleY(scale);
}

void FeaturePopUp::placeOnBottomEdge(rt::DisplayObject& animation, const rt::DisplayObject& sheet, double overhang)
{
    const double scale = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    animation.setScaleX(scale);
    animation.setScaleY(scale);
    // These bounds are in the animation's unscaled coordinates, hence the products with scale. At
    // scale 1.5 a sheet with its left edge at -320 and its bottom at 800 gives x = 480 and, on a
    // stage 1440 high, y = 1440 - 1200 = 240 plus the overhang.
    const rt::Rectangle inside = sheet.getBounds(&animation);
    animation.setX(-inside.x * scale);
    animation.setY(UIUtils::stageHeight - inside.bottom() * scale + overhang);
}

std::shared_ptr<rt::MovieClip> FeaturePopUp::createSymbol(std::string_view className)
{
    return SymbolLibrary::instance().createAs<rt::MovieClip>(className);
}

void FeaturePopUp::setText(const std::shared_ptr<rt::TextField>& field, std::string_view key)
{
    if (field)
        TranslationManager::setText(field, key);
}

void FeaturePopUp::setFormatted(const std::shared_ptr<rt::TextField>& field, std::string_view text)
{
    if (field)
        FontManager::setFormatedText(field, text);
}

void FeaturePopUp::setButtonLabel(const std::shared_ptr<rt::TextField>& label, std::string_view key)
{
    if (!label)
        return;
    std::string text = TranslationManager::getText(key);
    // Counts UTF-16 units, not bytes: nineteen Cyrillic letters take 38 bytes in UTF-8 but still
    // count as 19 and get the larger size.
    if (rt::utf16Length(text) <= 19) {
        rt::TextFormat format = label->defaultTextFormat();
        format.size = 32;
        label->setDefaultTextFormat(format);
    }
    FontManager::setFormatedText(label, text);
    // Nineteen wide letters (Cyrillic's) run past the button at the short caption's size.
    TranslationManager::adjustLocalizedTextfield(label, false);
    UIUtils::verticalCenterTextfield(label);
}

std::string FeaturePopUp::replaceFirst(std::string text, std::string_view placeholder, std::string_view value)
{
    return rt::replaceFirst(text, placeholder, value);
}

std::string FeaturePopUp::emailRewardText()
{
    return replaceFirst(TranslationManager::getText("GET_N_FREE_COINS"), "{n}",
        std::to_string(GameConstants::rewardForEmailValidation));
}

std::shared_ptr<rt::MovieClip> FeaturePopUp::wrap(
    std::string_view wrapper, std::string_view contentSymbol, std::shared_ptr<rt::MovieClip>& content)
{
    auto animation = createSymbol(wrapper);
    addChild(animation);
    content = createSymbol(contentSymbol);
    requirePart<rt::DisplayObjectContainer>(animation, "content")->addChild(content);
    return animation;
}

void FeaturePopUp::onClick(const std::shared_ptr<rt::DisplayObject>& target, Callback handler)
{
    if (!target)
        return;
    // A handler may take its own popup off the stage and with it the manager's last hold on the
    // popup (a share that opens a screen does); the popup stays alive until the handler returns.
    std::weak_ptr<rt::DisplayObject> self = sharedDisplayObject();
    // The listener captures the popup weakly, since a strong capture would let popup and target
    // keep each other alive.
    target->addEventListener(rt::MouseEvent::CLICK, self, [self, handler = std::move(handler)](rt::Event&) {
        if (auto keep = self.lock())
            handler();
    });
}

void FeaturePopUp::playClickSound()
{
    if (SoundManager* sounds = SoundManager::instance())
        sounds->play(SoundBundler::SoundButtonClick);
}

void FeaturePopUp::tellCannotOpen()
{
    if (auto manager = screenManager())
        manager->toast(TranslationManager::getText("CANNOT_OPEN_ADDRESS"), "warn");
}

bool FeaturePopUp::removeIfCurrent()
{
    auto manager = screenManager();
    if (!manager || manager->getCurrentPopUp().get() != this)
        return false;
    manager->removePopup();
    return true;
}

bool FeaturePopUp::isCurrent() const
{
    auto manager = screenManager();
    return manager && manager->getCurrentPopUp().get() == this;
}

void FeaturePopUp::close(const std::shared_ptr<rt::MovieClip>& animation, Callback closed, std::string_view exitLabel,
    bool clickSound, Callback beforeRemoval)
{
    // A popup that something else has already taken off the stage has nothing left to close: the
    // tap that replaced it (a share that opened a screen) must not play an exit on what is gone.
    if (_built && !stage() && !isCurrent())
        return;
    if (clickSound)
        playClickSound();
    _closing = true;
    // With no animation there is no end event to wait for, so the same steps run at once, in the
    // same order.
    if (!animation) {
        if (beforeRemoval && isCurrent())
            beforeRemoval();
        if (removeIfCurrent() && closed)
            closed();
        return;
    }
    // Comes before the pending test, so a second close restarts the exit but adds no listener. The
    // callbacks of the first call are the ones that run at the end; those of later calls are
    // dropped.
    animation->gotoAndPlay(exitLabel);
    if (_exitPending)
        return;
    _exitPending = true;
    std::weak_ptr<rt::DisplayObject> self = sharedDisplayObject();
    // The listener has to remove itself, but its id is known only after addEventListener()
    // returns; the shared cell is filled then and read when the event arrives.
    auto id = std::make_shared<rt::ListenerId>();
    std::weak_ptr<rt::MovieClip> weakAnimation = animation;
    *id = animation->addEventListener(
        EXIT_COMPLETED, self, [this, self, id, weakAnimation, closed, beforeRemoval](rt::Event&) {
            // Leaving the stage may drop the manager's last hold on this popup.
            auto keep = self.lock();
            if (!keep)
                return;
            if (auto a = weakAnimation.lock())
                a->removeEventListener(*id);
            // This callback may put up another popup. removeIfCurrent() therefore checks again,
            // and closed runs only after a removal that took place.
            if (beforeRemoval && isCurrent())
                beforeRemoval();
            if (removeIfCurrent() && closed)
                closed();
        });
}

} // namespace brimble
