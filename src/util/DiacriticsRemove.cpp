/*
 * Turns decorated Latin letters into plain ones through a hash map from one UTF-16 unit to its
 * replacement text. The table is written by row, and the first object constructed inverts it into
 * a map shared by the whole process. Parse needs an object, so the map is filled before it is
 * read, and it is read without a lock because nothing writes to it afterwards.
 */
#include "util/DiacriticsRemove.h"

#include "runtime/values/Text.h"

#include <mutex>
#include <unordered_map>

namespace brimble {
namespace {

// clang-format off
constexpr DiacriticsRemove::Row kRows[] = {
    {"A", u"AⒶＡÀÁÂẦẤẪẨÃĀĂẰẮẴẲȦǠÄǞẢÅǺǍȀȂẠẬẶḀĄ"},
    {"AE", u"ÆǼǢ"},
    {"B", u"BⒷＢḂḄḆƂƁ"},
    {"C", u"CⒸＣĆĈĊČÇḈƇ"},
    {"D", u"DⒹＤḊĎḌḐḒḎĐƋƊƉÐ"},
    {"DZ", u"ǱǄ"},
    {"Dz", u"ǲǅ"},
    {"E", u"EⒺＥÈÉÊỀẾỄỂẼĒḔḖĔĖËẺĚȄȆẸỆȨḜĘḘḚƐƎ"},
    {"F", u"FⒻＦḞƑ"},
    {"G", u"GⒼＧǴĜḠĞĠǦĢǤƓ"},
    {"H", u"HⒽＨĤḢḦȞḤḨḪĦ"},
    {"I", u"IⒾＩÌÍÎĨĪĬİÏḮỈǏȈȊỊĮḬƗ"},
    {"J", u"JⒿＪĴ"},
    {"K", u"KⓀＫḰǨḲĶḴƘ"},
    {"L", u"LⓁＬĿĹĽḶḸĻḼḺŁ"},
    {"LJ", u"Ǉ"},
    {"Lj", u"ǈ"},
    {"M", u"MⓂＭḾṀṂƜ"},
    {"N", u"NⓃＮǸŃÑṄŇṆŅṊṈȠƝŊ"},
    {"NJ", u"Ǌ"},
    {"Nj", u"ǋ"},
    {"O", u"OⓄＯÒÓÔỒỐỖỔÕṌȬṎŌṐṒŎȮȰÖȪỎŐǑȌȎƠỜỚỠỞỢỌỘǪǬØǾƆƟ"},
    {"OE", u"Œ"},
    {"OI", u"Ƣ"},
    {"OU", u"Ȣ"},
    {"P", u"PⓅＰṔṖƤ"},
    {"Q", u"QⓆＱ"},
    {"R", u"RⓇＲŔṘŘȐȒṚṜŖṞ"},
    {"S", u"SⓈＳŚṤŜṠŠṦṢṨȘŞ"},
    {"T", u"TⓉＴṪŤṬȚŢṰṮŦƬƮ"},
    {"TH", u"Þ"},
    {"U", u"UⓊＵÙÚÛŨṸŪṺŬÜǛǗǕǙỦŮŰǓȔȖƯỪỨỮỬỰỤṲŲṶṴ"},
    {"V", u"VⓋＶṼṾƲ"},
    {"W", u"WⓌＷẀẂŴẆẄẈ"},
    {"X", u"XⓍＸẊẌ"},
    {"Y", u"YⓎＹỲÝŶỸȲẎŸỶỴƳ"},
    {"Z", u"ZⓏＺŹẐŻŽẒẔƵȤ"},
    {"a", u"aⓐａẚàáâầấẫẩãāăằắẵẳȧǡäǟảåǻǎȁȃạậặḁąɐ"},
    {"ae", u"æǽǣ"},
    {"b", u"bⓑｂḃḅḇƀƃɓ"},
    {"c", u"cⓒｃćĉċčçḉƈ"},
    {"d", u"dⓓｄḋďḍḑḓḏđƌɖɗð"},
    {"dz", u"ǳǆ"},
    {"e", u"eⓔｅèéêềếễểẽēḕḗĕėëẻěȅȇẹệȩḝęḙḛɛǝ"},
    {"f", u"fⓕｆḟƒ"},
    {"g", u"gⓖｇǵĝḡğġǧģǥɠ"},
    {"h", u"hⓗｈĥḣḧȟḥḩḫẖħɥ"},
    {"hv", u"ƕ"},
    {"i", u"iⓘｉìíîĩīĭïḯỉǐȉȋịįḭɨı"},
    {"ij", u"ĳ"},
    {"j", u"jⓙｊĵǰ"},
    {"k", u"kⓚｋḱǩḳķḵƙ"},
    {"l", u"lⓛｌŀĺľḷḹļḽḻłƚɫ"},
    {"lj", u"ǉ"},
    {"m", u"mⓜｍḿṁṃɱɯ"},
    {"n", u"nⓝｎǹńñṅňṇņṋṉƞɲŉŋ"},
    {"nj", u"ǌ"},
    {"o", u"oⓞｏòóôồốỗổõṍȭṏōṑṓŏȯȱöȫỏőǒȍȏơờớỡởợọộǫǭøǿɔɵ"},
    {"oe", u"œ"},
    {"oi", u"ƣ"},
    {"ou", u"ȣ"},
    {"p", u"pⓟｐṕṗƥ"},
    {"q", u"qⓠｑ"},
    {"r", u"rⓡｒŕṙřȑȓṛṝŗṟɽ"},
    {"s", u"sⓢｓśṥŝṡšṧṣṩșşẛſ"},
    {"ss", u"ß"},
    {"t", u"tⓣｔṫẗťṭțţṱṯŧƭʈ"},
    {"th", u"þ"},
    {"u", u"uⓤｕùúûũṹūṻŭüǜǘǖǚủůűǔȕȗưừứữửựụṳųṷṵʉ"},
    {"v", u"vⓥｖṽṿʋʌ"},
    {"w", u"wⓦｗẁẃŵẇẅẘẉ"},
    {"x", u"xⓧｘẋẍ"},
    {"y", u"yⓨｙỳýŷỹȳẏÿỷẙỵƴ"},
    {"z", u"zⓩｚźẑżžẓẕƶȥ"},
};
// clang-format on

// Every listed letter is in the Basic Multilingual Plane: one UTF-16 unit each.
std::unordered_map<char16_t, std::string_view>& replacements()
{
    static std::unordered_map<char16_t, std::string_view> map;
    return map;
}

std::once_flag mapBuilt;

} // namespace

DiacriticsRemove::DiacriticsRemove()
{
    defaultDiacriticsRemovalMapSet();
}

std::span<const DiacriticsRemove::Row> DiacriticsRemove::defaultDiacriticsRemovalMap()
{
    return kRows;
}

void DiacriticsRemove::defaultDiacriticsRemovalMapSet()
{
    // Threads that construct objects at the same time wait here until the map is full; none can go
    // on to read it half built.
    std::call_once(mapBuilt, [] {
        auto& map = replacements();
        for (const Row& row : kRows) {
            // The values are views of the table's string literals, which live as long as the
            // program, so no text is copied.
            for (char16_t letter : row.letters)
                map.emplace(letter, row.base);
        }
    });
}

std::string DiacriticsRemove::Parse(std::string_view str) const
{
    const auto& map = replacements();
    std::u16string units = rt::toUtf16(str);
    std::u16string out;
    out.reserve(units.size());
    bool changed = false;
    // A character past the Basic Multilingual Plane arrives as two surrogates. Neither is in the
    // table, so both are copied in order and the pair stays whole.
    for (char16_t unit : units) {
        auto found = map.find(unit);
        if (found == map.end()) {
            out.push_back(unit);
            continue;
        }
        // Plain letters are listed too, so "Rock" also counts as changed; "Рок" matches nothing
        // and comes back as the input bytes.
        changed = true;
        for (char c : found->second)
            out.push_back(static_cast<char16_t>(c));
    }
    return changed ? rt::fromUtf16(out) : std::string(str);
}

} // namespace brimble
