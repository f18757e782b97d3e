#include "ui/screens/songdetails/SocialFeatureConcertDetailsScreen.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/settings/GameConfig.h"
#include "core/util/DeviceUtil.h"
#include "art/SymbolLibrary.h"
#include "logic/ServerCallManager.h"
#include "logic/controller/QuizController.h"
#include "music/bandsInTown/BandsInTownEventData.h"
#include "platform/native/AirCapabilities.h"
#include "platform/native/OpenURLEvent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/net/Navigation.h"
#include "runtime/net/URLRequest.h"
#include "core/translations/FontManager.h"
#include "ui/MobileUIUtils.h"
#include "core/translations/TranslationManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "core/seams/IScreenManager.h"
#include "ui/popups/ScreenRegistry.h"
#include "ui/screens/songdetails/SongPageArt.h"

#include <cctype>

namespace brimble {

namespace {

constexpr const char* TAG = "SocialFeatureConcertDetailsScreen";

void logEvent(const std::string& name, const rt::Value& properties = rt::Value::null())
{
    if (IGame* game = IGame::instance())
        game->logEvent(name, properties);
}

} // namespace

std::shared_ptr<SocialFeatureConcertDetailsScreen> SocialFeatureConcertDetailsScreen::create(
    std::shared_ptr<BandsInTownEventData> eventData)
{
    std::shared_ptr<SocialFeatureConcertDetailsScreen> screen(new SocialFeatureConcertDetailsScreen(std::move(eventData)));
    screen->addEventListener(
        rt::Event::ADDED_TO_STAGE, screen.get(), &SocialFeatureConcertDetailsScreen::onAddedToStage);
    return screen;
}

const rt::ClassInfo& SocialFeatureConcertDetailsScreen::classInfo() const
{
    static const rt::ClassInfo& info = AbstractScreen::registerScreenClass(
        ScreenRegistry::instance().SocialFeatureConcertDetailsScreen.qualifiedName, [] { return create(nullptr); });
    return info;
}

void SocialFeatureConcertDetailsScreen::registerScreen(ScreenRegistry& registry)
{
    AbstractScreen::registerScreenClass(
        registry.SocialFeatureConcertDetailsScreen.qualifiedName, [] { return create(nullptr); });
    registry.SocialFeatureConcertDetailsScreen.factory
        = [](const std::shared_ptr<BandsInTownEventData>& event) { return create(event); };
    registry.SocialFeatureConcertDetailsScreen.setCloseCallback = [](rt::DisplayObject& screen, IScreenManager::Callback callback) {
        if (auto* details = dynamic_cast<SocialFeatureConcertDetailsScreen*>(&screen))
            details->setCloseCallback(std::move(callback));
    };
}

bool SocialFeatureConcertDetailsScreen::isTicketAddress(std::string_view url)
{
    auto startsWith = [url](std::string_view scheme) {
        if (url.size() <= scheme.size())
            return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i])
                return false;
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://"))
        return false;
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
        if (!line.empty())
            line += ", ";
        line += *piece;
    }
    return line;
}

void SocialFeatureConcertDetailsScreen::onAddedToStage()
{
    removeEventListener(rt::Event::ADDED_TO_STAGE, this, &SocialFeatureConcertDetailsScreen::onAddedToStage);
    std::weak_ptr<SocialFeatureConcertDetailsScreen> weak
        = std::static_pointer_cast<SocialFeatureConcertDetailsScreen>(sharedDisplayObject());
    MobileUIUtils::registerBackButtonForAndroid([weak](rt::KeyboardEvent&) {
        if (auto self = weak.lock())
            self->back();
    });

    _header = SongPageArt::makeHeader("ON_TOUR_BTN");
    if (auto backButton = SongPageArt::clip(_header, "backButton"))
        backButton->addEventListener(rt::MouseEvent::CLICK, this, &SocialFeatureConcertDetailsScreen::back);
    addChild(_header);

    _concertDetails = SymbolLibrary::instance().createAs<rt::MovieClip>("SocialFeatureConcertDetails");
    _concertDetails->setScaleX(SongPageArt::scaleRatio());
    _concertDetails->setScaleY(SongPageArt::scaleRatio());
    _concertDetails->setX(UIUtils::stageWidth / 2.0);
    _concertDetails->setY(UIUtils::stageHeight / 2.0);

    std::string lineUp;
    std::string date;
    std::string title;
    auto venue = std::make_shared<BandsInTownVenue>(rt::Value::newObject());
    if (_event) {
        auto artists = _event->artists();
        for (double i = 0; i < artists->count(); ++i)
            lineUp += artists->getAt(i)->name() + "\n";
        date = _event->getDatetime("MMMM dd, h:mm a");
        title = _event->title();
        venue = _event->venue();
    }
    auto buttonVenue = SongPageArt::clip(_concertDetails, "buttonVenue");
    auto set = [](const std::shared_ptr<rt::TextField>& field, const std::string& text) {
        if (field)
            FontManager::setFormatedText(field, text);
    };
    set(SongPageArt::field(_concertDetails, "artistsText"), lineUp);
    set(SongPageArt::field(_concertDetails, "dateTxt"), date);
    set(SongPageArt::field(buttonVenue, "addrTxt1"), venue->name());
    set(SongPageArt::field(buttonVenue, "addrText2"), placeLine(venue->city(), venue->region(), venue->country()));
    if (auto titleField = SongPageArt::field(_concertDetails, "title")) {
        FontManager::setFormatedText(titleField, title);
        UIUtils::reduceFontSizeIfWidthTooBig(titleField, 10);
    }
    auto translate = [](const std::shared_ptr<rt::TextField>& field, std::string_view key) {
        if (field)
            TranslationManager::setText(field, key);
    };
    translate(SongPageArt::field(_concertDetails, "artistLabel"), "BANDS_LINE_UP_LABEL");
    translate(SongPageArt::field(_concertDetails, "dateLabel"), "BANDS_DATE_LABEL");
    translate(SongPageArt::field(buttonVenue, "venueLabel"), "BANDS_VENUE_LABEL");
    auto actionButton = SongPageArt::clip(_concertDetails, "actionButton");
    translate(SongPageArt::field(actionButton, "textfield"), "BANDS_BUY_TICKETS_LABEL");

    for (const char* rsvp : {"playerGoingButton", "playerMaybeGoingBtn"})
        if (auto button = ScreenArt::child(_concertDetails, rsvp))
            button->setVisible(false);

    if (buttonVenue)
        buttonVenue->addEventListener(rt::MouseEvent::CLICK, this, &SocialFeatureConcertDetailsScreen::onVenueClick);
    if (actionButton)
        actionButton->addEventListener(
            rt::MouseEvent::CLICK, this, &SocialFeatureConcertDetailsScreen::onBuyTicketsClick);
    if (auto app = ScreenArt::child(_concertDetails, "bandsInTownBtn"))
        app->addEventListener(rt::MouseEvent::CLICK, this, &SocialFeatureConcertDetailsScreen::onConcertAppClick);
    addChild(_concertDetails);
}

void SocialFeatureConcertDetailsScreen::onVenueClick()
{
    ScreenArt::playClick();
    IGame* game = IGame::instance();
    if (game && game->quizController())
        game->quizController()->showSocialPopUp("showMapVenue", _event ? _event->data() : rt::Value::null());
    logEvent("BandsInTown Map Opened", rt::Value::object({{"event", rt::Value(_event ? _event->title() : "")}}));
}

void SocialFeatureConcertDetailsScreen::onBuyTicketsClick()
{
    ScreenArt::playClick();
    IGame* game = IGame::instance();
    if (game && game->serverCallManager())
        game->serverCallManager()->incrementCounter("bandsintown_buyTicketsURLOpened");
    logEvent("BandsInTown Purchase Ticket URL Opened",
        rt::Value::object({{"event", rt::Value(_event ? _event->title() : "")}}));
    const std::string url = _event ? _event->ticketURL() : std::string();
    if (!isTicketAddress(url)) {
        Logger::warn(TAG, "the concert's ticket link is no web address; not opened: " + url);
        return;
    }
    rt::navigateToURL(rt::URLRequest(url));
}

void SocialFeatureConcertDetailsScreen::onConcertAppClick()
{
    ScreenArt::playClick();
    if (DeviceUtil::isiOS()) {
        auto& capabilities = AirCapabilities::instance();
        capabilities.addEventListener(
            OpenURLEvent::OPEN_URL_SUCCESS, this, &SocialFeatureConcertDetailsScreen::onOpenUrlSuccess);
        capabilities.openExternalApplication(
            {"fb123966167614127bit://", "bit://"}, GameConfig::CONCERT_APP_IOS_STORE_URL);
    } else if (DeviceUtil::isAndroid()) {
        logEvent("BandsInTown AppStore Link Opened");
        rt::navigateToURL(rt::URLRequest(GameConfig::CONCERT_APP_ANDROID_STORE_URL));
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
    AirCapabilities::instance().removeEventListener(
        OpenURLEvent::OPEN_URL_SUCCESS, this, &SocialFeatureConcertDetailsScreen::onOpenUrlSuccess);
}

void SocialFeatureConcertDetailsScreen::back()
{
    MobileUIUtils::unRegisterBackButtonForAndroid();
    if (_closeCallback)
        _closeCallback();
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

} // namespace brimble
