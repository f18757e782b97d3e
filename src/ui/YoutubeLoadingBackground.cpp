/*
 * Lays out a loading panel from the stage size and scale held by UIUtils, which must be written
 * before the panel first arrives. Creation only stores the callback; the first arrival builds the
 * children, and later arrivals reuse them. The callback also decides whether there is a close
 * button, whose click runs it.
 */
#include "ui/YoutubeLoadingBackground.h"

#include "art/SymbolLibrary.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/reflect/Reflection.h"
#include "ui/UIUtils.h"

namespace brimble {

std::shared_ptr<rt::Sprite> YoutubeLoadingBackground::fullStageBackdrop()
{
    // The size is read at the time of the call, so a backdrop does not follow a later change of
    // the stage size.
    auto backdrop = rt::Sprite::create();
    backdrop->graphics().beginFill(0x000000, 1.0);
    backdrop->graphics().drawRect(0, 0, UIUtils::stageWidth, UIUtils::stageHeight);
    backdrop->graphics().endFill();
    return backdrop;
}

std::shared_ptr<YoutubeLoadingBackground> YoutubeLoadingBackground::create(Callback callback)
{
    // The constructor is private, which std::make_shared could not reach.
    return std::shared_ptr<YoutubeLoadingBackground>(new YoutubeLoadingBackground(std::move(callback)));
}

const rt::ClassInfo& YoutubeLoadingBackground::classInfo() const
{
    static const rt::ClassInfo& info = declareScreenClass("ui::YoutubeLoadingBackground");
    return info;
}

YoutubeLoadingBackground::YoutubeLoadingBackground(Callback cb)
    : callback(std::move(cb))
{
}

void YoutubeLoadingBackground::onArrive()
{
    // The text field doubles as the mark that the panel is built, so a second arrival adds no
    // second set of children.
    if (!textField)
        build();
}

void YoutubeLoadingBackground::build()
{
    double s = UIUtils::scaleRatio;
    addChild(fullStageBackdrop());
    textField = rt::TextField::create();
    rt::TextFormat format("Futura Medium", 40.0, 0xFFFFFF);
    format.align = "center";
    textField->setDefaultTextFormat(format);
    textField->setSelectable(false);
    textField->setEmbedFonts(true);
    TranslationManager::setText(textField, "LOADING_DATA");
    // Dividing by the scale makes the field span the stage once it is scaled below: at 960 wide
    // and a scale of 1.5 it is 640, shown as 960.
    textField->setWidth(UIUtils::stageWidth / s);
    textField->setY(UIUtils::stageHeight * 0.5 + 30 * s);
    textField->setX(0);
    addChild(textField);
    textField->setScaleX(s);
    textField->setScaleY(s);
    loadingWheel = SymbolLibrary::instance().create("RotatingLoadingWheelCentered");
    loadingWheel->setX(UIUtils::stageWidth * 0.5);
    loadingWheel->setY(UIUtils::stageHeight * 0.5);
    addChild(loadingWheel);
    loadingWheel->setScaleX(s);
    loadingWheel->setScaleY(s);
    // Stopping here also keeps the click listener from ever calling an empty std::function, which
    // would throw.
    if (!callback)
        return;
    closeButton = SymbolLibrary::instance().create("YoutubeCloseButton");
    closeButton->setScaleX(s);
    closeButton->setScaleY(s);
    closeButton->setName("closeButton");
    closeButton->setX(5);
    closeButton->setY(5);
    addChild(closeButton);
    // The panel holds the button, so the listener gets a weak pointer and a bare this; a stored
    // shared pointer would form a cycle.
    std::weak_ptr<rt::DisplayObject> self = sharedDisplayObject();
    closeButton->addEventListener(rt::MouseEvent::CLICK, self, [this](rt::Event&) { callback(); });
}

} // namespace brimble
