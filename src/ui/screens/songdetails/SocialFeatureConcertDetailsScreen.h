#pragma once

#include "ui/generic/Screen.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class MovieClip;
}

namespace brimble {

class BandsInTownEventData;
class OpenURLEvent;
struct ScreenRegistry;

// The page of one concert of an artist: title, line-up, date, venue, a button to buy tickets, one
// that offers the venue on a map and one that opens the concert service's own app.
class SocialFeatureConcertDetailsScreen : public Screen {
public:
    static std::shared_ptr<SocialFeatureConcertDetailsScreen> create(std::shared_ptr<BandsInTownEventData> eventData);
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    void setCloseCallback(std::function<void()> callback) { _closeCallback = std::move(callback); }

    // Only web addresses leave the game as ticket pages: a reply's "javascript:", "file:" or
    // app-scheme link is not opened.
    static bool isTicketAddress(std::string_view url);
    // The venue's place line: its city, region and country joined by ", ", leaving out those it lacks.
    static std::string placeLine(const std::string& city, const std::string& region, const std::string& country);

    const std::shared_ptr<rt::MovieClip>& concertDetails() const { return _concertDetails; }
    const std::shared_ptr<rt::MovieClip>& header() const { return _header; }

private:
    explicit SocialFeatureConcertDetailsScreen(std::shared_ptr<BandsInTownEventData> eventData)
        : _event(std::move(eventData))
    {
    }
    void onArrive() override;
    void onVenueClick();
    void onBuyTicketsClick();
    void onConcertAppClick();
    void onOpenUrlSuccess(OpenURLEvent& event);
    void back();

    std::shared_ptr<BandsInTownEventData> _event;
    std::function<void()> _closeCallback;
    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<rt::MovieClip> _concertDetails;
};

} // namespace brimble
