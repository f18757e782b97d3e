/*
 * Turns the runtime's font names into Pango font descriptions and keeps the one Pango context they
 * are used with. context() and both forms of describe() first call sync(), which hands newly
 * registered font files to fontconfig, so a font may be registered at any time before it is asked
 * for. Descriptions are cached by name, size and style, and belong to the registry, not to the
 * caller. A name with no registered font gets the fallback family.
 */
#include "render/FontRegistry.h"

#include "runtime/text/Font.h"
#include "runtime/text/TextLanguage.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cstdint>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace brimble {

namespace {
// Serves both a format that names no font and a name that was never registered.
constexpr const char* FallbackFamily = "DejaVu Sans";
}

// Owns the Pango objects and the descriptions in its three collections; each description sits in
// just one of them, so the destructor frees it once.
struct FontRegistry::State {
    PangoFontMap* fontMap {nullptr};
    PangoContext* context {nullptr};
    // The runtime's font name to the description its file declares.
    std::map<std::string, PangoFontDescription*> registered;
    // Which file each name was registered from, to notice a re-registration.
    std::map<std::string, std::string> files;
    // What describe() has handed out, by the key it builds from name, size and style.
    std::map<std::string, PangoFontDescription*> described;
    // Names already reported as unregistered, so that each is reported once and not at every
    // lookup.
    std::set<std::string> warned;
    std::vector<PangoFontDescription*> retired;
    // The text language the context was last given (TextLanguage's count of changes).
    std::uint64_t language {0};

    ~State()
    {
        for (auto& [name, d] : registered)
            pango_font_description_free(d);
        for (auto& [key, d] : described)
            pango_font_description_free(d);
        for (auto* d : retired)
            pango_font_description_free(d);
        if (context)
            g_object_unref(context);
        if (fontMap)
            g_object_unref(fontMap);
    }

    // Adds the fonts the runtime holds now and fontconfig does not know yet.
    void sync()
    {
        // Gathered over the loop, so several new fonts empty the cache once.
        bool changed = false;
        for (const rt::Font& font : rt::Font::enumerateFonts()) {
            auto known = files.find(font.fontName());
            if (known != files.end() && known->second == font.fontFile())
                continue;
            // Noted before the file is opened, so a file that is no font is reported once and not
            // tried again at every sync.
            files[font.fontName()] = font.fontFile();
            const auto* file = reinterpret_cast<const FcChar8*>(font.fontFile().c_str());
            int count = 0;
            FcPattern* pattern = FcFreeTypeQuery(file, 0, nullptr, &count);
            if (!pattern) {
                std::cerr << "brimble: the font file " << font.fontFile() << " of " << font.fontName()
                          << " is not a font; using " << FallbackFamily << "\n";
                continue;
            }
            FcConfigAppFontAddFile(FcConfigGetCurrent(), file);
            // FALSE leaves the size out of the description; describe() sets it on its copy.
            PangoFontDescription* d = pango_fc_font_description_from_pattern(pattern, FALSE);
            FcPatternDestroy(pattern);
            auto old = registered.find(font.fontName());
            // Can be freed at once, because describe() hands out copies of it and never this
            // pointer.
            if (old != registered.end())
                pango_font_description_free(old->second);
            registered[font.fontName()] = d;
            changed = true;
        }
        if (changed) {
            // Kept, not freed: whoever caches by description must never see an address again.
            for (auto& [key, d] : described)
                retired.push_back(d);
            described.clear();
            // Pango keeps what it has already looked up; without this call it could go on
            // answering from before the new files were added.
            pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap));
        }
    }
};

FontRegistry& FontRegistry::instance()
{
    static FontRegistry registry;
    return registry;
}

FontRegistry::FontRegistry()
    : _state(std::make_unique<State>())
{
    // The FreeType kind is asked for by name because the fontconfig calls on this map need it, and
    // the platform's default map may be of another kind.
    _state->fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(_state->fontMap), FcConfigGetCurrent());
    _state->context = pango_font_map_create_context(_state->fontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    // With hinting and rounding of positions off, letter widths grow evenly with the size and
    // glyphs may stand between whole pixels.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(_state->context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(_state->context, FALSE);
}

FontRegistry::~FontRegistry() = default;

PangoContext* FontRegistry::context()
{
    _state->sync();
    // The language is set again only when the count of changes has moved; an empty code means the
    // default of the process's locale.
    if (_state->language != rt::TextLanguage::generation()) {
        _state->language = rt::TextLanguage::generation();
        const std::string& code = rt::TextLanguage::current();
        pango_context_set_language(
            _state->context, code.empty() ? pango_language_get_default() : pango_language_from_string(code.c_str()));
    }
    return _state->context;
}

const PangoFontDescription* FontRegistry::describe(const rt::TextFormat& format)
{
    // Each unset field has its default: a format with nothing but bold set gives DejaVu Sans, 12,
    // bold.
    return describe(format.font.value_or(FallbackFamily), format.size.value_or(12), format.bold.value_or(false),
        format.italic.value_or(false));
}

const PangoFontDescription* FontRegistry::describe(const std::string& fontName, double size, bool bold, bool italic)
{
    _state->sync();
    // A font "Foo" at 12 in bold has the key "Foo", a line break, then "12.000000b".
    std::string key = fontName + '\n' + std::to_string(size) + (bold ? "b" : "") + (italic ? "i" : "");
    auto it = _state->described.find(key);
    if (it != _state->described.end())
        return it->second;
    PangoFontDescription* d = nullptr;
    auto reg = _state->registered.find(fontName);
    if (reg != _state->registered.end()) {
        d = pango_font_description_copy(reg->second);
    } else {
        // insert() reports true just the first time a name goes in, which limits the message to
        // one a name.
        if (fontName != FallbackFamily && _state->warned.insert(fontName).second)
            std::cerr << "brimble: no font registered as \"" << fontName << "\"; using " << FallbackFamily << "\n";
        d = pango_font_description_from_string(FallbackFamily);
    }
    // Bold and italic are only ever added: without them, a registered font keeps the weight and
    // style its file declares.
    if (bold)
        pango_font_description_set_weight(d, PANGO_WEIGHT_BOLD);
    if (italic)
        pango_font_description_set_style(d, PANGO_STYLE_ITALIC);
    // An absolute size is in device units, not points, so no screen resolution enters: 12 becomes
    // 12 * 1024 = 12288. A size of zero or less is taken as 1.
    pango_font_description_set_absolute_size(d, (size > 0 ? size : 1) * PANGO_SCALE);
    // From here the cache owns it; the caller must not free it.
    _state->described[key] = d;
    return d;
}

} // namespace brimble
