#pragma once

#include "logic/vo/ShopHomeSection.h"
#include "runtime/display/Sprite.h"
#include "runtime/values/Value.h"
#include "ui/generic/Part.h"

#include <memory>
#include <string>
#include <vector>

namespace rt {
class MovieClip;
}

namespace brimble {

class HorizontalListItem;
class ScrollController;

// One section of the shop home: a titled row of playlists or category links that scrolls sideways
// inside the vertically scrolled page, with a see-all link when the section holds more than the
// row shows. Only items near the visible area are active, so pictures load lazily.
class HorizontalShopList : public Part {
public:
    enum class ItemClass { None, Playlist, Category };

    static std::shared_ptr<HorizontalShopList> create(
        const ShopHomeSection& section, const std::shared_ptr<ScrollController>& mainScroll);

    // Joins the page's scroller as partners; a row without a scroller of its own does nothing.
    void setParentScroller(const std::shared_ptr<ScrollController>& parentScroll);
    bool shouldShowSeeAll() const;
    ItemClass getItemClassType() const;

    const std::string& titleText() const { return _titleText; }
    const std::shared_ptr<rt::MovieClip>& header() const { return _header; }
    const std::vector<std::shared_ptr<HorizontalListItem>>& items() const { return _items; }
    const std::shared_ptr<ScrollController>& scroller() const { return _scroller; }
    static int scrollerId() { return s_scrollerId; }

private:
    explicit HorizontalShopList(ShopHomeSection section);
    // The header and the row are built on the first arrival; each leave lets the items' pictures go.
    void onFirstArrival() override;
    void onLeave() override;
    void createList();
    void createScroller();
    void onScrollUpdate();
    void onClickSeeAll();
    // The row's maximum: the section's own count, else the game's setting.
    int maximum() const;

    ShopHomeSection _section;
    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<ScrollController> _scroller;
    std::shared_ptr<rt::Sprite> _listContainer;
    std::vector<std::shared_ptr<HorizontalListItem>> _items;
    std::string _titleText;
    static inline int s_scrollerId {0};
};

} // namespace brimble
