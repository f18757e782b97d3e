/*
 * Gives a text to a field in a font that has its glyphs. setFormatedText() finds the group of the
 * field's font, keeps that font if it can draw each line, else tries the group's fallbacks, and at
 * last turns embedded fonts off. An unknown font is logged and the field stays as it was.
 */
#include "core/translations/FontManager.h"

#include "core/display/Airstream.h"
#include "core/display/Futura.h"
#include "core/display/FuturaBold.h"
#include "core/log/Logger.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/TextField.h"
#include "runtime/text/Font.h"
#include "runtime/values/Text.h"

#include <array>
#include <string>
#include <vector>

namespace brimble {

namespace {

// Groups in search order, each a primary font and its fallbacks.
const std::vector<std::vector<std::string_view>>& fonts()
{
    static const std::vector<std::vector<std::string_view>> groups {
        {Airstream::fontName, FuturaBold::fontName}, {Futura::fontName}};
    return groups;
}

bool fontHasGlyph(std::string_view fontName, std::string_view str)
{
    // Airstream is refused for any text with '#', whatever the font itself reports, so "#1" goes
    // to Futura-Bold.
    if (fontName == Airstream::fontName && str.find('#') != std::string_view::npos)
        return false;
    const rt::Font* font = rt::Font::findFont(fontName);
    return font && font->hasGlyphs(str);
}

} // namespace

void FontManager::setFormatedText(const std::shared_ptr<rt::TextField>& textfield, std::string_view text)
{
    if (!textfield)
        return;
    rt::TextFormat format = textfield->defaultTextFormat();
    std::string fontName = format.font.value_or(std::string());

    const std::vector<std::string_view>* group = nullptr;
    for (const auto& candidates : fonts()) {
        for (std::string_view name : candidates) {
            if (name == fontName) {
                group = &candidates;
                break;
            }
        }
        if (group)
            break;
    }
    if (!group) {
        Logger::error("Font " + fontName + " not found");
        return;
    }

    bool serves = !(TranslationManager::getCurrentLocale() == "tr" && fontName == FuturaBold::fontName);
    if (serves) {
        // Checked line by line, so the line break itself needs no glyph.
        for (const std::string& line : rt::split(text, "\n")) {
            if (!fontHasGlyph(fontName, line)) {
                serves = false;
                break;
            }
        }
    }
    if (serves) {
        textfield->setText(text);
        return;
    }

    // Taken from the name before the font changes, so that a bold field stays bold in another
    // font.
    bool bold = fontName.find("Bold") != std::string::npos;
    // Index 0 is the group's primary font, so only fallbacks are tried. A Futura-Bold field meets
    // its own font here: Turkish "Oyna" keeps Futura-Bold, now with bold set.
    for (std::size_t i = 1; i < group->size(); ++i) {
        std::string_view fallback = (*group)[i];
        if (fontHasGlyph(fallback, text)) {
            format.font = std::string(fallback);
            if (bold)
                format.bold = true;
            textfield->setDefaultTextFormat(format);
            textfield->setText(text);
            return;
        }
    }

    // Left blank but for bold, so the field keeps its other properties, such as size.
    rt::TextFormat deviceFormat;
    textfield->setEmbedFonts(false);
    if (bold)
        deviceFormat.bold = true;
    textfield->setDefaultTextFormat(deviceFormat);
    textfield->setText(text);
}

} // namespace brimble
