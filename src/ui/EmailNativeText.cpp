/*
 * Fills in the properties and text format the caller leaves out, then hands over to
 * NativeText::replaceInstance(), which makes the field.
 */
#include "ui/EmailNativeText.h"

namespace brimble {

std::shared_ptr<NativeText> EmailNativeText::replaceInstance(const std::shared_ptr<rt::TextField>& toReplace,
    const std::string& identifier, FocusCallback onFocus, rt::Value properties, std::optional<rt::TextFormat> tFormat)
{
    // These defaults are used whole or not at all: a caller's own object gets neither key added.
    if (properties.isNullish())
        properties
            = rt::Value::object({{"softKeyboardType", rt::Value("email")}, {"returnKeyLabel", rt::Value("next")}});
    if (!tFormat) {
        rt::TextFormat format;
        format.font = "Futura";
        format.size = 30;
        format.color = 0x8399A4;
        format.align = "center";
        tFormat = format;
    }
    if (!NativeText::isBuggy() && properties.isObject())
        properties.set("restrict", rt::Value("^ \r\n,"));
    return NativeText::replaceInstance(toReplace, identifier, std::move(onFocus), properties, tFormat, 1, false);
}

} // namespace brimble
