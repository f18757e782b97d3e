#pragma once

#include "ui/screens/shop/GenericShopScreen.h"

#include <memory>
#include <vector>

namespace brimble {

class MusicShopCategory;
class ScrollController;
struct ScreenRegistry;

// The sub-categories of one category as rows under the shop header. Each display builds a new
// content and scroller and lets the earlier ones go.
class CategorySubListScreen : public GenericShopScreen {
public:
    static std::shared_ptr<CategorySubListScreen> create(const std::shared_ptr<MusicShopCategory>& category);
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    const std::shared_ptr<ScrollController>& scroll() const { return _scroll; }

protected:
    void setup() override;
    void onLeave() override;

private:
    CategorySubListScreen() = default;
    void setupScrollController();

    std::vector<std::shared_ptr<MusicShopCategory>> _categories;
    std::shared_ptr<ScrollController> _scroll;
};

} // namespace brimble
