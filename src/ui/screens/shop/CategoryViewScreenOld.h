#pragma once

#include "ui/screens/shop/GenericShopScreen.h"

#include <memory>
#include <string_view>
#include <vector>

namespace brimble {

class MusicShopCategory;
class Playlist;
class PlayListItem;
class ScrollList;
struct ScreenRegistry;

// The playlists of one category as a virtualised list of rows; for the local category, those of
// the selected region, with the region's flag in the header opening the region choice. The list
// follows region changes while it stands on the stage; shown again, it is built anew.
class CategoryViewScreenOld : public GenericShopScreen {
public:
    static constexpr std::string_view LOCAL_CATEGORY = "local";
    static constexpr double PHOTO_LOAD_SPEED = 0;

    static std::shared_ptr<CategoryViewScreenOld> create(const std::shared_ptr<MusicShopCategory>& category);
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    const std::vector<std::shared_ptr<Playlist>>& playlists() const { return _playlists; }
    const std::shared_ptr<ScrollList>& scrollList() const { return _scrollList; }
    int setups() const { return _setups; }
    void onUpdate();

protected:
    void setup() override;
    void makeHeader() override;
    void onArrive() override;
    void onLeave() override;

private:
    CategoryViewScreenOld() = default;
    void setUpList();
    void setCurrentRegion();
    void onSelectPlaylistRegion();
    void onRegionsUpdated();
    bool isLocal() const;

    std::vector<std::shared_ptr<Playlist>> _playlists;
    std::shared_ptr<MusicShopCategory> _category;
    std::shared_ptr<ScrollList> _scrollList;
    std::vector<std::shared_ptr<PlayListItem>> _pool;
    bool _shouldLoadImagesOnStop {true};
    int _setups {0};
};

} // namespace brimble
