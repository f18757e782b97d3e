#pragma once

#include "logic/vo/LocalizedModel.h"
#include "logic/vo/ShopHomeSection.h"

#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// The shop's home sections: one model under UNIQUE_ID.
class ShopHomeContent : public LocalizedModel {
    RT_CLASS(ShopHomeContent)
public:
    static constexpr std::string_view UNIQUE_ID = "shopHomeContent";

    explicit ShopHomeContent(std::string identity = std::string(UNIQUE_ID));
    const rt::Value& getHomeSections() const { return sections; }
    // The sections as the home's rows read them.
    std::vector<ShopHomeSection> homeSections() const { return ShopHomeSection::listFromJson(sections); }

    rt::Value sections {rt::Value::newArray()};
};

} // namespace brimble
