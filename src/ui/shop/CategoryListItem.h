#pragma once

#include "ui/shop/HorizontalListItem.h"

#include "logic/vo/ShopHomeSection.h"

#include <memory>
#include <string>

namespace brimble {

// A category link of a shop home row: its picture, and a tap opens the category.
class CategoryListItem : public HorizontalListItem {
public:
    static std::shared_ptr<CategoryListItem> create(const ShopCategoryLink& link);

    void onItemClicked() override;
    void activate() override;
    void deactivate() override;

    const std::string& id() const { return _id; }
    const std::string& url() const { return _url; }

private:
    CategoryListItem() = default;

    std::string _id;
    std::string _url;
    bool _isLoaded {false};
};

} // namespace brimble
