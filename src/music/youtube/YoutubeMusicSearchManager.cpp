/*
 * Runs one search object at a time and turns its success or failure into the same end event.
 * Results aren't copied: getNextVideo asks the current search object, which is kept after its end.
 */
#include "music/youtube/YoutubeMusicSearchManager.h"

#include "music/youtube/MusicVideoSearch.h"

namespace brimble {

YoutubeMusicSearchManager::SearchType& YoutubeMusicSearchManager::defaultSearchType()
{
    // Starts as an empty function, which makes search() build a MusicVideoSearch. The reference
    // lets a caller replace it for later searches.
    static SearchType type;
    return type;
}

void YoutubeMusicSearchManager::search(
    const std::string& artist, const std::string& track, const std::optional<SearchType>& searchType)
{
    // Must come before _helper is replaced, because the listener ids belong to the old search; its
    // late end is then no longer reported.
    removeListeners();
    const SearchType& make = searchType && *searchType ? *searchType : defaultSearchType();
    _helper = make ? make() : std::make_shared<MusicVideoSearch>();
    if (!_helper)
        _helper = std::make_shared<MusicVideoSearch>();
    _helper->setArtist(artist);
    _helper->setTrack(track);
    std::weak_ptr<YoutubeMusicSearchManager> self = weak_from_this();
    _completeListener = _helper->addEventListener(IMusicVideoSearch::COMPLETE, [self](rt::Event&) {
        if (auto manager = self.lock())
            manager->onMusicVideoSearchComplete();
    });
    _failedListener = _helper->addEventListener(IMusicVideoSearch::FAILED, [self](rt::Event&) {
        if (auto manager = self.lock())
            manager->onMusicVideoSearchFailed();
    });
    _helper->start();
}

std::shared_ptr<VideoData> YoutubeMusicSearchManager::getNextVideo()
{
    return _helper ? _helper->getNextVideo() : nullptr;
}

void YoutubeMusicSearchManager::removeListeners()
{
    if (!_helper)
        return;
    _helper->removeEventListener(_completeListener);
    _helper->removeEventListener(_failedListener);
}

void YoutubeMusicSearchManager::onMusicVideoSearchComplete()
{
    // Listeners go before the event: a handler may start a new search at once, and removing them
    // afterwards would cut off that new one.
    removeListeners();
    dispatchEvent(std::make_shared<rt::Event>(ON_SEARCH_DONE));
}

void YoutubeMusicSearchManager::onMusicVideoSearchFailed()
{
    // The caller still hears of the end, with no video, instead of waiting for good.
    removeListeners();
    dispatchEvent(std::make_shared<rt::Event>(ON_SEARCH_DONE));
}

} // namespace brimble
