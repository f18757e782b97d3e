#pragma once

#include "runtime/display/Sprite.h"
#include "ui/generic/Subscriptions.h"

#include <memory>

namespace rt {
class MovieClip;
}

namespace brimble {

class MusicShopCategory;

// The top-level categories of the catalogue as rows with their playlist counts; the local
// category's row also shows the selected region's flag. A tap opens the category's sub-list, or
// the playlists of a category without sub-categories.
class BrowseCategoryList : public rt::Sprite {
public:
    static std::shared_ptr<BrowseCategoryList> create();

    void resetLocale();
    static int getPlaylistCount(const MusicShopCategory& category);
    static void setCurrentRegion(const std::shared_ptr<rt::MovieClip>& flag);
    // Shared with the sub-category screen.
    static void onClickItem(const std::shared_ptr<MusicShopCategory>& category);

    const std::shared_ptr<rt::MovieClip>& localTab() const { return _localTab; }

private:
    BrowseCategoryList() = default;
    void init();

    std::shared_ptr<rt::MovieClip> _localTab;
    std::shared_ptr<MusicShopCategory> _localCategory;
    // The rows are the list's own, made once: their taps are heard as long as it lives.
    Subscriptions _taps;
};

} // namespace brimble
