#include "ui/popups/ProfileNatterlyPopUp.h"

#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextEvent.h"
#include "runtime/display/TextField.h"
#include "runtime/text/StyleSheet.h"

namespace brimble {

void ProfileNatterlyPopUp::build()
{
    _popUpAnimation = wrap("PopUpAnimation", "PopUpEditProfileInNatterly", _popUp);
    _popUp->setCacheAsBitmap(true);
    // The animation stands on its bottom centre, as for every sheet-like popup: placed by its top
    // left corner, the popup rose above the stage with its close button out of reach.
    place(*_popUpAnimation, 10);
    _popUpAnimation->gotoAndPlay(2);

    setText(requirePart<rt::TextField>(_popUp, "title"), titleKey());
    auto styles = rt::StyleSheet::create();
    styles->parseCSS(css());
    std::string body = TranslationManager::getText(bodyKey());
    body = replaceFirst(body, "{link}", "<a href='event:clickNatterly'>");
    body = replaceFirst(body, "{/link}", "</a>");
    body = fillBody(std::move(body));
    auto message = requirePart<rt::TextField>(_popUp, "message");
    if (message) {
        message->setStyleSheet(styles);
        message->setHtmlText(body);
        // The field can outlive the popup (a link event already on its way): it hears for the popup
        // only while the popup lives.
        std::weak_ptr<rt::DisplayObject> self = sharedDisplayObject();
        message->addEventListener(rt::TextEvent::LINK, self, [self, this] {
            if (auto keep = self.lock())
                showNatterlyInterstitial();
        });
    }
    setButtonLabel(requirePart<rt::TextField>(_popUp, "button.textfield"), "GO_TO_NATTERLY_BUTTON");
    auto closeAnswered = [this](bool clickSound) {
        close(
            _popUpAnimation,
            [future = _future] {
                if (future)
                    future->complete(rt::Value::null());
            },
            EXIT_LABEL, clickSound);
    };
    onClick(requirePart(_popUp, "button"), [this, closeAnswered] {
        playClickSound();
        // Nothing left the game: the player hears why, and the popup goes as by its close button.
        if (!goToNatterly()) {
            tellCannotOpen();
            closeAnswered(false);
        }
    });
    onClick(requirePart(_popUp, "closeButton"), [closeAnswered] { closeAnswered(true); });
    onClick(requirePart(_popUp, "linkHitArea"), [this] { showNatterlyInterstitial(); });
    afterBody(message);
    auto moreInfo = requirePart(_popUp, "moreInfoButton");
    if (message && moreInfo && message->numLines() > 0) {
        double lastLine = message->getLineMetrics(message->numLines() - 1).width;
        moreInfo->setX(message->x() + (lastLine + message->width()) * 0.5 + 10);
        moreInfo->setY(message->y() + message->textHeight() - moreInfo->height() + 4);
    }
    requirePart(_popUp, "linkHitArea")->setAlpha(0);
}

void ProfileNatterlyPopUp::showNatterlyInterstitial()
{
    playClickSound();
    if (auto screens = screenManager())
        screens->showStandaloneGetNatterlyIntersitial();
}

} // namespace brimble
