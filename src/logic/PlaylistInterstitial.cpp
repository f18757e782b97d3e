/*
 * Reads the page data attached to a quiz into optional fields, once, in the constructor; an absent
 * key leaves its field empty.
 */
#include "logic/PlaylistInterstitial.h"

#include "logic/ValueReader.h"
#include "logic/controller/QuizController.h"
#include "runtime/values/Error.h"

namespace brimble {

PlaylistInterstitial::PlaylistInterstitial(const rt::Value& data, std::optional<std::string> genreId)
    : _genreId(std::move(genreId))
{
    // Data that is not an object counts as having no keys, so undefined gives empty fields instead
    // of a failure.
    auto has = [&](std::string_view key) { return data.isObject() && data.hasOwn(key); };
    if (has("ref"))
        _ref = ValueReader::text(data.get("ref"));
    // An advertiser ends the reading: locales then stays null, unchecked, and userOwnsPlaylist()
    // is false.
    if (has("advertiser")) {
        _advertiser = ValueReader::text(data.get("advertiser"));
        return;
    }
    if (has("image"))
        _image = ValueReader::text(data.get("image"));
    if (has("redirectionUrl"))
        _redirectionUrl = ValueReader::text(data.get("redirectionUrl"));
    if (has("facebookUrl"))
        _facebookUrl = ValueReader::text(data.get("facebookUrl"));
    if (has("twitterLogin"))
        _twitterLogin = ValueReader::text(data.get("twitterLogin"));
    if (has("locales")) {
        rt::Value locales = data.get("locales");
        if (!locales.isArray() && !locales.isNull())
            throw rt::TypeError("the interstitial's \"locales\" is not a list");
        _locales = locales;
    }
    if (has("facebookPageId"))
        _facebookPageId = ValueReader::text(data.get("facebookPageId"));
    // Asked once here, so a later change of ownership does not show; without a genreId it is
    // false.
    _userOwnsPlaylist = _genreId && QuizController::userOwnPlaylist(*_genreId);
}

} // namespace brimble
