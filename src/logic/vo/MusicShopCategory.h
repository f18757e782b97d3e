#pragma once

#include "logic/vo/LocalizedModel.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// A node of the catalogue's category tree, with its label per language.
class MusicShopCategory : public LocalizedModel {
    RT_CLASS(MusicShopCategory)
public:
    static constexpr std::string_view ROOT_ID = "root";
    static constexpr std::string_view ALL_ID = "all";
    static constexpr std::string_view LOCAL_ID = "local";

    explicit MusicShopCategory(std::string identity = "");

    // The label in the interface language, as text; none when it has no entry.
    std::optional<std::string> label() const;
    // A copy of the child list.
    std::vector<std::shared_ptr<MusicShopCategory>> children() const { return _children; }

    rt::Value _label {rt::Value::newObject()};
    std::vector<std::shared_ptr<MusicShopCategory>> _children;
};

} // namespace brimble
