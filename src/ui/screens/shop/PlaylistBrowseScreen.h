#pragma once

#include "ui/screens/shop/GenericShopScreen.h"

#include <memory>

namespace brimble {

class BrowseCategoryList;
class ScrollController;
struct ScreenRegistry;

// The catalogue's top-level categories under the shop header; shown again, the local row follows
// the region chosen meanwhile.
class PlaylistBrowseScreen : public GenericShopScreen {
public:
    static std::shared_ptr<PlaylistBrowseScreen> create();
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    const std::shared_ptr<BrowseCategoryList>& categoryList() const { return _categoryList; }
    const std::shared_ptr<ScrollController>& scroll() const { return _scroll; }

protected:
    void setup() override;
    void onLeave() override;

private:
    PlaylistBrowseScreen() = default;
    void doCreate();
    void resetScroller();
    void createCategoryList();

    std::shared_ptr<rt::Sprite> _scrollContainer;
    std::shared_ptr<ScrollController> _scroll;
    std::shared_ptr<rt::Sprite> _bgContainer;
    std::shared_ptr<BrowseCategoryList> _categoryList;
};

} // namespace brimble
