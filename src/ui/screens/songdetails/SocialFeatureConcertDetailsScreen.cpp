/*
 * Shows one concert and sends the player on to the map popup, the ticket page or the concert
 * service's app. The page is built on the first arrival from the event it was created with, and
 * the click handlers read that same event again later; without an event the texts stay blank. A
 * ticket link has to pass isTicketAddress before it is opened. On iOS the app button is logged
 * only when the native layer reports what was opened, through a listener that serves for one
 * report.
 */
#include "ui/screens/songdetails/SocialFeatureConcertDetailsScreen.h"

#include "art/SymbolLibrary.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConfig.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "core/util/DeviceUtil.h"
#include "logic/ServerCallManager.h"
#include "logic/controller/QuizController.h"
#include "logic/vo/BandsInTownEventData.h"
#include "platform/native/AirCapabilities.h"
#include "platform/native/OpenURLEvent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/net/Navigation.h"
#include "runtime/net/URLRequest.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/popups/FeaturePopUp.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/songdetails/SongPageArt.h"

#include <cctype>

namespace brimble {

namespace {

constexpr const char* TAG = "SocialFeatureConcertDetailsScreen";

// Does nothing while there is no game, so the handlers can log without a check of their own.
void logEvent(const std::string& name, const rt::Value& properties = rt::Value::null())
{
    if (IGame* game = IGame::instance())
        game->logEvent(name, properties);
}

} // namespace

std::shared_ptr<SocialFeatureConcertDetailsScreen> SocialFeatureConcertDetailsScreen::create(
    std::shared_ptr<BandsInTownEventData> eventData)
{
    // The constructor is private, which rules out make_shared; hence the plain new.
    std::shared_ptr<SocialFeatureConcertDetailsScreen> screen(
        new SocialFeatureConcertDetailsScreen(std::move(eventData)));
    return screen;
}

const rt::ClassInfo& SocialFeatureConcertDetailsScreen::classInfo() const
{
    // The static makes the declaration run on the first call only. A page made by its class name
    // has a null event, so the code below has to cope with _event being null.
    static const rt::ClassInfo& info
        = declareScreenClass(ScreenRegistry::instance().SocialFeatureConcertDetailsScreen.qualifiedName, nullptr,
            [] { return create(nullptr); });
    return info;
}

void SocialFeatureConcertDetailsScreen::registerScreen(ScreenRegistry& registry)
{
    declareScreenClass(
        registry.SocialFeatureConcertDetailsScreen.qualifiedName, nullptr, [] { return create(nullptr); });
    registry.SocialFeatureConcertDetailsScreen.factory
        = [](const std::shared_ptr<BandsInTownEventData>& event) { return create(event); };
    // The registry hands over a plain display object. The cast picks out this page; for a screen
    // of another type the callback is dropped.
    registry.SocialFeatureConcertDetailsScreen.setCloseCallback
        = [](rt::DisplayObject& screen, IScreenManager::Callback callback) {
              if (auto* details = dynamic_cast<SocialFeatureConcertDetailsScreen*>(&screen))
                  details->setCloseCallback(std::move(callback));
          };
}

bool SocialFeatureConcertDetailsScreen::isTicketAddress(std::string_view url)
{
    auto startsWith = [url](std::string_view scheme) {
        if (url.size() <= scheme.size())
            return false;
        // Only the address is lowered, so a scheme must be passed in lower case. The cast to
        // unsigned char is needed because tolower is undefined for negative values, which bytes
        // above 0x7F can have as plain char.
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i])
                return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://"))
        return false;
    // Refuses blanks and control characters anywhere in the address. Bytes from 0x80 up pass, so
    // unescaped UTF-8 letters are accepted.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7F || c == ' ')
            return false;
    return true;
}

std::string SocialFeatureConcertDetailsScreen::placeLine(
    const std::string& city, const std::string& region, const std::string& country)
{
    // The concert service leaves a piece it does not know empty (most venues have no region): a
    // separator around it would only show an empty gap.
    std::string line;
    for (const std::string* piece : {&city, &region, &country}) {
        if (piece->empty())
            continue;
        // The separator goes in front of a piece, and only once the line has text: "Lyon", "" and
        // "France" give "Lyon, France", and three empty pieces give an empty line.
        if (!line.empty())
            line += ", ";
        line += *piece;
    }
    return line;
}

void SocialFeatureConcertDetailsScreen::onArrive()
{
    // Subscribed on every arrival, which is why it stands before the early return.
    _subscriptions.backKey([this](rt::KeyboardEvent&) { back(); });
    // The page is built on the first stay; a return from the history finds it as it was left.
    if (_header)
        return;

    _header = SongPageArt::makeHeader("ON_TOUR_BTN");
    requirePart(_header, "backButton")
        ->addEventListener(rt::MouseEvent::CLICK, this, &SocialFeatureConcertDetailsScreen::back);
    addChild(_header);

    _concertDetails = SymbolLibrary::instance().createAs<rt::MovieClip>("SocialFeatureConcertDetails");
    _concertDetails->setScaleX(SongPageArt::scaleRatio());
    _concertDetails->setScaleY(SongPageArt::scaleRatio());
    _concertDetails->setX(UIUtils::stageWidth / 2.0);
    _concertDetails->setY(UIUtils::stageHeight / 2.0);

    std::string lineUp;
    std::string date;
    std::string title;
    // A venue made from an empty object stands in when there is no event, so the address texts
    // below need no null check.
    auto venue = std::make_shared<BandsInTownVenue>(rt::Value::newObject());
    if (_event) {
        auto artists = _event->artists();
        // Each name is followed by a line break, the last one too: two artists A and B fill three
        // lines, the third empty.
        for (double i = 0; i < artists->count(); ++i)
            lineUp += artists->getAt(i)->name() + "\n";
        date = _event->getDatetime("MMMM dd, h:mm a");
        title = _event->title();
        venue = _event->venue();
    }
    auto text = [this](const std::shared_ptr<rt::DisplayObject>& from, std::string_view path) {
        return requirePart<rt::TextField>(from, path);
    };
    auto buttonVenue = requirePart(_concertDetails, "buttonVenue");
    FontManager::setFormatedText(text(_concertDetails, "artistsText"), lineUp);
    FontManager::setFormatedText(text(_concertDetails, "dateTxt"), date);
    FontManager::setFormatedText(text(buttonVenue, "addrTxt1"), venue->name());
    FontManager::setFormatedText(
        text(buttonVenue, "addrText2"), placeLine(venue->city(), venue->region(), venue->country()));
    auto titleField = text(_concertDetails, "title");
    FontManager::setFormatedText(titleField, title);
    // Has to come after the title is set, as the width of that text decides whether the font
    // shrinks.
    UIUtils::reduceFontSizeIfWidthTooBig(titleField, 10);
    TranslationManager::setText(text(_concertDetails, "artistLabel"), "BANDS_LINE_UP_LABEL");
    TranslationManager::setText(text(_concertDetails, "dateLabel"), "BANDS_DATE_LABEL");
    TranslationManager::setText(text(buttonVenue, "venueLabel"), "BANDS_VENUE_LABEL");
    auto actionButton = requirePart(_concertDetails, "actionButton");
    TranslationManager::setText(text(actionButton, "textfield"), "BANDS_BUY_TICKETS_LABEL");

    // The art brings these two buttons along, but the page gives them no click handler, so they
    // are kept out of sight.
    for (const char* rsvp : {"playerGoingButton", "playerMaybeGoingBtn"})
        requirePart(_concertDetails, rsvp)->setVisible(false);

    buttonVenue->addEventListener(rt::MouseEvent::CLICK, this, &SocialFeatureConcertDetailsScreen::onVenueClick);
    actionButton->addEventListener(rt::MouseEvent::CLICK, this, &SocialFeatureConcertDetailsScreen::onBuyTicketsClick);
    requirePart(_concertDetails, "bandsInTownBtn")
        ->addEventListener(rt::MouseEvent::CLICK, this, &SocialFeatureConcertDetailsScreen::onConcertAppClick);
    addChild(_concertDetails);
}

void SocialFeatureConcertDetailsScreen::onVenueClick()
{
    ScreenArt::playClick();
    IGame* game = IGame::instance();
    // The popup gets the event's raw data, or null without an event. The log entry below records
    // the tap and is written even when there is no controller to show the popup.
    if (game && game->quizController())
        game->quizController()->showSocialPopUp("showMapVenue", _event ? _event->data() : rt::Value::null());
    logEvent("BandsInTown Map Opened", rt::Value::object({{"event", rt::Value(_event ? _event->title() : "")}}));
}

void SocialFeatureConcertDetailsScreen::onBuyTicketsClick()
{
    ScreenArt::playClick();
    IGame* game = IGame::instance();
    // Counter and log entry record the tap and come before the link is checked, so a tap on a
    // concert without a usable link counts too.
    if (game && game->serverCallManager())
        game->serverCallManager()->incrementCounter("bandsintown_buyTicketsURLOpened");
    logEvent("BandsInTown Purchase Ticket URL Opened",
        rt::Value::object({{"event", rt::Value(_event ? _event->title() : "")}}));
    const std::string url = _event ? _event->ticketURL() : std::string();
    if (!isTicketAddress(url)) {
        Logger::warn(TAG, "the concert's ticket link is no web address; not opened: " + url);
        return;
    }
    // Where the desktop has no opener or it refuses the page, the player hears why nothing came.
    if (!rt::navigateToURL(rt::URLRequest(url)))
        FeaturePopUp::tellCannotOpen();
}

void SocialFeatureConcertDetailsScreen::onConcertAppClick()
{
    ScreenArt::playClick();
    if (DeviceUtil::isiOS()) {
        auto& capabilities = AirCapabilities::instance();
        // Added before the request, so that a result reported at once is not missed. The handler
        // takes the listener off again, and each tap adds it anew.
        capabilities.addEventListener(
            OpenURLEvent::OPEN_URL_SUCCESS, this, &SocialFeatureConcertDetailsScreen::onOpenUrlSuccess);
        capabilities.openExternalApplication(
            {"fb123966167614127bit://", "bit://"}, GameConfig::CONCERT_APP_IOS_STORE_URL);
    } else if (DeviceUtil::isAndroid()) {
        // Android goes straight to the store page, so the event is logged here without waiting for
        // a report. On a platform that is neither iOS nor Android the tap only plays the click.
        logEvent("BandsInTown AppStore Link Opened");
        if (!rt::navigateToURL(rt::URLRequest(GameConfig::CONCERT_APP_ANDROID_STORE_URL)))
            FeaturePopUp::tellCannotOpen();
    }
}

void SocialFeatureConcertDetailsScreen::onOpenUrlSuccess(OpenURLEvent& event)
{
    if (event.openType() == OpenURLEvent::TO_APP_STORE)
        logEvent("BandsInTown AppStore Link Opened");
    else if (event.openType() == OpenURLEvent::TO_APP)
        logEvent("BandsInTown App Opened");
    else
        Logger::warn("bands in town", "wrong supplied type");
    // AirCapabilities is a shared instance and this listener is meant for a single report; left
    // on, it would log later ones as well. It is removed for an unknown type too.
    AirCapabilities::instance().removeEventListener(
        OpenURLEvent::OPEN_URL_SUCCESS, this, &SocialFeatureConcertDetailsScreen::onOpenUrlSuccess);
}

void SocialFeatureConcertDetailsScreen::back()
{
    // Both the header's button and the device's back key end here. The close callback is optional
    // and runs before the screen manager is asked to change the screen.
    if (_closeCallback)
        _closeCallback();
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

} // namespace brimble
