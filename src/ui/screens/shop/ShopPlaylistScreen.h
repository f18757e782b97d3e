/*
 * Declares the shop home tab, which fills in the base shop screen's hooks and adds a search with
 * its own list and scroller. The search members are set and cleared together with the toggle, so
 * they can be null at any time the screen stands.
 */
#pragma once

#include "ui/screens/shop/BaseShopScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace brimble {

class BrowsePlaylistButton;
class HorizontalShopList;
class OwnedPlaylistButton;
class PlaylistShopSearchBar;
struct ScreenRegistry;
class VerticalPlaylistList;

// The shop home: one horizontal row per section of the catalogue's home content, the browse and
// owned-playlists buttons, and a search toggle whose results replace the rows while a query shows.
class ShopPlaylistScreen : public BaseShopScreen {
public:
    static std::shared_ptr<ShopPlaylistScreen> create();
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    std::string getTabName() const override { return std::string(PLAYLIST_TAB); }

    const std::vector<std::shared_ptr<HorizontalShopList>>& horizontalLists() const { return _horizontalLists; }
    const std::shared_ptr<BrowsePlaylistButton>& browse() const { return _browse; }
    const std::shared_ptr<OwnedPlaylistButton>& owned() const { return _owned; }
    const std::shared_ptr<PlaylistShopSearchBar>& searchBar() const { return _searchBar; }
    const std::shared_ptr<VerticalPlaylistList>& searchContent() const { return _searchContent; }
    const std::shared_ptr<ScrollController>& playlistScroller() const { return _playlistScroller; }

    void onSearch();
    // An empty text returns to the rows; any other shows results, provided the search is open.
    void onSearchChange(const std::string& text);

protected:
    void onArrive() override;
    // Also hands the new page scroller to the rows.
    void resetScroller() override;
    void createContent() override;

private:
    ShopPlaylistScreen() = default;
    void onClickBrowse();
    void onClickOwned();
    void disablePlaylistScroller();
    void resetPlaylistScroller();

    std::shared_ptr<BrowsePlaylistButton> _browse;
    std::shared_ptr<OwnedPlaylistButton> _owned;
    // Null while the search is closed.
    std::shared_ptr<PlaylistShopSearchBar> _searchBar;
    // Cleared on closing, which is how a late query is recognised and ignored.
    std::shared_ptr<VerticalPlaylistList> _searchContent;
    // Exists only while results show, and is replaced with each query.
    std::shared_ptr<ScrollController> _playlistScroller;
    // The same rows that _content displays, kept in order from the top.
    std::vector<std::shared_ptr<HorizontalShopList>> _horizontalLists;
};

} // namespace brimble
