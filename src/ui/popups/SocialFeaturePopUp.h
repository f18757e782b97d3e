#pragma once

// The bottom sheet through which a player shares a song ("fb": on a wall; "tellAFriend": by
// Facebook, e-mail, text message or the companion messaging app) or opens a concert venue in a
// web map search ("showMapVenue"). It stands 605 units above the stage's bottom edge; its exit
// calls the close callback before it asks for the removal.

#include "runtime/values/Value.h"
#include "ui/popups/FeaturePopUp.h"

#include <optional>
#include <string>

namespace brimble {

class FacebookFriend;
class Song;

class SocialFeaturePopUp final : public FeaturePopUp {
public:
    static constexpr std::string_view FACEBOOK_POPUP_TYPE = "fb";
    static constexpr std::string_view TELL_A_FRIEND_POPUP_TYPE = "tellAFriend";
    static constexpr std::string_view SHOW_MAP_VENUE_POPUP_TYPE = "showMapVenue";
    static constexpr std::string_view EXIT_LABEL = "exit";
    static constexpr double LIFT = 605;
    // The counter the game server keeps of venues opened on the map.
    static constexpr std::string_view SHOW_VENUE_COUNTER = "bandsintown_showVenueOnMap";

    static std::shared_ptr<SocialFeaturePopUp> create(const std::string& type, bool isPlayerSignedOnToFacebook);
    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();

    // The concert event of "showMapVenue": an object whose "venue" holds "name", "city", "region"
    // and "country", as the concert listing names them.
    rt::Value data;
    // The song of "fb" and "tellAFriend".
    std::shared_ptr<Song> song;
    Callback closeCallback;

    // The screen manager hands its popups their subject as a value, which holds class instances
    // only: a song travels in it wrapped, and setData unwraps it. Null for no song.
    static rt::Value songData(const std::shared_ptr<Song>& song);
    // Keeps the subject as `data`, and as `song` when it carries one.
    void setData(const rt::Value& value);

    const std::string& type() const { return _type; }
    const std::shared_ptr<rt::MovieClip>& container() const { return _container; }
    const std::shared_ptr<rt::MovieClip>& content() const { return _content; }

    // The map search query of a venue: each part encoded as a URI component with its blanks as
    // "+", the parts joined with "+"; no part can reach into the query's other parameters.
    static std::string venueQuery(
        std::string_view name, std::string_view city, std::string_view region, std::string_view country);

private:
    SocialFeaturePopUp(std::string type, bool isSignedOnFacebook);
    void build() override;
    void configPopUp(const std::shared_ptr<rt::MovieClip>& popup);
    void onShowVenueOnMappingApp();
    void onShareOnFBPopUpToMyWallClick();
    void onShareOnFBPopUpToFriendWallClick();
    void onPopUpTellAFriendFacebookClick();
    void onFacebookFriendSelected(const std::shared_ptr<FacebookFriend>& friendData);
    void onMessagePostedOnFacebook(const rt::Value& reply);
    void onPopUpTellAFriendEmailClick();
    void onPopUpTellAFriendNatterlyClick();
    void onPopUpTellAFriendSendSMSClick();
    void onDismissClick();
    void dismiss(bool clickSound);
    void showNotSignedIn();
    bool hasSong() const;

    std::string _type;
    bool _isSignedOnFacebook {false};
    std::shared_ptr<rt::MovieClip> _container;
    std::shared_ptr<rt::MovieClip> _content;
};

} // namespace brimble
