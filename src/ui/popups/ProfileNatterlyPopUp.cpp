#include "ui/popups/ProfileNatterlyPopUp.h"

#include "core/seams/IGame.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextEvent.h"
#include "runtime/display/TextField.h"
#include "runtime/text/StyleSheet.h"
#include "core/translations/TranslationManager.h"
#include "ui/UIUtils.h"
#include "core/seams/IScreenManager.h"

namespace brimble {

void ProfileNatterlyPopUp::build()
{
    _popUpAnimation = wrap("PopUpAnimation", "PopUpEditProfileInNatterly", _popUp);
    _popUp->setCacheAsBitmap(true);
    _popUpAnimation->gotoAndPlay(2);
    placeOnBottomEdge(*_popUpAnimation, *_popUp);

    setText(field(_popUp, "title"), titleKey());
    auto styles = rt::StyleSheet::create();
    styles->parseCSS(css());
    std::string body = TranslationManager::getText(bodyKey());
    body = replaceFirst(body, "{link}", "<a href='event:clickNatterly'>");
    body = replaceFirst(body, "{/link}", "</a>");
    body = fillBody(std::move(body));
    auto message = field(_popUp, "message");
    if (message) {
        message->setStyleSheet(styles);
        message->setHtmlText(body);
        message->addEventListener(rt::TextEvent::LINK, [this] { showNatterlyInterstitial(); });
    }
    if (auto button = find(_popUp, "button"))
        setButtonLabel(field(button, "textfield"), "GO_TO_NATTERLY_BUTTON");
    onClick(find(_popUp, "button"), [this] {
        playClickSound();
        goToNatterly();
    });
    onClick(find(_popUp, "closeButton"), [this] {
        close(_popUpAnimation, [future = _future] {
            if (future)
                future->complete(rt::Value::null());
        });
    });
    onClick(find(_popUp, "linkHitArea"), [this] { showNatterlyInterstitial(); });
    afterBody(message);
    auto moreInfo = find(_popUp, "moreInfoButton");
    if (message && moreInfo && message->numLines() > 0) {
        double lastLine = message->getLineMetrics(message->numLines() - 1).width;
        moreInfo->setX(message->x() + (lastLine + message->width()) * 0.5 + 10);
        moreInfo->setY(message->y() + message->textHeight() - moreInfo->height() + 4);
    }
    if (auto hit = find(_popUp, "linkHitArea"))
        hit->setAlpha(0);
}

void ProfileNatterlyPopUp::showNatterlyInterstitial()
{
    playClickSound();
    if (auto screens = screenManager())
        screens->showStandaloneGetNatterlyIntersitial();
}

} // namespace brimble
