/*
 * Each arrival throws away the earlier header and content, makes a header with its two ways back,
 * lets `setup` fill `_screen`, and adds both to the stage. The header button and the device's back
 * key both end in the virtual `back`, which turns to the screen manager. A subclass has to fill
 * `_headerText` before the arrival and override `setup`; otherwise the arrival throws.
 */
#include "ui/screens/GenericScreen.h"

#include "art/SymbolLibrary.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/values/Error.h"
#include "ui/MobileUIUtils.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/screens/ScreenArt.h"

namespace brimble {

const rt::ClassInfo& GenericScreen::classInfo() const
{
    static const rt::ClassInfo& info = declareScreenClass("ui.screens::GenericScreen", nullptr, [] { return nullptr; });
    return info;
}

void GenericScreen::onArrive()
{
    _scale = UIUtils::scaleRatio;
    // Shown again from the history: the earlier header and content go first, so that one header
    // lies over one content, and the earlier back button hears no more clicks.
    if (_header)
        removeChild(_header);
    if (_screen)
        removeChild(_screen);
    // Without the reset, a `setup` that leaves `_screen` unset would bring back the previous
    // stay's content.
    _header = nullptr;
    _screen = nullptr;
    makeHeader();
    setup();
    if (_screen)
        addChild(_screen);
    addChild(_header);
}

void GenericScreen::makeHeader()
{
    if (_headerText.empty())
        throw rt::Error("Please provide the translation for the header!");
    _header = SymbolLibrary::instance().createAs<rt::MovieClip>("MoreHeader");
    auto title = requirePart<rt::TextField>(_header, "headerText");
    FontManager::setFormatedText(title, _headerText);
    // A longer language's title shrinks to the header rather than running under its buttons.
    TranslationManager::adjustLocalizedTextfield(title, false);
    // One factor serves both axes, keeping the header's proportions: a stage twice the default
    // width gives 2.
    const double stageScale = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    _header->setScaleX(stageScale);
    _header->setScaleY(stageScale);
    _header->setCacheAsBitmap(true);
    // The listeners hold the screen weakly, so its own subscriptions do not keep it alive.
    std::weak_ptr<GenericScreen> weak = weakSelf(this);
    _subscriptions.click(requirePart(_header, "backButton"), [weak] {
        ScreenArt::playClick();
        if (auto self = weak.lock())
            self->back();
    });
    _subscriptions.backKey([weak](rt::KeyboardEvent&) {
        if (auto self = weak.lock())
            self->back();
    });
}

void GenericScreen::setup()
{
    throw rt::Error("Please implement the setup method!");
}

void GenericScreen::back()
{
    // With no game or no manager, the press does nothing.
    IGame* game = IGame::instance();
    if (game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

} // namespace brimble
