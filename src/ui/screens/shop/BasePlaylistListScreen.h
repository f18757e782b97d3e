#pragma once

#include "runtime/display/Sprite.h"
#include "ui/generic/Screen.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace rt {
class MovieClip;
}

namespace brimble {

class Playlist;
class ScrollController;
class VerticalPlaylistList;

// The base of the full-screen playlist lists: the shop header over a scrolled area holding the
// sub-header with its three sort tabs and the playlists as a vertical grid. Every display rebuilds
// the whole screen with the first tab selected.
class BasePlaylistListScreen : public Screen {
public:
    using PlaylistList = std::vector<std::shared_ptr<Playlist>>;

    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& baseClassInfo();

    void init();

    const std::shared_ptr<rt::MovieClip>& header() const { return _header; }
    const std::shared_ptr<rt::Sprite>& scrollContent() const { return _scrollContent; }
    const std::shared_ptr<ScrollController>& scroller() const { return _scroller; }
    const std::shared_ptr<rt::MovieClip>& top() const { return _top; }
    const std::shared_ptr<VerticalPlaylistList>& list() const { return _list; }
    const PlaylistList& playlists() const { return *_playlists; }

    // The catalogue orders, stable: by name in the device's collation, newest first (a release
    // date that is no number counts as 0), most bought first.
    static bool byName(const Playlist& a, const Playlist& b);
    static bool byNewest(const Playlist& a, const Playlist& b);
    static bool byPopular(const Playlist& a, const Playlist& b);

protected:
    BasePlaylistListScreen();
    // What needs the screen in its shared pointer; every create() calls it.
    void attach();
    // Every display builds the whole screen anew; leaving drops its scrolling.
    void onArrive() override;
    void onLeave() override;
    virtual void createScreen() { }
    virtual void createList();
    // The translation keys of the three tabs' labels.
    virtual std::array<std::string_view, 3> tabLabels() const
    {
        return {"ALPHABETICAL_TAB", "NEWEST_TAB", "POPULAR_TAB"};
    }
    // The catalogue tabs: each sorts the playlists by its order and builds the list again.
    void connectCatalogueTabs();
    void sortAndShow(std::string_view tab, bool (*order)(const Playlist&, const Playlist&));
    // Puts the tab at "Clicked" and the two others at "Normal".
    void selectTab(std::string_view name);
    void makeTop(const std::string& title, bool translated);
    // The header's back button and the phone's back key: the previous screen of the history.
    static void back();

    std::shared_ptr<rt::Sprite> _scrollContent;
    std::shared_ptr<ScrollController> _scroller;
    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<rt::MovieClip> _top;
    std::shared_ptr<VerticalPlaylistList> _list;
    // The list shown, in the active tab's order; a category's is the catalogue's cached vector.
    std::shared_ptr<PlaylistList> _playlists {std::make_shared<PlaylistList>()};
    bool _pickPlaylist {false};
    // The counters the header shown now follows: let go when a rebuild replaces the header and when
    // the stay ends.
    Subscriptions _headerCounters;
};

} // namespace brimble
