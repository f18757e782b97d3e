/*
 * Shows the playlist hint over two scaled symbols and handles its taps. A tap on the circle opens
 * the shop, and the same click then bubbles to the popup's own listener, which takes the hint
 * away. Two flags let each action happen once, and the text is written whenever the content sends
 * "textRefresh".
 */
#include "ui/popups/PickAPlaylistPopUp.h"

#include "core/seams/IGame.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/ShopController.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"
#include "ui/UIUtils.h"

namespace brimble {

std::shared_ptr<PickAPlaylistPopUp> PickAPlaylistPopUp::create()
{
    return std::shared_ptr<PickAPlaylistPopUp>(new PickAPlaylistPopUp());
}

const rt::ClassInfo& PickAPlaylistPopUp::classRecord()
{
    static const rt::ClassInfo& info
        = declareScreenClass("ui.popups::PickAPlaylistPopUp", &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& PickAPlaylistPopUp::classInfo() const
{
    return classRecord();
}

PickAPlaylistPopUp::PickAPlaylistPopUp() = default;

void PickAPlaylistPopUp::onLeave()
{
    dispose();
}

void PickAPlaylistPopUp::build()
{
    background = createSymbol("PopUpPickAGenreBackground");
    content = createSymbol("PopUpPickAGenre");
    // One scale for the popup: the background's offset from the centre is in the same design
    // units as the art it stands behind.
    double scale = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    // At twice the default width the scale is 2, so the background stands 394 to the right of the
    // centre and 210 down.
    background->setX(197 * scale + UIUtils::stageWidth * 0.5);
    background->setY(105 * scale);
    content->setX(UIUtils::stageWidth * 0.5);
    content->setY(0);
    for (auto* symbol : {background.get(), content.get()}) {
        symbol->setScaleX(scale);
        symbol->setScaleY(scale);
    }
    addChild(background);
    addChild(content);
    content->setCacheAsBitmap(true);
    onClick(requirePart(background, "transparentCircle"), [this] {
        if (!_shopArmed)
            return;
        // Disarmed before the shop opens, so a second tap cannot open it again.
        _shopArmed = false;
        openShop();
    });
    std::weak_ptr<rt::DisplayObject> self = sharedDisplayObject();
    addEventListener(rt::MouseEvent::CLICK, self, [this](rt::Event&) {
        if (!_removeArmed)
            return;
        _removeArmed = false;
        // The shop is disarmed as well: after a tap beside the circle, a late tap on it must not
        // open the shop while the hint is going away.
        _shopArmed = false;
        removeIfCurrent();
    });
    // The id is kept because `dispose` needs it to take the listener off again.
    _refreshListener = content->addEventListener("textRefresh", self, [this](rt::Event&) { onRefreshText(); });
}

void PickAPlaylistPopUp::dispose()
{
    // Without `content` the popup was never built and has no listener to remove; the flag makes a
    // repeated call do nothing.
    if (_disposed || !content)
        return;
    _disposed = true;
    content->removeEventListener(_refreshListener);
}

void PickAPlaylistPopUp::onRefreshText()
{
    IGame* game = IGame::instance();
    // Without a game or a user name the placeholder is replaced by nothing, so "Hi {name}!" reads
    // "Hi !".
    std::string name = game ? game->getUserName().value_or("") : "";
    std::string text = replaceFirst(TranslationManager::getText("POPUP_PICK_A_GENRE"), "{name}", name);
    text = replaceFirst(text, "{newline}", "\n");
    setFormatted(requirePart<rt::TextField>(content, "dialogBox.text"), text);
}

void PickAPlaylistPopUp::openShop()
{
    playClickSound();
    if (ShopController* shop = ShopController::instance())
        shop->openPlaylistShop("", true);
}

} // namespace brimble
