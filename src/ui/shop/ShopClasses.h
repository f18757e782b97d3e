#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace rt {
class ClassInfo;
class DisplayObject;
} // namespace rt

namespace brimble {

// The class records of the shop's screens, sheets and cells: each is known by its qualified name
// with its base, so that the screen manager's class tests see a tab as a `BaseShopScreen` and a
// sheet's page as the page it is.
class ShopClasses {
public:
    ShopClasses() = delete;
    // The record of that name, made once with the given base (a Sprite when none) and factory.
    static const rt::ClassInfo& declare(std::string_view qualifiedName, const rt::ClassInfo* base,
        std::function<std::shared_ptr<rt::DisplayObject>()> factory = {});
};

} // namespace brimble
