#include "tools/CatalogueGenerator.h"

#include "runtime/values/Text.h"
#include "util/DiacriticsRemove.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>

namespace brimble {
namespace {

// --- the category tree --------------------------------------------------------------------------

constexpr std::array<const char*, 13> kLanguages {
    "fr", "en", "zh", "ko", "de", "jp", "it", "id", "es", "ru", "nl", "pt", "tr"};

struct CategoryRow {
    const char* id;
    std::array<const char*, 13> labels; // null: no label in that language
};

// In tree order: the children of "decades" follow it.
const CategoryRow kCategoryRows[] = {
    {"all",
        {"Tous", "All", "全部", "전체", "Alle", "すべて", "Tutti", "Semua", "Todos", "Все", "Alle", "Todos", "Tümü"}},
    {"rap-rnb",
        {"Rap/R&B", "Rap/R&B", "说唱/节奏布鲁斯", "랩/R&B", "Rap/R&B", "ラップ/R&B", "Rap/R&B", "Rap/R&B", "Rap/R&B",
            "Рэп / ритм-н-блюз", "Rap/R&B", "Rap/R&B", "Rap/R&B"}},
    {"decades",
        {"Décennies", "Decades", "年代", "연대", "Jahrzehnte", "年代別", "Decenni", "Dekade", "Décadas", "Десятилетия",
            "Decennia", "Décadas", "On Yıllık Aralar"}},
    {"decades.1950",
        {"Années 50", "1950s", "五十年代", "1950년대", "1950er", "1950年代", "Anni '50", "1950an", "Los 50", "1950-е ",
            "Jaren 50", "Anos 50", "1950'ler"}},
    {"decades.1960",
        {"Années 60", "1960s", "六十年代", "1960년대", "1960er", "1960年代", "Anni '60", "1960an", "Los 60", "1960-е",
            "Jaren 60", "Anos 60", "1960'lar"}},
    {"decades.1970",
        {"Années 70", "1970s", "七十年代", "1970년대", "1970er", "1970年代", "Anni '70", "1970an", "Los 70", "1970-е",
            "Jaren 70", "Anos 70", "1970'ler"}},
    {"decades.1980",
        {"Années 80", "1980s", "八十年代", "1980년대", "1980er", "1980年代", "Anni '80", "1980an", "Los 80", "1980-е ",
            "Jaren 80", "Anos 80", "1980'ler"}},
    {"decades.1990",
        {"Années 90", "1990s", "九十年代", "1990년대", "1990er", "1990年代", "Anni '90", "1990an", "Los 90", "1990-е ",
            "Jaren 90", "Anos 90", "1990'lar"}},
    {"decades.2000",
        {"Années 2000", "2000s", "零零年代", "2000년대", "2000er", "2000年代", "Anni 2000", "2000an", "Los 2000",
            "2000-е ", "Jaren 2000", "Anos 2000", "2000'ler"}},
    {"decades.2010",
        {"Années 2010", "2010s", "一零年代", "2010년대", "2010er", "2010年代", "Anni 2010", "2010an", "Los 2010",
            "2010-е", "Jaren 2010", "Anos 2010", "2010'lar"}},
    {"rock", {"Rock", "Rock", "摇滚", "록", "Rock", "ロック", "Rock", "Rock", "Rock", "Рок", "Rock", "Rock", "Rock"}},
    {"artist",
        {"Artistes", "Artists", "艺术家", "가수", "Künstler", "アーティスト", "Artisti", "Artis", "Artistas",
            "Исполнители", "Artiesten", "Artistas", "Artistler"}},
    {"love",
        {"Amour", "Love or Not", "爱情", "사랑 또는 이별 곡", "Liebe", "中港音楽", "Amore o No", "Love or Not", "Amor",
            "Любовь или нет", "Liefde", "Tapas e Beijos", "Aşk"}},
    {"top-hits",
        {"Meilleurs Hits", "Top Hits", "流行金曲", "톱 히트곡", "Top-Hits", "トップヒット", "Top Hits", "Hits Teratas",
            "Temazos", "Лучшие хиты", "Grootste hits", "Hits de Sucesso", "En İyi Hitler"}},
    {"latin",
        {"Latino", "Latin", "拉丁", "라틴 음악", "Latin", "ラテン", "Latino", "Latin", "Latino",
            "Латиноамериканская музыка", "Latin", "Latina", "Latin"}},
    {"country",
        {"Country", "Country", "乡村音乐", "국가", "Country", "カントリー", "Country", "Negara", "País", "Страна",
            "Country", "Country", "Country"}},
    {"movies-tv",
        {"Films & TV", "Movies & TV", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
            nullptr, nullptr}},
    {"dance",
        {"Dance", "Dance", "舞曲", "댄스", "Dance", "ダンス", "Dance", "Tarian", "Dance", "Танцевальная музыка",
            "Dance", "Dança", "Dans"}},
    {"mix",
        {"Compilations", "Mixes", "合曲", "혼합 장르", "Zusammenstellungen", "ミックス", "Misti", "Campuran", "Mezclas",
            "Миксы", "Compilaties", "Compilações", "Miksler"}},
    {"local",
        {"Pays", "Local", "当地", "국가별 음악", "Landesspezifisch", "邦楽", "Locale", "Lokal", "Nacional",
            "Отечественная музыка", "Lokaal", "País", "Yerel"}},
    {"more-genres",
        {"Inclassables", "More Genres", "更多风格", "추가 장르", "Andere Genres", "他のジャンル", "Più Generi",
            "Lebih banyak genre lagi", "Más géneros", "Другие жанры", "Meer genres", "Gêneros Diversos",
            "Diğer Türler"}},
};

// --- a tiny JSON writer: compact, UTF-8 kept as it is ------------------------------------------

std::string quote(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (u < 0x20) {
            static const char* hex = "0123456789abcdef";
            out += "\\u00";
            out.push_back(hex[u >> 4]);
            out.push_back(hex[u & 15]);
        } else {
            out.push_back(c);
        }
    }
    return out + "\"";
}

std::string list(const std::vector<std::string>& texts)
{
    std::string out = "[";
    for (size_t i = 0; i < texts.size(); ++i)
        out += (i ? "," : "") + quote(texts[i]);
    return out + "]";
}

// --- deterministic randomness -------------------------------------------------------------------

class Random {
public:
    explicit Random(std::uint64_t seed)
        : _state(seed)
    {
    }
    std::uint64_t next()
    {
        // SplitMix64: the same sequence on every platform and compiler.
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::int64_t between(std::int64_t low, std::int64_t high) // inclusive
    {
        return low + static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(high - low + 1));
    }
    template<typename T> void shuffle(std::vector<T>& items)
    {
        for (size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[static_cast<size_t>(next() % i)]);
    }

private:
    std::uint64_t _state;
};

// --- the playlist records -----------------------------------------------------------------------

constexpr int kCount = 695;
constexpr std::int64_t kLegacyDate = 1293840000;
constexpr std::int64_t kFirstDate = 1345766400;
constexpr std::int64_t kLastDate = 1406143785;
constexpr std::int64_t kSaleEnd = 1406505600;

const std::vector<std::string> kPlainCodes {"en-US", "pt-BR", "fr-FR", "en-GB", "en-AU", "es-AR", "de-DE", "es-ES",
    "es-MX", "it-IT", "sv-SE", "nl-NL", "tr-TR", "pl-PL", "en-CA"};
const std::vector<int> kPlainCodeCounts {537, 536, 533, 527, 521, 518, 517, 516, 515, 514, 510, 508, 494, 431, 182};

struct Record {
    std::string name;
    std::string id;
    int price {399};
    int basePrice {0}; // on sale when above 0
    std::vector<std::string> categories;
    std::int64_t buyCount {0};
    std::int64_t createdAt {0};
    bool international {true};
    std::vector<std::string> locales;
    std::string picUrl;
    bool fixed {false};
};

std::vector<std::string> allBut(
    const std::vector<std::string>& codes, const std::set<std::string>& left, const std::string& prefix)
{
    std::vector<std::string> out;
    for (const auto& code : codes) {
        if (!left.count(code))
            out.push_back(prefix + code);
    }
    return out;
}

// The rows a reader of the catalogue recognises.
std::vector<Record> fixedRecords()
{
    std::vector<Record> rows(7);
    rows[0] = {"Classic Rock", "74152", 249, 0, {"rock", "decades.1970"}, 36977, kLegacyDate, true, kPlainCodes,
        "opengraph/classicRock.png", true};
    rows[1] = {"Disco", "185399", 199, 249, {"dance", "decades.1970"}, 797803, kLegacyDate, true, kPlainCodes,
        "opengraph/disco.png", true};
    rows[2] = {"Hit del momento", "2597939", 249, 0, {"top-hits", "decades.2010"}, 15475, kLegacyDate, false, {"it-IT"},
        "opengraph/todaysHits.png", true};
    rows[3] = {"Rock Argentino", "357451722", 399, 0, {"rock", "latin"}, 17335, kLegacyDate, false, {"es-AR", "es-MX"},
        "opengraph/rockArgentino.png", true};
    rows[4] = {"Nostalgic 20s-60s", "507503143", 399, 0,
        {"decades.1920", "decades.1930", "decades.1940", "decades.1950", "decades.1960"}, 83795, 1351129177, true,
        {"en-US"}, "opengraph/nostalgic1920s_1960s.png", true};
    auto christmas = allBut(kPlainCodes, {"pl-PL", "en-CA"}, "special-");
    christmas.push_back("special-fr-CA");
    rows[5] = {"Classic Christmas", "589872520", 399, 0, {"mix"}, 31263, 1354758177, true, christmas,
        "opengraph/classicChristmas.png", true};
    rows[6] = {"Nostalgia 1980's-90's", "1307083015", 399, 0, {"decades.1980", "decades.1990"}, 20037, 1392856311, true,
        allBut(kPlainCodes, {"en-CA"}, ""), "opengraph/nostalgia-1980s90s-1238905189-cover.png", true};
    return rows;
}

// Names by how their search form differs from them.
std::vector<std::string> accentedNames()
{
    return {"Rock Indé", "Década de 90", "Éxitos de hoy (ES)", "Música Latina", "Chansons Françaises", "Pop Français",
        "Clásicos del Rock", "Canções de Amor", "Sertanejo Românticos", "Forró Pé de Serra", "Rock Nacional Clásico",
        "Éxitos de los 80", "Cumbia Clásica", "Bossa Nova Clássica", "Über Hits", "Schlager Größen", "Kölsch Rock",
        "Ballades Françaises", "Variété Française", "Canción Ranchera", "Años 90", "Años 80", "Café Lounge",
        "Été Dance", "Rock Français", "Mélodies de Noël", "Høj Rock", "Pagode Clássico", "Música Sertaneja",
        "Rap Français"};
}

std::vector<std::string> normalNames()
{
    return {"90er", "indie mix", "lo-fi beats", "k-pop 2013", "chill & co", "2000er"};
}

std::vector<std::string> decadeNames()
{
    return {"50's", "60's", "70's", "80's", "90's", "00's"};
}

std::vector<std::string> nouns()
{
    return {"Rock", "Pop", "Hits", "Soul", "Jazz", "Blues", "Funk", "Anthems", "Ballads", "Classics", "Grooves",
        "Beats", "Dance", "Country", "Reggae", "Punk", "Metal", "Disco", "Love Songs", "Covers", "Slow Jams", "Party",
        "Divas", "Boy Bands", "One Hit Wonders", "TV Themes"};
}

std::vector<std::string> adjectives()
{
    return {"Classic", "Modern", "Summer", "Acoustic", "Indie", "Soft", "Hard", "Party", "Road Trip", "Workout",
        "Chill", "Golden", "Urban", "Epic", "Sunday", "Late Night", "Morning", "Retro", "Pure", "Essential", "Ultimate",
        "Deep", "Smooth", "Electric", "Wild"};
}

// 688 names besides the fixed rows: 492 (6 of them fixed) change only by case, 167 (1 fixed) lose
// an apostrophe, 13 of those keeping a second one, 30 lose accents, 6 are already plain.
std::vector<std::string> poolNames(const std::vector<Record>& fixed)
{
    std::set<std::string> taken;
    for (const auto& row : fixed)
        taken.insert(row.name);
    std::vector<std::string> out;
    auto add = [&](const std::string& name) {
        if (name.size() > 30 && rt::utf16Length(name) > 30)
            throw std::runtime_error("name too long: " + name);
        if (!taken.insert(name).second)
            return false;
        out.push_back(name);
        return true;
    };
    for (const auto& name : accentedNames())
        add(name);
    for (const auto& name : normalNames())
        add(name);
    // Two apostrophes: 12 besides the fixed row.
    std::vector<std::string> twice {"70's & 80's Heartthrob"};
    auto decades = decadeNames();
    const std::vector<std::string> pairNouns {"Soul", "Rock", "Pop", "Hits", "Dance", "Ballads"};
    for (size_t i = 0; twice.size() < 12; ++i) {
        std::string name = decades[i % 5] + " & " + decades[i % 5 + 1] + " " + pairNouns[(i / 5) % pairNouns.size()];
        if (std::find(twice.begin(), twice.end(), name) == twice.end())
            twice.push_back(name);
    }
    for (const auto& name : twice)
        add(name);
    // One apostrophe: 154.
    std::vector<std::string> once {"80's Rock", "80's Hard Rock", "80's Collection", "70's Jukebox "};
    for (const auto& noun : nouns()) {
        for (const auto& decade : decades)
            once.push_back(decade + " " + noun);
    }
    int onceAdded = 0;
    for (const auto& name : once) {
        if (onceAdded < 154 && add(name))
            ++onceAdded;
    }
    // Case only: 486 besides the six fixed rows.
    int caseAdded = 0;
    for (const auto& noun : nouns()) {
        for (const auto& adjective : adjectives()) {
            if (caseAdded < 486 && add(adjective + " " + noun))
                ++caseAdded;
        }
    }
    if (out.size() != kCount - fixed.size())
        throw std::runtime_error("wrong number of names: " + std::to_string(out.size()));
    // 21 names begin or end with a space: "70's Jukebox " and 20 of the case-only ones.
    size_t firstCase = out.size() - 486;
    for (int i = 0; i < 20; ++i) {
        std::string& name = out[firstCase + static_cast<size_t>(i) * 17];
        name = i % 2 ? name + " " : " " + name;
    }
    return out;
}

// The picture names: "opengraph/classicRock.png" or "opengraph/classic-rock-123456-cover.png".
std::vector<std::string> asciiWords(const std::string& name)
{
    std::vector<std::string> words(1);
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            words.back().push_back(c);
        else if (u < 0x80 && !words.back().empty())
            words.emplace_back();
    }
    if (words.back().empty())
        words.pop_back();
    if (words.empty())
        words.push_back("playlist");
    return words;
}

std::string shortPicture(const std::string& name)
{
    std::string out;
    for (auto word : asciiWords(name)) {
        for (auto& c : word)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (!out.empty() && word[0] >= 'a' && word[0] <= 'z')
            word[0] = static_cast<char>(word[0] - 'a' + 'A');
        out += word;
    }
    return out;
}

std::string coverPicture(const std::string& name, std::int64_t number)
{
    std::string out;
    for (auto word : asciiWords(name)) {
        for (auto& c : word)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        out += (out.empty() ? "" : "-") + word;
    }
    return "opengraph/" + out + "-" + std::to_string(number) + "-cover.png";
}

// Gives each record `sizes[i]` distinct keys, always taking the keys with the most uses left
// (ties in key order); largest requests first, which meets every count whenever it can be met.
void dealKeys(std::vector<Record*>& records, const std::vector<size_t>& sizes, std::vector<std::string> keys,
    std::vector<int> left, bool categories, Random& random)
{
    std::vector<size_t> order(records.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a] > sizes[b]; });
    for (size_t index : order) {
        std::vector<size_t> byLeft(keys.size());
        for (size_t k = 0; k < keys.size(); ++k)
            byLeft[k] = k;
        std::stable_sort(byLeft.begin(), byLeft.end(), [&](size_t a, size_t b) { return left[a] > left[b]; });
        std::vector<std::string> chosen;
        for (size_t k = 0; k < sizes[index]; ++k) {
            if (left[byLeft[k]] <= 0)
                throw std::runtime_error(std::string("keys ran out: ") + (categories ? "categories" : "regions"));
            --left[byLeft[k]];
            chosen.push_back(keys[byLeft[k]]);
        }
        random.shuffle(chosen);
        (categories ? records[index]->categories : records[index]->locales) = chosen;
    }
    for (int remaining : left) {
        if (remaining != 0)
            throw std::runtime_error("keys left over");
    }
}

std::vector<Record> buildRecords()
{
    Random random(0x42726D626C65ull);
    std::vector<Record> fixed = fixedRecords();
    std::vector<std::string> names = poolNames(fixed);
    random.shuffle(names);
    std::vector<Record> pool(names.size());
    for (size_t i = 0; i < pool.size(); ++i)
        pool[i].name = names[i];

    // Prices: 603 at 399, 72 at 249, 15 at 199 (14 of them on sale), 3 at 299, 2 at 499.
    std::vector<std::pair<int, int>> prices;
    auto addPrices = [&](int count, int price, int base) {
        for (int i = 0; i < count; ++i)
            prices.emplace_back(price, base);
    };
    addPrices(599, 399, 0);
    addPrices(70, 249, 0);
    addPrices(10, 199, 249);
    addPrices(3, 199, 399);
    addPrices(1, 199, 0);
    addPrices(3, 299, 0);
    addPrices(2, 499, 0);
    random.shuffle(prices);
    for (size_t i = 0; i < pool.size(); ++i)
        std::tie(pool[i].price, pool[i].basePrice) = prices[i];

    // Categories per record, and the records per category, as the fixed rows leave them.
    std::vector<size_t> categorySizes;
    auto addSizes = [](std::vector<size_t>& sizes, int count, size_t size) {
        sizes.insert(sizes.end(), static_cast<size_t>(count), size);
    };
    addSizes(categorySizes, 343, 1);
    addSizes(categorySizes, 221, 2);
    addSizes(categorySizes, 81, 3);
    addSizes(categorySizes, 28, 4);
    addSizes(categorySizes, 9, 5);
    addSizes(categorySizes, 1, 6);
    addSizes(categorySizes, 2, 7);
    addSizes(categorySizes, 1, 8);
    addSizes(categorySizes, 1, 9);
    addSizes(categorySizes, 1, 0);
    random.shuffle(categorySizes);
    std::map<std::string, int> perCategory {{"mix", 132}, {"top-hits", 128}, {"decades.1980", 113},
        {"decades.2010", 102}, {"rock", 102}, {"decades.1990", 100}, {"artist", 84}, {"decades.2000", 75},
        {"decades.1970", 72}, {"more-genres", 59}, {"rap-rnb", 56}, {"decades.1960", 39}, {"country", 38}, {"love", 37},
        {"dance", 32}, {"latin", 25}, {"movies-tv", 24}, {"local", 9}, {"decades.1950", 8}, {"decades.1920", 1},
        {"decades.1930", 1}, {"decades.1940", 1}};
    for (const auto& row : fixed) {
        for (const auto& id : row.categories)
            --perCategory[id];
    }
    std::vector<std::string> categoryKeys;
    std::vector<int> categoryLeft;
    for (const auto& [id, count] : perCategory) {
        categoryKeys.push_back(id);
        categoryLeft.push_back(count);
    }
    std::vector<Record*> all;
    for (auto& record : pool)
        all.push_back(&record);
    dealKeys(all, categorySizes, categoryKeys, categoryLeft, true, random);

    // Regions: classes of (codes, international, special) as the fixed rows leave them.
    struct RegionClass {
        int count;
        size_t size;
        bool international;
        bool special;
    };
    // Enough of the longest lists are special that the rarest plain codes ("en-CA", "pl-PL") can
    // still be left out of the plain lists that miss one code.
    const RegionClass classes[] = {{122, 1, false, false}, {20, 1, true, false}, {2, 2, true, false},
        {2, 3, true, false}, {2, 4, true, true}, {1, 9, false, false}, {1, 10, false, false}, {3, 11, true, true},
        {17, 12, true, true}, {11, 13, true, false}, {2, 14, true, true}, {398, 14, true, false}, {12, 15, true, true},
        {95, 15, true, false}};
    std::vector<const RegionClass*> regionOf;
    for (const auto& regionClass : classes)
        regionOf.insert(regionOf.end(), static_cast<size_t>(regionClass.count), &regionClass);
    random.shuffle(regionOf);
    std::vector<Record*> plain, special;
    std::vector<size_t> plainSizes, specialSizes;
    for (size_t i = 0; i < pool.size(); ++i) {
        pool[i].international = regionOf[i]->international;
        (regionOf[i]->special ? special : plain).push_back(&pool[i]);
        (regionOf[i]->special ? specialSizes : plainSizes).push_back(regionOf[i]->size);
    }
    std::vector<int> plainLeft = kPlainCodeCounts;
    for (const auto& row : fixed) {
        for (const auto& code : row.locales) {
            auto at = std::find(kPlainCodes.begin(), kPlainCodes.end(), code);
            if (at != kPlainCodes.end())
                --plainLeft[static_cast<size_t>(at - kPlainCodes.begin())];
        }
    }
    dealKeys(plain, plainSizes, kPlainCodes, plainLeft, false, random);
    // The special codes are used evenly: 454 uses besides the fixed row's 14.
    std::vector<std::string> specialCodes;
    for (const auto& code : kPlainCodes)
        specialCodes.push_back("special-" + code);
    specialCodes.push_back("special-fr-CA");
    std::vector<int> specialLeft(specialCodes.size(), 0);
    int specialTotal = 0;
    for (size_t size : specialSizes)
        specialTotal += static_cast<int>(size);
    for (int i = 0; i < specialTotal; ++i)
        ++specialLeft[static_cast<size_t>(i) % specialLeft.size()];
    dealKeys(special, specialSizes, specialCodes, specialLeft, false, random);

    // Release times: 112 legacy ones, 576 distinct others between the first and last date.
    std::set<std::int64_t> dates {kFirstDate, kLastDate};
    std::set<std::int64_t> fixedDates {1351129177, 1354758177, 1392856311};
    while (dates.size() < 576) {
        std::int64_t date = random.between(kFirstDate, kLastDate);
        if (!fixedDates.count(date))
            dates.insert(date);
    }
    std::vector<std::int64_t> created(dates.begin(), dates.end());
    created.insert(created.end(), 112, kLegacyDate);
    random.shuffle(created);
    for (size_t i = 0; i < pool.size(); ++i)
        pool[i].createdAt = created[i];

    // Purchase counts from 431 to 2114465 with the median 26453: 344 below it, 343 above.
    std::vector<std::int64_t> counts {26453, 431, 2114465};
    while (counts.size() < 3 + 343)
        counts.push_back(random.between(432, 26452));
    while (counts.size() < 3 + 343 + 342) {
        // Spread over the decades of the range, as purchase counts are.
        std::int64_t high = std::array<std::int64_t, 3> {99999, 999999, 2114464}[random.next() % 3];
        counts.push_back(random.between(26454, high));
    }
    random.shuffle(counts);
    for (size_t i = 0; i < pool.size(); ++i)
        pool[i].buyCount = counts[i];

    // Ids: 5 to 10 digits, distinct.
    std::set<std::string> ids;
    for (const auto& row : fixed)
        ids.insert(row.id);
    for (auto& record : pool) {
        do {
            int digits = static_cast<int>(random.between(5, 10));
            std::int64_t low = 1;
            for (int d = 1; d < digits; ++d)
                low *= 10;
            record.id = std::to_string(random.between(low, low * 10 - 1));
        } while (!ids.insert(record.id).second);
    }

    // Pictures: 361 short ones (62 of them shared with another record), 327 covers.
    std::vector<char> isCover(pool.size(), 0);
    for (size_t i = 0; i < 327; ++i)
        isCover[i] = 1;
    random.shuffle(isCover);
    std::set<std::string> pictures {"opengraph/classicRock.png", "opengraph/disco.png", "opengraph/todaysHits.png",
        "opengraph/rockArgentino.png", "opengraph/nostalgic1920s_1960s.png", "opengraph/classicChristmas.png"};
    std::vector<std::string> ownShort;
    int shared = 0;
    for (size_t i = 0; i < pool.size(); ++i) {
        if (isCover[i]) {
            pool[i].picUrl = coverPicture(pool[i].name, random.between(100000000, 1999999999));
            continue;
        }
        if (shared < 62 && ownShort.size() > 10 && random.next() % 5 == 0) {
            pool[i].picUrl = ownShort[random.next() % ownShort.size()];
            ++shared;
            continue;
        }
        std::string base = "opengraph/" + shortPicture(pool[i].name);
        std::string path = base + ".png";
        for (int n = 2; pictures.count(path); ++n)
            path = base + std::to_string(n) + ".png";
        pictures.insert(path);
        ownShort.push_back(path);
        pool[i].picUrl = path;
    }
    if (shared != 62)
        throw std::runtime_error("pictures: too few shared");

    std::vector<Record> records = fixed;
    records.insert(records.end(), pool.begin(), pool.end());
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        return a.id.size() != b.id.size() ? a.id.size() < b.id.size() : a.id < b.id;
    });
    return records;
}

std::string recordText(const Record& r)
{
    std::string out = "{\"price\":" + std::to_string(r.price);
    if (r.basePrice > 0)
        out += ",\"basePrice\":" + std::to_string(r.basePrice);
    out += ",\"categories\":" + list(r.categories);
    out += ",\"buyCount\":" + std::to_string(r.buyCount);
    out += ",\"createdAt\":" + std::to_string(r.createdAt);
    out += ",\"genreName\":" + quote(r.name);
    out += ",\"genreId\":" + quote(r.id);
    out += std::string(",\"international\":") + (r.international ? "true" : "false");
    if (r.basePrice > 0)
        out += ",\"saleEndDate\":" + std::to_string(kSaleEnd);
    out += ",\"locales\":" + list(r.locales);
    out += ",\"picUrl\":" + quote(r.picUrl);
    return out + "}";
}

std::string labelText(const CategoryRow& row)
{
    std::string out = "{";
    bool first = true;
    for (size_t i = 0; i < kLanguages.size(); ++i) {
        if (!row.labels[i])
            continue;
        out += (first ? "" : ",") + quote(kLanguages[i]) + ":" + quote(row.labels[i]);
        first = false;
    }
    return out + "}";
}

std::string categoryText()
{
    auto node = [](const CategoryRow& row, const std::string& children) {
        std::string id = row.id;
        bool special = id == "all" || id == "local";
        return "{\"category\":{\"id\":" + quote(id) + (special ? ",\"special\":true" : "")
            + ",\"label\":" + labelText(row) + "},\"children\":" + children + "}";
    };
    std::string out = "{\"categories\":[";
    bool first = true;
    for (size_t i = 0; i < std::size(kCategoryRows); ++i) {
        std::string id = kCategoryRows[i].id;
        if (id.rfind("decades.", 0) == 0)
            continue;
        std::string children = "null";
        if (id == "decades") {
            children = "[";
            for (size_t c = i + 1;
                 c < std::size(kCategoryRows) && std::string(kCategoryRows[c].id).rfind("decades.", 0) == 0; ++c)
                children += (c > i + 1 ? "," : "") + node(kCategoryRows[c], "null");
            children += "]";
        }
        out += (first ? "" : ",") + node(kCategoryRows[i], children);
        first = false;
    }
    return out + "]}";
}

const CategoryRow* categoryRow(const std::string& id)
{
    for (const auto& row : kCategoryRows) {
        if (id == row.id)
            return &row;
    }
    return nullptr;
}

std::string homeText(const std::vector<Record>& records)
{
    // New releases: the three latest records offered in every region.
    std::vector<const Record*> byDate;
    for (const auto& r : records)
        byDate.push_back(&r);
    std::stable_sort(
        byDate.begin(), byDate.end(), [](const Record* a, const Record* b) { return a->createdAt > b->createdAt; });
    auto rows = [](const std::vector<const Record*>& from, size_t count) {
        std::string out = "[";
        for (size_t i = 0; i < count && i < from.size(); ++i)
            out += (i ? "," : "") + recordText(*from[i]);
        return out + "]";
    };
    std::vector<const Record*> newest;
    for (const Record* r : byDate) {
        if (r->international && newest.size() < 3)
            newest.push_back(r);
    }
    auto label = [](const char* en, const char* fr) { return "{\"fr\":" + quote(fr) + ",\"en\":" + quote(en) + "}"; };
    std::string out = "[";
    out += "{\"id\":\"newReleases\",\"label\":" + label("New Releases", "Nouveautés")
        + ",\"type\":\"genres\",\"data\":" + rows(newest, 3) + "}";
    // The most bought playlists: 25 records, shown 10 at a time, with the see-all link.
    std::vector<const Record*> popular;
    for (const auto& r : records)
        popular.push_back(&r);
    std::stable_sort(
        popular.begin(), popular.end(), [](const Record* a, const Record* b) { return a->buyCount > b->buyCount; });
    out += ",{\"id\":\"popular\",\"label\":" + label("Most Popular", "Les plus populaires")
        + ",\"type\":\"genres\",\"data\":" + rows(popular, 25) + "}";
    // Five rock playlists, three shown, the link opening the whole category.
    std::vector<const Record*> rock;
    for (const auto& r : records) {
        if (std::find(r.categories.begin(), r.categories.end(), "rock") != r.categories.end())
            rock.push_back(&r);
    }
    out += ",{\"id\":\"rock\",\"label\":" + label("Rock", "Rock") + ",\"type\":\"genres\",\"data\":" + rows(rock, 5)
        + ",\"homePageCount\":3,\"seeAllLink\":\"rock\"}";
    // The category links, and the link to the browse screen.
    out += ",{\"id\":\"categories\",\"label\":" + label("Categories", "Catégories")
        + ",\"type\":\"sections\",\"seeAllLink\":\"browseAll\",\"data\":[";
    const char* linked[] = {"rock", "decades", "top-hits", "love", "dance", "local"};
    for (size_t i = 0; i < std::size(linked); ++i) {
        std::string id = linked[i];
        out += (i ? "," : "") + std::string("{\"id\":") + quote(id) + ",\"type\":\"category\",\"urls\":{\"en\":"
            + quote("opengraph/category-" + id + ".png") + "},\"label\":" + labelText(*categoryRow(id)) + "}";
    }
    return out + "]}]";
}

// A raw string literal split in pieces the compiler handles comfortably.
std::string literal(const std::string& text)
{
    std::string out;
    for (size_t at = 0; at < text.size();) {
        size_t size = std::min<size_t>(16000, text.size() - at);
        // Never split a UTF-8 sequence.
        while (at + size < text.size() && (static_cast<unsigned char>(text[at + size]) & 0xC0) == 0x80)
            --size;
        out += "R\"cat(" + text.substr(at, size) + ")cat\"\n";
        at += size;
    }
    return out.empty() ? "\"\"" : out;
}

} // namespace

CatalogueGenerator::CatalogueGenerator()
{
    std::vector<Record> records = buildRecords();
    _categories = categoryText();
    _playlists = "[";
    for (size_t i = 0; i < records.size(); ++i)
        _playlists += (i ? "," : "") + recordText(records[i]);
    _playlists += "]";
    _hash = sha256(_playlists).substr(0, 32);
    _home = homeText(records);
    for (const auto& r : records)
        _seed.emplace_back(r.name, normalize(r.name));
}

std::string CatalogueGenerator::catalogueResponse() const
{
    return "{\"hash\":" + quote(_hash) + ",\"playlists\":" + _playlists + "}";
}

std::string CatalogueGenerator::normalize(const std::string& name)
{
    static const DiacriticsRemove remover;
    std::string lower = rt::toLowerCase(name);
    return remover.Parse(rt::replaceFirst(lower, "'", ""));
}

std::string CatalogueGenerator::sha256(const std::string& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 15]);
    }
    return out;
}

std::string CatalogueGenerator::gameSource() const
{
    std::string out = "// Written by brimble_catalogue: the built-in catalogue. Do not edit.\n"
                      "#include \"catalogue/BuiltInCatalogue.h\"\n\n"
                      "namespace brimble::catalogue {\nnamespace {\n\n";
    out += "constexpr SeedEntry kSeed[] = {\n";
    for (const auto& [name, normal] : _seed)
        out += "    {" + quote(name) + ", " + quote(normal) + "},\n";
    out += "};\n\n} // namespace\n\n";
    out += "std::string_view categoryDocument()\n{\n    return " + literal(_categories) + ";\n}\n\n";
    out += "std::string_view catalogueResponse()\n{\n    return " + literal(catalogueResponse()) + ";\n}\n\n";
    out += "std::string_view catalogueHash()\n{\n    return " + quote(_hash) + ";\n}\n\n";
    out += "std::span<const SeedEntry> searchSeed()\n{\n    return kSeed;\n}\n\n} // namespace brimble::catalogue\n";
    return out;
}

std::string CatalogueGenerator::devServerSource() const
{
    std::string out = "// Written by brimble_catalogue: the shop's catalogue. Do not edit.\n"
                      "#include \"ShopFixture.h\"\n\nnamespace devserver {\n\n";
    out += "std::string_view ShopFixture::categories()\n{\n    return " + literal(_categories) + ";\n}\n\n";
    out += "std::string_view ShopFixture::playlists()\n{\n    return " + literal(_playlists) + ";\n}\n\n";
    out += "std::string_view ShopFixture::home()\n{\n    return " + literal(_home)
        + ";\n}\n\n} // namespace devserver\n";
    return out;
}

} // namespace brimble
