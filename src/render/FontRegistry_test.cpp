#include "render/FontRegistry.h"

#include "runtime/text/TextLanguage.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <set>
#include <string>

namespace brimble {
namespace {

// The family the registry's context draws the first run of `utf8` from, in a bold face.
std::string boldFamilyOf(const char* utf8)
{
    PangoLayout* layout = pango_layout_new(FontRegistry::instance().context());
    PangoFontDescription* bold = pango_font_description_from_string("DejaVu Sans Bold 20");
    pango_layout_set_font_description(layout, bold);
    pango_layout_set_text(layout, utf8, -1);
    std::string family;
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    if (PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it)) {
        PangoFontDescription* drawn = pango_font_describe(run->item->analysis.font);
        if (const char* name = pango_font_description_get_family(drawn))
            family = name;
        pango_font_description_free(drawn);
    }
    pango_layout_iter_free(it);
    pango_font_description_free(bold);
    g_object_unref(layout);
    return family;
}

// The families of the machine that say they write `language`.
std::set<std::string> familiesWriting(const char* language)
{
    std::set<std::string> families;
    FcPattern* pattern = FcPatternCreate();
    FcLangSet* languages = FcLangSetCreate();
    FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>(language));
    FcPatternAddLangSet(pattern, FC_LANG, languages);
    FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (FcFontSet* found = FcFontList(nullptr, pattern, wanted)) {
        for (int i = 0; i < found->nfont; ++i) {
            FcChar8* family = nullptr;
            for (int n = 0; FcPatternGetString(found->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n)
                families.insert(reinterpret_cast<const char*>(family));
        }
        FcFontSetDestroy(found);
    }
    FcObjectSetDestroy(wanted);
    FcLangSetDestroy(languages);
    FcPatternDestroy(pattern);
    return families;
}

// A bold Japanese text once came from a Korean font (the first bold face holding its characters),
// with the Korean forms of the characters both scripts share.
TEST(FontRegistryTest, TheTextLanguageChoosesTheFontOfCharactersSeveralScriptsShare)
{
    const auto japanese = familiesWriting("ja");
    if (japanese.empty())
        GTEST_SKIP() << "no font on this machine says it writes Japanese";
    rt::TextLanguage::set("ja");
    const std::string drawn = boldFamilyOf("漢字の国");
    rt::TextLanguage::set({});
    EXPECT_TRUE(japanese.contains(drawn)) << drawn << " drew the Japanese text";
}

} // namespace
} // namespace brimble
