/*
 * Holds the data of a sponsored page, filled by the constructor and then read through getters;
 * there are no setters. An empty optional means the key was not read, either because it was absent
 * or because an advertiser cut the reading short, so callers check before use.
 */
#pragma once

#include "runtime/values/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace brimble {

// The sponsored-playlist page that may come attached to a quiz.
class PlaylistInterstitial {
public:
    static constexpr std::string_view BUY_TRACKING_TYPE = "buy";
    static constexpr std::string_view LIKE_TRACKING_TYPE = "like";
    static constexpr std::string_view FOLLOW_TRACKING_TYPE = "follow";
    static constexpr std::string_view INTERSTITIAL_VIEW_TRACKING_TYPE = "interView";

    // Throws rt::TypeError when "locales" is there but not a list.
    PlaylistInterstitial(const rt::Value& data, std::optional<std::string> genreId);

    // The getters that return references point into this object, so a caller that keeps a value
    // longer than the object needs a copy.
    const std::optional<std::string>& getGenreId() const { return _genreId; }
    const std::optional<std::string>& getImage() const { return _image; }
    const std::optional<std::string>& getRedirectionUrl() const { return _redirectionUrl; }
    const std::optional<std::string>& getFacebookUrl() const { return _facebookUrl; }
    const std::optional<std::string>& getTwitterLogin() const { return _twitterLogin; }
    bool userOwnsPlaylist() const { return _userOwnsPlaylist; }
    const rt::Value& getLocales() const { return _locales; }
    const std::optional<std::string>& getRef() const { return _ref; }
    const std::optional<std::string>& getFacebookPageId() const { return _facebookPageId; }
    const std::optional<std::string>& getAdvertiser() const { return _advertiser; }

private:
    std::optional<std::string> _genreId;
    std::optional<std::string> _image;
    std::optional<std::string> _redirectionUrl;
    std::optional<std::string> _facebookUrl;
    std::optional<std::string> _twitterLogin;
    // Null until a list is read, and a null in the data is accepted too, so callers test for it
    // before going through the entries.
    rt::Value _locales {rt::Value::null()};
    bool _userOwnsPlaylist {false};
    std::optional<std::string> _ref;
    std::optional<std::string> _facebookPageId;
    std::optional<std::string> _advertiser;
};

} // namespace brimble
