#pragma once

#include <memory>
#include <string_view>

namespace rt {
class TextField;
}

namespace brimble {

// Sets texts into fields so that they can be shown: a text the field's font cannot draw moves to
// another font of its group, or to the device's own font. Never instantiated.
class FontManager {
public:
    FontManager() = delete;

    static void setFormatedText(const std::shared_ptr<rt::TextField>& textfield, std::string_view text);
};

} // namespace brimble
