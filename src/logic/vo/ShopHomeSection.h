#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// An entry of a row of category links: the category a tap opens and its picture's address per
// language (nullish: no picture).
struct ShopCategoryLink {
    // Of any kind, as text.
    std::string id;
    rt::Value urls {rt::Value::undefined()};

    static ShopCategoryLink fromJson(const rt::Value& entry);
};

// One row of the shop's home as the home reply sends it: what names it, what it lists and how many
// of them the row shows. A member of another kind counts as absent, with a warning; a section that
// is no object is shown empty, with a warning, so that one bad row costs the player that row alone.
struct ShopHomeSection {
    enum class Kind : std::uint8_t { None, Playlists, Categories };

    // The row's title: its label (a text per language), else its id as text.
    std::optional<rt::Value> label;
    std::optional<std::string> id;
    Kind kind {Kind::None};
    // The row's entries, playlist records or category links by its kind; undefined without a list.
    rt::Value entries {rt::Value::undefined()};
    // How many entries the row shows at most; none: the game's setting.
    std::optional<int> homePageCount;
    // Where "see all" leads: "browseAll" or a category id; none: to the entries themselves.
    std::optional<std::string> seeAllLink;

    static constexpr std::string_view LOG_TITLE = "Shop home";

    static ShopHomeSection fromJson(const rt::Value& section);
    // The rows of the home content in their order; none for content that is no list.
    static std::vector<ShopHomeSection> listFromJson(const rt::Value& sections);
};

} // namespace brimble
