#pragma once

#include "ui/NativeText.h"

namespace brimble {

// The preset for e-mail entry: the e-mail keyboard with a "next" key, the e-mail field's format,
// and no spaces, line breaks or commas where the device's input handles "restrict".
class EmailNativeText : public NativeText {
public:
    EmailNativeText() = delete;

    // Adds "restrict" to `properties`, the caller's object included, unless isBuggy(). The field
    // is a NativeText in NativeText's registry.
    static std::shared_ptr<NativeText> replaceInstance(const std::shared_ptr<rt::TextField>& toReplace,
        const std::string& identifier, FocusCallback onFocus = nullptr, rt::Value properties = rt::Value::null(),
        std::optional<rt::TextFormat> tFormat = std::nullopt);
};

} // namespace brimble
