/*
 * Keeps one cover-art prefix for the whole process and derives what callers read from the model's
 * fields: the picture URL, copies of the lists and the artist test. The URL is joined at each
 * call, so a changed prefix also applies to playlists that are already loaded.
 */
#include "logic/vo/Playlist.h"

#include "runtime/reflect/Reflection.h"
#include "runtime/testing/ResetList.h"

namespace brimble {

namespace {

std::string& prefixInForce()
{
    static std::string prefix {Playlist::DEFAULT_PIC_URL_PREFIX};
    // Registered on the first use of the prefix, since both statics are set up together.
    static const rt::testing::ResetOnce resetRegistration {"brimble::Playlist", &Playlist::resetForTesting};
    return prefix;
}

rt::Value copyOf(const rt::Value& list)
{
    // A field that holds no array reads as a new empty list, so callers need not test for null.
    if (!list.isArray())
        return rt::Value::newArray();
    return rt::Value(rt::Array::create(list.asArray()->items));
}

} // namespace

const std::string& Playlist::PIC_URL_PREFIX()
{
    return prefixInForce();
}

void Playlist::setPIC_URL_PREFIX(std::string prefix)
{
    prefixInForce() = std::move(prefix);
}

Playlist::Playlist(std::string identity)
    : BrimModel(std::move(identity))
{
}

std::optional<std::string> Playlist::picUrl() const
{
    if (!_picUrl)
        return std::nullopt;
    // Nothing is put between the parts, so the prefix must end in its own slash: "covers/" and
    // "a.jpg" give "covers/a.jpg".
    return PIC_URL_PREFIX() + *_picUrl;
}

rt::Value Playlist::categories() const
{
    return copyOf(_categories);
}

rt::Value Playlist::locales() const
{
    return copyOf(_locales);
}

bool Playlist::isArtistPlaylist() const
{
    if (!_categories.isArray())
        return false;
    for (const auto& category : _categories.asArray()->items) {
        // The match is exact: "Artist" does not count, and entries that are no strings are passed
        // over.
        if (category.isString() && category.asString() == "artist")
            return true;
    }
    return false;
}

void Playlist::resetForTesting()
{
    prefixInForce() = std::string(DEFAULT_PIC_URL_PREFIX);
}

RT_REFLECT(Playlist, "com.corvane.brimble.logic.vo::Playlist", brim::BrimModel)
{
    RT_FIELD(_name).internal();
    RT_FIELD(_picUrl).internal();
    RT_FIELD(_price).internal();
    RT_FIELD(_basePrice).internal();
    RT_FIELD(_saleEnd).internal();
    RT_FIELD(_buyCount).internal();
    RT_FIELD(_categories).internal();
    RT_FIELD(_international).internal();
    RT_FIELD(_locales).internal();
    RT_FIELD(_newRelease).internal();
    RT_FIELD(_releaseDate).internal();
    RT_FIELD(_userXP).internal();
    RT_FIELD(sentCount);
    RT_FIELD(isActivated);
}

} // namespace brimble
