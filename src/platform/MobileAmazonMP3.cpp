/*
 * Opens the most specific store page a song's data allows: its album, else its track, else a
 * search for artist and title.
 */
#include "platform/MobileAmazonMP3.h"

#include "media/Song.h"
#include "platform/native/AirAmazonMP3.h"

namespace brimble {

void MobileAmazonMP3::openSong(const Song& song)
{
    AirAmazonMP3& store = AirAmazonMP3::getInstance();
    std::optional<std::string> referrer;
    if (!_referrerName.empty())
        referrer = _referrerName;
    // An empty id counts as missing, just like an absent one.
    if (song.albumASIN && !song.albumASIN->empty())
        store.showAlbumDetails(song.albumASIN, song.trackASIN, referrer);
    else if (song.trackASIN && !song.trackASIN->empty())
        store.showTrackDetails(song.trackASIN, referrer);
    else
        store.search(song.artist.value_or("") + " " + song.title.value_or(""), referrer);
}

} // namespace brimble
