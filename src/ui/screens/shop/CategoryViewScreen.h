#pragma once

#include "ui/screens/shop/BasePlaylistListScreen.h"

#include <string_view>

namespace brimble {

class MusicShopCategory;
struct ScreenRegistry;

// All playlists of one category, or of the selected region for the local category.
class CategoryViewScreen : public BasePlaylistListScreen {
public:
    static constexpr std::string_view LOCAL_CATEGORY = "local";

    static std::shared_ptr<CategoryViewScreen> create(const std::shared_ptr<MusicShopCategory>& category);
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

protected:
    void createScreen() override;

private:
    CategoryViewScreen() = default;

    std::shared_ptr<MusicShopCategory> _category;
};

} // namespace brimble
