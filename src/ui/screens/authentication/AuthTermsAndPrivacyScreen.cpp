/*
 * Shows an HTML page held by the auth controller in a web view laid over the art's container area.
 * Entering starts a visit and hooks up the page's result: success loads the HTML and puts the view
 * on the stage, while failure or a missing page pops the screen. Leaving ends the visit and takes
 * the view off the stage, so late results find nothing to act on.
 */
#include "ui/screens/authentication/AuthTermsAndPrivacyScreen.h"

#include "art/SymbolLibrary.h"
#include "logic/controller/MobileAuthController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageWebView.h"
#include "runtime/geom/Point.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/loop/Loop.h"
#include "ui/screens/authentication/AuthNavigationContainer.h"

namespace brimble {

BRIMBLE_AUTH_SCREEN(AuthTermsAndPrivacyScreen)

AuthTermsAndPrivacyScreen::AuthTermsAndPrivacyScreen()
{
    _screen = SymbolLibrary::instance().createAs<rt::MovieClip>("TermsPrivacyScreen");
    _webView = rt::StageWebView::create(false);
    _addsClipWhenBuilt = true;
}

AuthTermsAndPrivacyScreen::~AuthTermsAndPrivacyScreen()
{
    _webView->dispose();
}

void AuthTermsAndPrivacyScreen::localize()
{
    AuthAbstractScreen::localize();
    setText("acceptButton.textfield", "AGREE");
}

void AuthTermsAndPrivacyScreen::setupClickHandlers()
{
    AuthAbstractScreen::setupClickHandlers();
    tap(requirePart(_screen, "acceptButton"), [] { container()->popScreen(true); });
}

void AuthTermsAndPrivacyScreen::draw()
{
    AuthAbstractScreen::draw();
    if (!_screen)
        return;
    _screen->setX(_screen->width() / 2);
    _screen->setY(250);
    auto area = requirePart(_screen, "container");
    if (!area)
        return;
    // The view port is in stage coordinates, hence both corners go through localToGlobal. The area
    // is inset by 10 on each side: a container at x 20 and 600 wide gives corners at 30 and 610,
    // so 580 across before scaling.
    rt::Point topLeft = _screen->localToGlobal(rt::Point(area->x() + 10, area->y() + 10));
    rt::Point bottomRight
        = _screen->localToGlobal(rt::Point(area->x() + area->width() - 10, area->y() + area->height() - 10));
    _webView->setViewPort(rt::Rectangle(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y));
}

void AuthTermsAndPrivacyScreen::onEnterTransitionComplete()
{
    AuthAbstractScreen::onEnterTransitionComplete();
    _standing = true;
    const int visit = ++_visit;
    std::weak_ptr<AuthTermsAndPrivacyScreen> weak = weakSelf(this);
    std::weak_ptr<rt::Stage> on = stage();
    // Yields the screen only if it is alive, still standing and on the same visit. The number
    // matters when the screen was left and entered again: a callback from visit 1 then sees 2 and
    // does nothing.
    auto still = [weak, visit]() -> std::shared_ptr<AuthTermsAndPrivacyScreen> {
        auto self = weak.lock();
        return self && self->_standing && self->_visit == visit ? self : nullptr;
    };
    MobileAuthController* auth = controller();
    auto page = auth ? auth->currentTermsAndPrivacyHTML : nullptr;
    if (!page) {
        rt::Loop::current().postTask([still] {
            if (still())
                container()->popScreen(true);
        });
        return;
    }
    page->onSuccess([still, on](const rt::Value& html) {
        auto self = still();
        if (!self)
            return;
        self->_webView->loadString(html.toString(), "text/html");
        self->_webView->setStage(on.lock());
    });
    // The container takes no pop while it is still finishing the slide-in that called this
    // hook: an already failed page pops on the next turn.
    page->onError([still] {
        rt::Loop::current().postTask([still] {
            if (still())
                container()->popScreen(true);
        });
    });
    // Places the view port once the slide is over, when the clip has its resting position.
    draw();
}

void AuthTermsAndPrivacyScreen::onExitTransitionStart()
{
    AuthAbstractScreen::onExitTransitionStart();
    // Cleared before the view leaves the stage, so a page that arrives during the slide-out cannot
    // put it back.
    _standing = false;
    _webView->setStage(nullptr);
}

} // namespace brimble
