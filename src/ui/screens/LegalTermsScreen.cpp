/*
 * Shows the legal text frame that fits the user's region under a fixed header, and opens the
 * linked pages. The first arrival builds the page; every arrival attaches scrolling and the back
 * key again. The texts and link listeners wait for `onEnterFrame`, which fills them in once the
 * clip reports the wanted frame. That step runs to its end a single time, because it first removes
 * its own listener. `_targetFrameName` and `_legalTermsLink` are chosen in `build` and read by the
 * later steps.
 */
#include "ui/screens/LegalTermsScreen.h"

#include "art/SymbolLibrary.h"
#include "core/seams/IGame.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/SettingsController.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/net/Navigation.h"
#include "runtime/net/URLRequest.h"
#include "runtime/text/TextFormat.h"
#include "ui/MobileUIUtils.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/screens/ScreenArt.h"
#include "ui/scroll/ScrollController.h"

#include <algorithm>

namespace brimble {

namespace {

void open(const std::string& url)
{
    rt::navigateToURL(rt::URLRequest(url));
    ScreenArt::playClick();
}

} // namespace

// These names serve both as regions to match and as frame labels of the legal text clip.
const std::vector<std::string>& LegalTermsScreen::SUPPORTED_LOCALES()
{
    static const std::vector<std::string> locales {"en-US", "fr-FR", "en-GB"};
    return locales;
}

std::shared_ptr<LegalTermsScreen> LegalTermsScreen::create()
{
    std::shared_ptr<LegalTermsScreen> screen(new LegalTermsScreen());
    return screen;
}

const rt::ClassInfo& LegalTermsScreen::classInfo() const
{
    static const rt::ClassInfo& info = declareScreenClass(
        ScreenRegistry::instance().LegalTermsScreen.qualifiedName, nullptr, [] { return create(); });
    return info;
}

void LegalTermsScreen::registerScreen(ScreenRegistry& registry)
{
    // Known by name before the manager asks whether a screen is this one, without building one.
    declareScreenClass(registry.LegalTermsScreen.qualifiedName, nullptr, [] { return create(); });
    registry.LegalTermsScreen.factory = [] { return create(); };
}

void LegalTermsScreen::onArrive()
{
    std::weak_ptr<LegalTermsScreen> weak = weakSelf(this);
    // Leaving the stage gives up the back key and the scrolling; a screen opened over this one
    // and closed again brings it back, and it takes them again. The page is built once.
    if (!_holder)
        build();
    // This needs `_holder` and the header's height, so it has to follow `build`.
    setupScroll();
    _subscriptions.backKey([weak](rt::KeyboardEvent&) {
        if (auto self = weak.lock())
            self->onBackButtonClick();
    });
}

void LegalTermsScreen::build()
{
    std::weak_ptr<LegalTermsScreen> weak = weakSelf(this);
    const double width = UIUtils::stageWidth;
    const double height = UIUtils::stageHeight;
    const double k = width / UIUtils::DEFAULT_WIDTH;

    _background = rt::Shape::create();
    _background->graphics().beginFill(0xE8F0F4, 1);
    _background->graphics().drawRect(0, 0, width, height);
    _background->graphics().endFill();
    addChild(_background);
    _background->setCacheAsBitmap(true);

    _header = SymbolLibrary::instance().createAs<rt::MovieClip>("MoreHeader");
    TranslationManager::setText(requirePart<rt::TextField>(_header, "headerText"), "LEGAL_TERMS_TITLE");
    _header->setScaleX(k);
    _header->setScaleY(k);
    // Unlike the back key, this listener belongs to the header, which is built once, and so it is
    // not renewed on later stays.
    requirePart(_header, "backButton")->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto self = weak.lock())
            self->onBackButtonClick();
    });
    addChild(_header);
    _header->setCacheAsBitmap(true);

    const std::string region = User::getUserCurrentRegion();
    const auto& supported = SUPPORTED_LOCALES();
    // A listed region is its own frame name: "en-GB" stays "en-GB", while "de-DE" becomes
    // "default".
    _targetFrameName = std::find(supported.begin(), supported.end(), region) != supported.end() ? region : "default";
    _legalTerms = SymbolLibrary::instance().createAs<rt::MovieClip>("LegalTerms");
    _legalTerms->gotoAndStop(_targetFrameName);
    // Every region but "fr-FR" gets the British address here; it is opened only if the shown frame
    // has a `legalTermLink` part.
    _legalTermsLink
        = region == "fr-FR" ? GameConfig::FRENCH_RIGHTS_SOCIETY_URL : GameConfig::BRITISH_RIGHTS_SOCIETY_URL;

    _enterFrameListener = addEventListener(rt::Event::ENTER_FRAME, weak, [weak] {
        if (auto self = weak.lock())
            self->onEnterFrame();
    });
    _legalTerms->setCacheAsBitmap(true);

    _holder = rt::Sprite::create();
    _holder->addChild(_legalTerms);
    addChild(_holder);
    // Adding the header a second time moves it above `_holder`, so that scrolled text passes
    // beneath it.
    addChild(_header);
    _holder->setScaleX(k);
    _holder->setScaleY(k);
    _holder->setY(_header->height());
}

void LegalTermsScreen::setupScroll()
{
    _scroll = ScrollController::create();
    _scroll->horizontalScrollingEnabled = false;
    // The visible area starts under the header: with a stage height of 960 and a header of 80, `y`
    // is 80 and the height 880.
    rt::Rectangle viewport(0, 0, UIUtils::stageWidth, UIUtils::stageHeight);
    viewport.y += _header->height();
    viewport.height -= _header->height();
    _scroll->addScrollControll(
        _holder, std::static_pointer_cast<rt::DisplayObjectContainer>(sharedDisplayObject()), viewport);
    _subscriptions.own([scroll = _scroll] { scroll->removeScrollControll(); });
    // The bounds may be absent, and then the content rectangle stays as it is. Otherwise 50 units
    // more in height let the end of the text scroll clear of the bottom edge.
    if (auto bounds = _scroll->contentBounds()) {
        rt::Rectangle content = *bounds;
        content.height += 50;
        _scroll->setContentRect(content, false);
    }
}

void LegalTermsScreen::onEnterFrame()
{
    // A clip without a current label counts as an empty name, and the check is repeated on the
    // next frame.
    if (_legalTerms->currentLabel().value_or(std::string()) != _targetFrameName)
        return;
    // Left in place, the listener would add another set of click handlers on every further frame.
    removeEventListener(rt::Event::ENTER_FRAME, _enterFrameListener);
    std::weak_ptr<LegalTermsScreen> weak = weakSelf(this);

    // The format of the privacy link, with an underline added, is used for all three links.
    rt::TextFormat underlined = requirePart<rt::TextField>(_legalTerms, "privacyLink.textfield")->defaultTextFormat();
    underlined.underline = true;
    const struct {
        const char* label;
        const char* link;
        const char* key;
        const std::string& url;
    } rows[] {{"privacyLabel", "privacyLink", "PRIVACY_LABEL", IGame::PRIVACY_POLICY_URL()},
        {"supportLabel", "supportLink", "SUPPORT_LABEL", IGame::HELP_URL()},
        {"tosLabel", "tosLink", "TOS_LABEL", IGame::TOS_URL()}};
    for (const auto& row : rows) {
        auto label = requirePart<rt::TextField>(_legalTerms, row.label);
        TranslationManager::setText(label, row.key);
        label->setMouseEnabled(false);
        auto link = requirePart<rt::InteractiveObject>(_legalTerms, row.link);
        auto field = requirePart<rt::TextField>(link, "textfield");
        // The default format applies to text set after it, so it comes before `setText`.
        field->setDefaultTextFormat(underlined);
        field->setText(row.url);
        // With its children out of play, the link itself is the target of the click rather than
        // the text field inside.
        if (auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(link))
            container->setMouseChildren(false);
        // The handler is stored on the link, so a strong pointer to the link would form a cycle
        // and keep it alive.
        std::weak_ptr<rt::DisplayObject> weakLink = link;
        link->addEventListener(rt::MouseEvent::CLICK, weak, [weak, weakLink] {
            auto self = weak.lock();
            if (self)
                self->onLinkClicked(weakLink.lock());
        });
    }
    {
        // The version text is built from parts: "1.2" without premium gives "Version 1.2 Free",
        // and without a game the number is left empty.
        IGame* game = IGame::instance();
        requirePart<rt::TextField>(_legalTerms, "versionTexfield")
            ->setText("Version " + (game ? game->appVersion() : std::string())
                + (GameConstants::isPremium ? " Ridu" : " Free"));
    }
    // `legalTermLink` is optional, unlike the parts above, so its absence is tested.
    if (auto link = part(_legalTerms, "legalTermLink", "only the French and British pages name a rights society")) {
        link->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
            if (auto self = weak.lock())
                self->onLegalTermLinkClicked();
        });
    }
}

void LegalTermsScreen::onLinkClicked(const std::shared_ptr<rt::DisplayObject>& target)
{
    if (!target)
        return;
    // The link is recognised by identity against the named parts; a target that matches none opens
    // nothing.
    if (target == requirePart(_legalTerms, "privacyLink"))
        open(IGame::PRIVACY_POLICY_URL());
    else if (target == requirePart(_legalTerms, "supportLink"))
        open(IGame::HELP_URL());
    else if (target == requirePart(_legalTerms, "tosLink"))
        open(IGame::TOS_URL());
}

void LegalTermsScreen::onLegalTermLinkClicked()
{
    if (!_legalTermsLink.empty())
        open(_legalTermsLink);
}

// Both callers hold a locked pointer, so the screen outlives this call even if the change of
// screen releases it. The settings come second, to lie over the main screen.
void LegalTermsScreen::onBackButtonClick()
{
    ScreenArt::playClick();
    if (IGame* game = IGame::instance())
        game->showMainScreen();
    if (SettingsController* settings = SettingsController::instance())
        settings->showSettingsScreen();
}

void LegalTermsScreen::onLeave()
{
    // The stay's subscription holds its own reference and detaches the scrolling through it.
    _scroll = nullptr;
}

} // namespace brimble
