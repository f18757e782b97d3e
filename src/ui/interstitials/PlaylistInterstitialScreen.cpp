/*
 * Shows a playlist campaign whose picture, links and reference come from campaign data, and offers
 * only the buttons that this data supports. Arriving on the stage checks the data once, then wires
 * or hides each button. Taps that leave the screen close it through the hand-back first and open
 * the shop or a web page after that; like and follow leave it open. Taps other than the close
 * button's are logged as game events, and buy, follow and like are also reported to the
 * interstitial controller.
 */
#include "ui/interstitials/PlaylistInterstitialScreen.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "logic/PlaylistInterstitial.h"
#include "logic/controller/InterstitialController.h"
#include "logic/controller/ShopController.h"
#include "platform/native/AirCapabilities.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/net/Navigation.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/interstitials/InterstitialScreen.h"
#include "ui/popups/FeaturePopUp.h"

#include <cctype>

namespace brimble {

namespace {

void logEvent(const std::string& name, const rt::Value& properties)
{
    if (IGame* game = IGame::instance())
        game->logEvent(name, properties);
}

void report(const std::optional<std::string>& ref, std::string_view type)
{
    // A campaign without a reference is reported as an empty string here, while the game event's
    // properties carry it as null.
    if (InterstitialController* controller = InterstitialController::instance())
        controller->logFeaturedPlaylistEvent(ref.value_or(""), std::string(type));
}

} // namespace

const rt::ClassInfo& PlaylistInterstitialScreen::classRecord()
{
    // No factory is given: this screen is made through create, from a playlist campaign and not
    // from a general interstitial entry.
    static const rt::ClassInfo& info = InterstitialScreen::declareScreen(
        "PlaylistInterstitialScreen", nullptr, &rt::displayClassInfo("flash.display::Sprite"));
    return info;
}
const rt::ClassInfo& PlaylistInterstitialScreen::classInfo() const
{
    return classRecord();
}

std::shared_ptr<PlaylistInterstitialScreen> PlaylistInterstitialScreen::create(
    const std::shared_ptr<PlaylistInterstitial>& interstitial)
{
    return std::shared_ptr<PlaylistInterstitialScreen>(new PlaylistInterstitialScreen(interstitial));
}

// The campaign must not be null, since the methods below read it without a check.
PlaylistInterstitialScreen::PlaylistInterstitialScreen(std::shared_ptr<PlaylistInterstitial> interstitial)
    : _interstitial(std::move(interstitial))
{
}

// Accepts ASCII letters, digits and underscores, whatever the locale: "my_page1" passes, while
// "my.page", "a/b" and an empty name do not.
bool PlaylistInterstitialScreen::isPlainName(std::string_view name)
{
    if (name.empty())
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

bool PlaylistInterstitialScreen::isWebLink(std::string_view url)
{
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() <= prefix.size())
            return false;
        // Only the address is lowered, so the prefixes have to be written in lower case. The cast
        // matters because tolower is undefined for negative char values.
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i])
                return false;
        return true;
    };
    return (startsWith("http://") || startsWith("https://")) && rt::isOpenableAddress(url);
}

std::string PlaylistInterstitialScreen::imageAddress(const std::string& image)
{
    // An address such as "pics/{platform}/a.png" becomes "pics/mobile/a.png".
    return FeaturePopUp::replaceFirst(image, "{platform}", "mobile");
}

void PlaylistInterstitialScreen::listenForClick(
    const std::shared_ptr<rt::DisplayObject>& target, void (PlaylistInterstitialScreen::*handler)())
{
    if (!target)
        return;
    // The targets are children of this screen, so a strong reference in their listeners would form
    // a cycle and keep the screen alive for good.
    std::weak_ptr<rt::DisplayObject> weak = sharedDisplayObject();
    target->addEventListener(rt::MouseEvent::CLICK, weak, [this, weak, handler] {
        // Held to the handler's end: its close goes home, which replaces this screen, and its
        // tracking still reads the campaign.
        if (auto alive = weak.lock())
            (this->*handler)();
    });
}

void PlaylistInterstitialScreen::onArrive()
{
    InterstitialScreen::paintBackdrop(graphics());
    _content = FeaturePopUp::createSymbol("InterstitialTemplate");
    _content->setX(UIUtils::stageWidth * 0.5);
    _content->setY(UIUtils::stageHeight * 0.5);
    _content->setScaleX(UIUtils::scaleRatio);
    _content->setScaleY(UIUtils::scaleRatio);
    addChild(_content);
    if (const auto& image = _interstitial->getImage()) {
        // The callback captures nothing: the container to fill is handed to the loader and comes
        // back with the picture, so no reference to this screen is held while it loads.
        PictureManager::loadImage(
            imageAddress(*image),
            [](const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container) {
                if (auto target = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(container))
                    target->addChild(rt::Bitmap::create(data));
            },
            requirePart(_content, "image"));
    } else {
        Logger::warn("PlaylistInterstitialScreen", "the campaign has no picture");
    }
    requirePart(_content, "overlay")->setVisible(false);

    // The device opens the page and the account by name: only plain names go there.
    const std::string facebookUrl = _interstitial->getFacebookUrl().value_or("");
    const std::string pageId = _interstitial->getFacebookPageId().value_or("");
    const std::string login = _interstitial->getTwitterLogin().value_or("");
    // The like button needs both the page's address and a plain page id, although the id alone is
    // used to open it. With an address and the id "my page" the button stays hidden and a warning
    // is logged.
    const bool like = !facebookUrl.empty() && isPlainName(pageId);
    const bool follow = !login.empty() && isPlainName(login);
    // A link that the campaign simply does not offer is no cause for a warning; only one that is
    // present and unusable is.
    if (!facebookUrl.empty() && !like)
        Logger::warn("PlaylistInterstitialScreen", "the campaign's page id is not a plain name: " + pageId);
    if (!login.empty() && !follow)
        Logger::warn("PlaylistInterstitialScreen", "the campaign's Twitter login is not a plain name: " + login);
    auto facebookButton = requirePart(_content, "facebookButton");
    auto twitterButton = requirePart(_content, "twitterButton");
    if (like) {
        listenForClick(facebookButton, &PlaylistInterstitialScreen::onLike);
        // A button left alone moves to the middle. The template's origin is at the centre of the
        // stage, so a width of 200 gives x = -100.
        if (!follow)
            facebookButton->setX(-facebookButton->width() * 0.5);
    } else {
        facebookButton->setVisible(false);
    }
    if (follow) {
        listenForClick(twitterButton, &PlaylistInterstitialScreen::onFollow);
        if (!like)
            twitterButton->setX(-twitterButton->width() * 0.5);
    } else {
        twitterButton->setVisible(false);
    }
    auto buy = requirePart(_content, "buyPlaylistButton");
    // An owned playlist hides just this button; the picture below can still be tapped.
    if (_interstitial->userOwnsPlaylist())
        buy->setVisible(false);
    else
        listenForClick(buy, &PlaylistInterstitialScreen::onBuyPlaylist);
    auto image = requirePart<rt::Sprite>(_content, "image");
    listenForClick(image, &PlaylistInterstitialScreen::onImageClick);
    image->setButtonMode(true);
    // Added after the template, so the close button lies on top of it.
    displayTheCloseButton();
}

void PlaylistInterstitialScreen::displayTheCloseButton()
{
    auto button = InterstitialScreen::createCloseButton();
    if (!button)
        return;
    listenForClick(button, &PlaylistInterstitialScreen::onClose);
    addChild(button);
}

rt::Value PlaylistInterstitialScreen::refProperties() const
{
    return rt::Value::object(
        {{"ref", _interstitial->getRef() ? rt::Value(*_interstitial->getRef()) : rt::Value::null()}});
}

void PlaylistInterstitialScreen::onImageClick()
{
    const auto& url = _interstitial->getRedirectionUrl();
    // Without a link the picture acts as the buy button. Returning here keeps the click sound, the
    // close and the tracking from being done twice.
    if (!url) {
        onBuyPlaylist();
        return;
    }
    FeaturePopUp::playClickSound();
    // The hand-back comes before the browser opens, so the game has already moved on when the
    // player returns. The event is logged even if the link is refused.
    _handBack.close(false, this);
    // Campaign data decides where the link goes: only web pages leave the game.
    if (isWebLink(*url))
        rt::navigateToURL(rt::URLRequest(*url));
    else
        Logger::warn("PlaylistInterstitialScreen", "not opened, not a web link: " + *url);
    logEvent("Playlist Interstitial Action", refProperties());
}

void PlaylistInterstitialScreen::onBuyPlaylist()
{
    FeaturePopUp::playClickSound();
    // The close goes home, so it has to come before the shop shows the playlist. The campaign is
    // still readable afterwards because the click listener holds this screen until the handler
    // ends.
    _handBack.close(false, this);
    if (ShopController* shop = ShopController::instance())
        shop->showPlaylistInfo(
            _interstitial->getGenreId().value_or(""), rt::Value("Playlist Interstitial Screen"), true, true);
    logEvent("Playlist Interstitial Buy Playlist", refProperties());
    report(_interstitial->getRef(), PlaylistInterstitial::BUY_TRACKING_TYPE);
}

void PlaylistInterstitialScreen::onFollow()
{
    FeaturePopUp::playClickSound();
    // The player is told when the account cannot be opened, but the tap is logged and reported in
    // either case, and the screen stays up.
    if (!AirCapabilities::instance().redirectToTwitterAccount(_interstitial->getTwitterLogin().value_or("")))
        FeaturePopUp::tellCannotOpen();
    logEvent("Playlist Interstitial Follow", refProperties());
    report(_interstitial->getRef(), PlaylistInterstitial::FOLLOW_TRACKING_TYPE);
}

void PlaylistInterstitialScreen::onLike()
{
    FeaturePopUp::playClickSound();
    // Opens the page by its id, which was checked on arrival; a failure is handled as for follow.
    if (!AirCapabilities::instance().redirectToPageId(_interstitial->getFacebookPageId().value_or("")))
        FeaturePopUp::tellCannotOpen();
    logEvent("Playlist Interstitial Like", refProperties());
    report(_interstitial->getRef(), PlaylistInterstitial::LIKE_TRACKING_TYPE);
}

void PlaylistInterstitialScreen::onClose()
{
    // A plain close logs no event and sends no report from here.
    FeaturePopUp::playClickSound();
    _handBack.close(false, this);
}

void PlaylistInterstitialScreen::destroy()
{
    // Applies when the screen is removed without having been closed and a flow still waits for it;
    // a hand-back already made is left alone.
    if (!_handBack.handedBack() && InterstitialHandBack::flowIsWaiting())
        _handBack.release();
}

} // namespace brimble
