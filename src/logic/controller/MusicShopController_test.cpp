/*
 * Drives the shop controller with hand-made records and the built-in catalogue, then checks the
 * models, cached views, signals, stored hash and popups that result. Most tests hand a reply
 * straight to the private processing methods, so no request is sent; only the last test runs a
 * loop against a local server. Storage, screens and background works are replaced by recorders
 * that the tests read or run by hand. The model store, device profile, language and log console
 * are shared by the whole process, so the fixture sets them up before it builds the controller and
 * resets them afterwards.
 */
#include "logic/controller/MusicShopController.h"

#include "async/Listener.h"
#include "brimsdk/anes/IStorageManager.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/Store.h"
#include "catalogue/BuiltInCatalogue.h"
#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "logic/ServerCallManager.h"
#include "logic/controller/SettingsController.h"
#include "logic/vo/MusicShopCategory.h"
#include "logic/vo/Playlist.h"
#include "logic/vo/ShopHomeContent.h"
#include "runtime/files/File.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Text.h"
#include "testing/DevServer.h"
#include "testing/NoModelDatabase.h"
#include "testing/RecordingScreenManager.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace brimble {

namespace {

// Local storage in memory: the texts the controller stores and removes.
class MemoryStorage : public brim::IStorageManager {
public:
    std::map<std::string, std::string> texts;
    void storeBytes(std::string_view, const std::shared_ptr<rt::ByteArray>&) override { }
    // No data erases the key, so storing nothing and removing a text leave the same state, and
    // loadText then reports an absent value. The hash checks rely on this difference between an
    // absent text and a stored one.
    void storeText(std::string_view key, const std::optional<std::string>& data) override
    {
        if (data)
            texts[std::string(key)] = *data;
        else
            texts.erase(std::string(key));
    }
    // Only texts are kept. Bytes and objects are dropped when written and read back as null, so
    // nothing stored that way can be checked through this class.
    void storeObject(std::string_view, const rt::Value&) override { }
    std::shared_ptr<rt::ByteArray> loadBytes(std::string_view) override { return nullptr; }
    std::optional<std::string> loadText(std::string_view key) override
    {
        auto found = texts.find(std::string(key));
        return found == texts.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    rt::Value loadObject(std::string_view) override { return rt::Value::null(); }
    void remove(std::string_view key) override { texts.erase(std::string(key)); }
    void removeFile(std::string_view) override { }
    bool exists(std::string_view key) override { return texts.count(std::string(key)) > 0; }
    rt::File resolvePath(std::string_view) override { return rt::File(); }
};

// The controller with its background works recorded instead of queued on the frame scheduler.
class RecordingMusicShop : public MusicShopController {
public:
    // The two lists run in parallel: the name at an index belongs to the work at the same index,
    // because schedule appends to both. A test that clears only one of them must not match names
    // to works afterwards.
    std::vector<std::string> scheduled;
    std::vector<std::function<void()>> works;

protected:
    // Nothing runs here. A test that needs the effect of a work calls it itself, while the
    // controller still exists.
    void schedule(std::function<void()> work, std::string name) override
    {
        scheduled.push_back(std::move(name));
        works.push_back(std::move(work));
    }
};

// The extra members are set last, so one named "genreId" or "genreName" replaces the argument of
// that meaning. The id is a text here; tests that need a numeric id build the object themselves.
rt::Value record(const std::string& id, const std::string& name, rt::Value extra = rt::Value::newObject())
{
    rt::Value out = rt::Value::object({{"genreId", rt::Value(id)}, {"genreName", rt::Value(name)}});
    for (const auto& key : extra.asObject()->keys())
        out.set(key, extra.get(key));
    return out;
}

rt::Value texts(std::initializer_list<const char*> items)
{
    rt::Value out = rt::Value::newArray();
    for (const char* item : items)
        out.asArray()->items.emplace_back(std::string(item));
    return out;
}

// A playlist without a name appears as "?", so it shows up as a mismatch in a comparison and
// doesn't shift the names after it.
std::vector<std::string> names(const MusicShopController::PlaylistList& list)
{
    std::vector<std::string> out;
    for (const auto& playlist : list)
        out.push_back(playlist->name().value_or("?"));
    return out;
}

bool hasName(const MusicShopController::PlaylistList& list, const std::string& name)
{
    auto all = names(list);
    return std::find(all.begin(), all.end(), name) != all.end();
}

} // namespace

// Must stay outside the unnamed namespace: the controller's friend declaration means
// brimble::MusicShopControllerTest, and a class of that name inside the unnamed namespace would be
// a different one without access. Friendship is not inherited by the classes that TEST_F derives,
// so the tests reach the private methods through the forwarding methods below.
class MusicShopControllerTest : public ::testing::Test {
protected:
    // The controller is created last, once the empty store, its database, the profile and the
    // game's services are in place. Desktop is the default profile because an unchanged hash does
    // not skip processing there, so repeated catalogues apply unless a test selects a device.
    MusicShopControllerTest()
    {
        Logger::setConsole([this](const std::string& line) { logLines.push_back(line); });
        brim::Store::resetForTesting();
        brim::Store::instance().setDatabase(std::make_shared<testing::NoModelDatabase>());
        rt::Capabilities::useProfile("Desktop");
        game.storage = storage;
        game.screens = screens;
        game.userId = "p-1";
        shop = std::make_unique<RecordingMusicShop>();
    }
    // The controller goes first, while the game and the store it works on are still there. The
    // language is put back because some tests change it for the whole process.
    ~MusicShopControllerTest() override
    {
        shop.reset();
        SettingsController::setLanguage("en");
        rt::testing::resetAll();
    }

    // These skip the refresh methods, so neither the 15-minute limit nor a stored future can keep
    // a reply from being processed.
    void processList(const rt::Value& data) { shop->processListData(data); }
    void processCategories(const rt::Value& data) { shop->processCategoriesData(data); }
    void processHome(const rt::Value& data) { shop->processHomeReply(data); }
    void refreshError() { shop->handleRefreshError("NOT_CONNECTED_ERROR"); }

    // A catalogue of the given records under a hash.
    void catalogue(std::vector<rt::Value> records, const std::string& hash = "h1")
    {
        // Calls that leave the hash out all send "h1". Under a device profile a second such call
        // would be skipped as unchanged, so tests that need it applied there must pass another
        // hash or purge first.
        processList(rt::Value::object(
            {{"hash", rt::Value(hash)}, {"playlists", rt::Value(rt::Array::create(std::move(records)))}}));
    }

    testing::FakeGame game;
    // Kept here as well as handed to the game, so that tests can read what the controller stored
    // and which screen calls it made.
    std::shared_ptr<MemoryStorage> storage {std::make_shared<MemoryStorage>()};
    std::shared_ptr<testing::RecordingScreenManager> screens {std::make_shared<testing::RecordingScreenManager>()};
    std::unique_ptr<RecordingMusicShop> shop;
    std::vector<std::string> logLines;
};

namespace {

// --- the built-in catalogue ---------------------------------------------------------------------

TEST_F(MusicShopControllerTest, BuiltInCatalogueFillsAnEmptyStoreWithoutBackgroundWork)
{
    int categorySignals = 0;
    int catalogueSignals = 0;
    auto onCategories = shop->categoriesUpdated.add([&] { ++categorySignals; });
    auto onCatalogue = shop->playlistCatalogUpdated.add([&] { ++catalogueSignals; });
    shop->loadHardcodedInformations();

    EXPECT_EQ(categorySignals, 1);
    EXPECT_EQ(catalogueSignals, 1);
    auto top = shop->categories();
    ASSERT_EQ(top.size(), 14u);
    EXPECT_EQ(top.front()->id(), "all");
    EXPECT_EQ(top.back()->id(), "more-genres");
    auto decades = shop->getCategoryById("decades");
    ASSERT_TRUE(decades);
    EXPECT_EQ(decades->children().size(), 7u);
    // 14 top-level categories, the 7 below "decades" and the root make 22, so no other category
    // has children.
    EXPECT_EQ(
        brim::Store::instance().getModelsOfType(MusicShopCategory::staticClassInfo()).size(), 22u); // and the root
    EXPECT_TRUE(shop->getCategoryById("decades.1970"));
    EXPECT_FALSE(shop->getCategoryById("root"));
    EXPECT_EQ(shop->playlists().size(), 695u);
    EXPECT_TRUE(shop->isCatalogLoaded());
    // No work is queued for 695 playlists because the search seed already covers their names. A
    // built-in name without a seed entry would turn up here as a scheduled normalisation.
    EXPECT_TRUE(shop->scheduled.empty());
    EXPECT_EQ(storage->loadText(MusicShopController::PLAYLISTS_CATALOG_BACKEND_RESPONSE_HASH_KEY),
        std::string(catalogue::catalogueHash()));

    // Labels in the interface language, with the catalogue's "jp" for Japanese.
    SettingsController::setLanguage("ja");
    // The language changes after the document was loaded, so this also shows that labels are not
    // fixed at loading time.
    EXPECT_EQ(shop->getCategoryById("all")->label(), "すべて");
    EXPECT_EQ(shop->getCategoryById("movies-tv")->label(), "Movies & TV");
    SettingsController::setLanguage("fr");
    EXPECT_EQ(shop->getCategoryById("movies-tv")->label(), "Films & TV");

    auto classic = shop->getPlaylistById("74152");
    ASSERT_TRUE(classic);
    EXPECT_EQ(classic->name(), "Classic Rock");
    EXPECT_EQ(classic->price(), 249);
    EXPECT_EQ(classic->releaseDate(), "1293840000");
    auto christmas = shop->getPlaylistById("589872520");
    ASSERT_TRUE(christmas);
    EXPECT_EQ(christmas->locales().asArray()->items.size(), 14u);
    // Searching backwards from position 0 can match only at the very start, so npos means that the
    // text does not begin with the prefix. Processing strips "special-" from locales; the raw
    // records still carry it.
    EXPECT_EQ(christmas->locales().at(0).toString().rfind("special-", 0), std::string::npos);
}

TEST_F(MusicShopControllerTest, GeneratedCatalogueMeetsItsFigures)
{
    // Reads the raw response without the controller, so prefixes, spaces and numbers are seen as
    // they are delivered, before any record is processed.
    rt::Value response = rt::JSON::parse(catalogue::catalogueResponse());
    const auto& records = response.get("playlists").asArray()->items;
    ASSERT_EQ(records.size(), 695u);
    std::string hash = response.get("hash").toString();
    EXPECT_EQ(hash, catalogue::catalogueHash());
    EXPECT_EQ(hash.size(), 32u);
    EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos);

    std::map<int, int> prices, basePrices, categoryCounts, codeCounts;
    std::map<std::string, int> perCategory, perCode;
    std::set<std::string> ids, pictures, namesSeen;
    std::set<double> dates;
    std::vector<double> buys;
    int international = 0, legacy = 0, special = 0, spaced = 0, covers = 0, sale = 0;
    double previousId = 0;
    for (const auto& r : records) {
        ++prices[r.get("price").toInt32()];
        // Only records on sale carry a base price, and each of them must cost 199. The table below
        // expects 14 sales, 11 from 249 and 3 from 399, but 15 prices of 199, so one playlist has
        // that price without a sale.
        if (r.hasOwn("basePrice")) {
            ++basePrices[r.get("basePrice").toInt32()];
            ++sale;
            EXPECT_EQ(r.get("saleEndDate").toNumber(), 1406505600);
            EXPECT_EQ(r.get("price").toInt32(), 199);
        }
        const auto& categories = r.get("categories").asArray()->items;
        ++categoryCounts[static_cast<int>(categories.size())];
        for (const auto& c : categories)
            ++perCategory[c.toString()];
        const auto& locales = r.get("locales").asArray()->items;
        ++codeCounts[static_cast<int>(locales.size())];
        // Stays true only while every locale has the prefix, so a record that mixes plain and
        // special locales is not counted. A record with no locales would be counted, as nothing
        // clears the flag.
        bool allSpecial = true;
        for (const auto& l : locales) {
            ++perCode[l.toString()];
            allSpecial = allSpecial && l.toString().rfind("special-", 0) == 0;
        }
        special += allSpecial ? 1 : 0;
        international += r.get("international").asBoolean() ? 1 : 0;
        double created = r.get("createdAt").toNumber();
        dates.insert(created);
        legacy += created == 1293840000 ? 1 : 0;
        if (created != 1293840000) {
            EXPECT_GE(created, 1345766400);
            EXPECT_LE(created, 1406143785);
        }
        buys.push_back(r.get("buyCount").toNumber());
        std::string id = r.get("genreId").toString();
        EXPECT_GE(id.size(), 5u);
        EXPECT_LE(id.size(), 10u);
        // Strictly rising ids also rule out duplicates. They are compared as numbers because text
        // order would put "589872520" before "74152", and as doubles because ids may have ten
        // digits, more than a 32-bit integer can always hold.
        EXPECT_GT(std::stod(id), previousId);
        previousId = std::stod(id);
        ids.insert(id);
        std::string name = r.get("genreName").toString();
        namesSeen.insert(name);
        // Length is counted in UTF-16 units, not in the bytes of the string, where an accented
        // letter takes more than one.
        EXPECT_LE(rt::utf16Length(name), 30u);
        spaced += rt::trim(name) != name ? 1 : 0;
        std::string picture = r.get("picUrl").toString();
        pictures.insert(picture);
        EXPECT_EQ(picture.rfind("opengraph/", 0), 0u);
        // The ending is 10 characters long. The size test comes first because subtracting 10 from
        // a shorter length would wrap around and make substr throw.
        covers += picture.size() > 10 && picture.substr(picture.size() - 10) == "-cover.png" ? 1 : 0;
    }
    std::sort(buys.begin(), buys.end());
    struct Figure {
        const char* what;
        double actual;
        double expected;
    };
    // Reading a missing map key yields 0, which is what the rows expecting 0 rely on. With 695
    // sorted buy counts, index 347 is the median: 347 lie on either side. The dates fit together
    // as well: 116 records share one date, and the other 579 must all differ to give 580 distinct
    // dates.
    const Figure figures[] = {{"399", double(prices[399]), 603}, {"249", double(prices[249]), 72},
        {"199", double(prices[199]), 15}, {"299", double(prices[299]), 3}, {"499", double(prices[499]), 2},
        {"on sale", double(sale), 14}, {"base 249", double(basePrices[249]), 11},
        {"base 399", double(basePrices[399]), 3}, {"1 category", double(categoryCounts[1]), 344},
        {"2 categories", double(categoryCounts[2]), 226}, {"3 categories", double(categoryCounts[3]), 81},
        {"0 categories", double(categoryCounts[0]), 1}, {"9 categories", double(categoryCounts[9]), 1},
        {"mix", double(perCategory["mix"]), 132}, {"top-hits", double(perCategory["top-hits"]), 128},
        {"decades.1920", double(perCategory["decades.1920"]), 1}, {"all", double(perCategory["all"]), 0},
        {"local", double(perCategory["local"]), 9}, {"min buys", buys.front(), 431}, {"max buys", buys.back(), 2114465},
        {"median buys", buys[347], 26453}, {"legacy dates", double(legacy), 116},
        {"distinct dates", double(dates.size()), 580}, {"distinct names", double(namesSeen.size()), 695},
        {"spaced names", double(spaced), 21}, {"distinct ids", double(ids.size()), 695},
        {"international", double(international), 569}, {"special records", double(special), 37},
        {"1 code", double(codeCounts[1]), 144}, {"14 codes", double(codeCounts[14]), 402},
        {"15 codes", double(codeCounts[15]), 109}, {"en-US", double(perCode["en-US"]), 537},
        {"en-CA", double(perCode["en-CA"]), 182}, {"pl-PL", double(perCode["pl-PL"]), 431},
        {"fr-CA", double(perCode["fr-CA"]), 0}, {"distinct pictures", double(pictures.size()), 633},
        {"covers", double(covers), 328}};
    for (const auto& figure : figures)
        EXPECT_EQ(figure.actual, figure.expected) << figure.what;
    // Together with the row expecting 0 for "fr-CA", this shows that the locale occurs only in its
    // prefixed form.
    EXPECT_GT(perCode["special-fr-CA"], 0);
}

TEST_F(MusicShopControllerTest, SearchSeedFollowsTheRuntimeRule)
{
    auto seed = catalogue::searchSeed();
    ASSERT_EQ(seed.size(), 695u);
    int caseOnly = 0, apostrophe = 0, twoApostrophes = 0, accents = 0, unchanged = 0;
    for (const auto& entry : seed) {
        std::string name(entry.name);
        EXPECT_EQ(shop->normalizeStringForSearch(name), entry.normalized) << name;
        bool hasApostrophe = name.find('\'') != std::string::npos;
        // The order of the branches decides the class: a name with an apostrophe counts there even
        // if its case or accents change too, and accents take whatever is left. The four classes
        // cover the seed: 492 + 167 + 30 + 6 = 695. Names with two apostrophes are counted
        // separately and are part of the 167.
        if (entry.normalized == name)
            ++unchanged;
        else if (hasApostrophe)
            ++apostrophe;
        else if (rt::toLowerCase(name) == entry.normalized)
            ++caseOnly;
        else
            ++accents;
        twoApostrophes += std::count(name.begin(), name.end(), '\'') == 2 ? 1 : 0;
    }
    EXPECT_EQ(caseOnly, 492);
    EXPECT_EQ(apostrophe, 167);
    EXPECT_EQ(twoApostrophes, 13);
    EXPECT_EQ(accents, 30);
    EXPECT_EQ(unchanged, 6);
    std::map<std::string, std::string> seeded;
    for (const auto& entry : seed)
        seeded.emplace(entry.name, entry.normalized);
    // Only the first apostrophe goes, so the one in "90's" stays. The next entry shows that a
    // trailing space is kept, so normalising does not trim.
    EXPECT_EQ(seeded["Nostalgia 1980's-90's"], "nostalgia 1980s-90's");
    EXPECT_EQ(seeded["70's Jukebox "], "70s jukebox ");
    EXPECT_EQ(seeded["Década de 90"], "decada de 90");
    EXPECT_EQ(seeded["Éxitos de hoy (ES)"], "exitos de hoy (es)");
    EXPECT_EQ(seeded["90er"], "90er");
}

// --- filters and search ---------------------------------------------------------------------------

TEST_F(MusicShopControllerTest, TextSearchOverTheBuiltInCatalogue)
{
    shop->loadHardcodedInformations();
    // One playlist beyond the built-in 695, with a Greek name, so a query matching everything must
    // return 696. It also checks lower-casing outside the Latin alphabet.
    shop->processPlaylistData(record("900001", "Ροκ Ελλάδα"));
    struct Case {
        std::string query;
        std::vector<std::string> found;
        std::vector<std::string> notFound;
        int size; // -1: not checked
    };
    // A query is split at white space, and each word must occur somewhere in the normalised name,
    // in any order and even inside a word: "80  rock" finds "80's Rock" and "ock" finds "Classic
    // Rock". Dropping only the first apostrophe has a visible effect: "80's" becomes "80s", but
    // "70's & 80's Heartthrob" becomes "70s & 80's heartthrob", which does not contain it. A query
    // of spaces has no word that could fail, so it matches all 696.
    const Case cases[] = {
        {"inde", {"Rock Indé"}, {}, -1},
        {"INDE", {"Rock Indé"}, {}, -1},
        {"  indé  ", {"Rock Indé"}, {}, -1},
        {"rock 80", {"80's Rock", "80's Hard Rock"}, {"Classic Rock"}, -1},
        {"80  rock", {"80's Rock", "80's Hard Rock"}, {}, -1},
        {"rock\t80", {"80's Rock", "80's Hard Rock"}, {}, -1},
        {"80's", {"80's Collection"}, {"70's & 80's Heartthrob"}, -1},
        {"ock", {"Classic Rock"}, {}, -1},
        {"", {}, {}, 0},
        {"   ", {}, {}, 696},
        {"ΡΟΚ", {"Ροκ Ελλάδα"}, {}, 1},
        {"zzzz", {}, {}, 0},
    };
    for (const auto& c : cases) {
        auto list = shop->getPlaylistsByTextSearch(c.query);
        for (const auto& name : c.found)
            EXPECT_TRUE(hasName(*list, name)) << c.query << " -> " << name;
        for (const auto& name : c.notFound)
            EXPECT_FALSE(hasName(*list, name)) << c.query << " -> " << name;
        if (c.size >= 0) {
            EXPECT_EQ(static_cast<int>(list->size()), c.size) << c.query;
        }
        // Neighbours are compared by their normalised names, since the raw names need not be in
        // order. Starting at 1 leaves lists of no or one entry unchecked.
        for (size_t i = 1; i < list->size(); ++i) {
            EXPECT_LE(rt::compareUtf16(shop->normalizeStringForSearch((*list)[i - 1]->name().value_or("")),
                          shop->normalizeStringForSearch((*list)[i]->name().value_or(""))),
                0);
        }
    }
    // The same text gives the same vector, until the next catalogue reply.
    auto first = shop->getPlaylistsByTextSearch("rock");
    // These compare pointers, not contents. The cache key is the query as typed, so "rock" and
    // "Rock" have separate entries although they normalise alike. Holding the first list keeps its
    // address in use, so a rebuilt list cannot compare equal by chance.
    EXPECT_EQ(shop->getPlaylistsByTextSearch("rock"), first);
    EXPECT_NE(shop->getPlaylistsByTextSearch("Rock"), first);
    shop->loadHardcodedInformations();
    EXPECT_NE(shop->getPlaylistsByTextSearch("rock"), first);
}

TEST_F(MusicShopControllerTest, CategoryAndLocaleViews)
{
    auto artist = [](const char* category) { return rt::Value::object({{"categories", texts({category, "artist"})}}); };
    catalogue(
        {record("1", "Zed Rock", rt::Value::object({{"categories", texts({"rock"})}, {"locales", texts({"fr-FR"})}})),
            record("2", "Abba", artist("rock")),
            record("3", "Metal Mania",
                rt::Value::object(
                    {{"categories", texts({"rock"})}, {"international", true}, {"locales", texts({"fr-FR"})}})),
            record("4", "Blues",
                rt::Value::object({{"categories", texts({"decades.1970"})}, {"locales", texts({"special-fr-FR"})}}))});
    // No record names "all" as a category, yet this view holds every playlist in plain
    // alphabetical order. The "rock" view puts playlists of the "artist" category last, so Abba
    // moves from first place to third.
    auto all = shop->getPlaylistsByCategory(MusicShopCategory("all"));
    EXPECT_EQ(names(*all), (std::vector<std::string> {"Abba", "Blues", "Metal Mania", "Zed Rock"}));
    auto rock = shop->getPlaylistsByCategory(MusicShopCategory("rock"));
    EXPECT_EQ(names(*rock), (std::vector<std::string> {"Metal Mania", "Zed Rock", "Abba"}));
    // Categories match by their exact id: Blues is in "decades.1970" and does not count for the
    // parent.
    EXPECT_TRUE(shop->getPlaylistsByCategory(MusicShopCategory("decades"))->empty());
    // A new category object with the same id returns the same list, so the cache goes by id and
    // not by object.
    EXPECT_EQ(shop->getPlaylistsByCategory(MusicShopCategory("rock")), rock);
    auto french = shop->getPlaylistsByLocale("fr-FR");
    // Metal Mania has this locale too but is international, so it is left out. Blues is found
    // because its "special-fr-FR" was stored as "fr-FR".
    EXPECT_EQ(names(*french), (std::vector<std::string> {"Blues", "Zed Rock"}));
    EXPECT_EQ(shop->availableLocales(), (std::vector<std::string> {"fr-FR"}));
    // Category and home replies leave the cached views as they are.
    processCategories(rt::JSON::parse(catalogue::categoryDocument()));
    EXPECT_EQ(shop->getPlaylistsByCategory(MusicShopCategory("rock")), rock);
}

// --- records and replies --------------------------------------------------------------------------

TEST_F(MusicShopControllerTest, RecordsApplyOnlyMembersOfTheirKind)
{
    auto playlist = shop->processPlaylistData(record("7", "Seven",
        rt::Value::object(
            {{"price", 399}, {"categories", texts({"rock", "mix"})}, {"locales", texts({"special-en-US", "fr-FR"})},
                {"picUrl", "opengraph/seven.png"}, {"createdAt", 1345766400}, {"userXP", 12}, {"buyCount", 5}})));
    ASSERT_TRUE(playlist);
    EXPECT_EQ(playlist->locales().asArray()->items.size(), 2u);
    EXPECT_EQ(playlist->locales().at(0).toString(), "en-US");
    EXPECT_EQ(playlist->releaseDate(), "1345766400");
    EXPECT_EQ(playlist->picUrl(), Playlist::PIC_URL_PREFIX() + "opengraph/seven.png");

    // Absent members and members of another kind keep the field; a list of texts replaces the list.
    shop->processPlaylistData(
        rt::Value::object({{"genreId", 7}, {"price", "free"}, {"genreName", 12}, {"categories", texts({"mix", "love"})},
            {"locales", rt::Value::array({rt::Value(1)})}, {"international", "yes"}}));
    // The numeric id 7 reaches the playlist created with the text "7", and the pointer obtained
    // earlier sees the changes because the model is updated in place. Below, the locale list
    // holding a number is refused as a whole, so both earlier locales remain.
    EXPECT_EQ(playlist->price(), 399);
    EXPECT_EQ(playlist->name(), "Seven");
    EXPECT_EQ(playlist->categories().at(0).toString(), "mix");
    EXPECT_EQ(playlist->categories().at(1).toString(), "love");
    EXPECT_EQ(playlist->locales().asArray()->items.size(), 2u);
    // An empty list counts as a list of texts and clears the categories, whereas an absent member
    // would keep them.
    shop->processPlaylistData(rt::Value::object({{"genreId", "7"}, {"categories", rt::Value::newArray()}}));
    EXPECT_TRUE(playlist->categories().asArray()->items.empty());

    // Ids neither text nor number, and records without one, are skipped.
    EXPECT_FALSE(shop->processPlaylistData(rt::Value::object({{"genreId", rt::Value::newObject()}})));
    EXPECT_FALSE(shop->processPlaylistData(rt::Value::object({{"genreName", "none"}})));
    EXPECT_FALSE(shop->processPlaylistData(rt::Value(3)));

    // A picture path that would leave the cover-art folder counts as absent.
    const char* unsafe[] = {"../secret.png", "a/../b.png", "./a.png", "a//b.png", "/etc/passwd", "a\\b.png",
        "http://x/y.png", "a.png?x=1", "a.png#top", "a\nb.png", ""};
    // Each refused path must leave the earlier picture in place instead of clearing it. The
    // accepted path after the loop proves that the field can still change.
    for (const char* path : unsafe) {
        shop->processPlaylistData(rt::Value::object({{"genreId", "7"}, {"picUrl", path}}));
        EXPECT_EQ(playlist->picUrl(), Playlist::PIC_URL_PREFIX() + "opengraph/seven.png") << path;
    }
    shop->processPlaylistData(rt::Value::object({{"genreId", "7"}, {"picUrl", "opengraph/other-1-cover.png"}}));
    EXPECT_EQ(playlist->picUrl(), Playlist::PIC_URL_PREFIX() + "opengraph/other-1-cover.png");
}

TEST_F(MusicShopControllerTest, CatalogueRepliesSyncTheStoreAndKeepNewReleases)
{
    int updates = 0;
    auto onCatalogue = shop->playlistCatalogUpdated.add([&] { ++updates; });
    catalogue({record("1", "One"), record("2", "Two"), record("3", "Three")});
    processHome(rt::Value::array({rt::Value::object({{"data",
        rt::Value::array({record("2", "Two", rt::Value::object({{"createdAt", 5}, {"international", true}})),
            record("9", "Nine", rt::Value::object({{"createdAt", 7}, {"international", true}}))})}})}));
    EXPECT_EQ(names(shop->newReleases()), (std::vector<std::string> {"Nine", "Two"}));
    ASSERT_TRUE(shop->homeContent());

    // A new release the catalogue does not list stays; other absent playlists go.
    catalogue({record("1", "One")}, "h2");
    // One update for each of the two catalogue replies; the home reply between them does not raise
    // this signal.
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(shop->getPlaylistById("9"));
    EXPECT_TRUE(shop->getPlaylistById("2"));
    EXPECT_TRUE(shop->getPlaylistById("1"));
    EXPECT_FALSE(shop->getPlaylistById("3"));

    // A home reply listing fewer new releases clears the flags but keeps the playlists.
    processHome(rt::Value::array({rt::Value::object({{"data", rt::Value::newArray()}})}));
    EXPECT_TRUE(shop->newReleases().empty());
    // Without its flag this playlist would go with the next catalogue reply that does not list it.
    EXPECT_TRUE(shop->getPlaylistById("9"));
    // A home reply that is not a list changes nothing but is announced.
    int homes = 0;
    auto onHome = shop->homePageUpdated.add([&] { ++homes; });
    processHome(rt::Value::object({{"sections", 1}}));
    EXPECT_EQ(homes, 1);
    EXPECT_TRUE(shop->homeContent());
    // A reply without a text hash stores none; one without playlists removes nothing.
    storage->texts.clear();
    // The storage was emptied just before, since the hash "h2" from the earlier reply would
    // otherwise still be found.
    processList(rt::Value::object({{"hash", 5}, {"playlists", rt::Value::array({record("1", "One")})}}));
    EXPECT_FALSE(storage->loadText(MusicShopController::PLAYLISTS_CATALOG_BACKEND_RESPONSE_HASH_KEY));
    processList(rt::Value::object({{"hash", "h3"}}));
    EXPECT_TRUE(shop->getPlaylistById("1"));
    // ... nor keeps its hash: on a device, where an unchanged hash skips, the next good reply
    // with that hash is applied.
    rt::Capabilities::useProfile("iPhone5");
    EXPECT_FALSE(storage->loadText(MusicShopController::PLAYLISTS_CATALOG_BACKEND_RESPONSE_HASH_KEY));
    catalogue({record("4", "Four")}, "h3");
    EXPECT_TRUE(shop->getPlaylistById("4"));
    EXPECT_EQ(storage->loadText(MusicShopController::PLAYLISTS_CATALOG_BACKEND_RESPONSE_HASH_KEY), "h3");
}

TEST_F(MusicShopControllerTest, UnchangedHashSkipsOnDevicesButStillResetsCaches)
{
    const std::pair<const char*, bool> devices[] = {{"iPhone5", true}, {"Android", true}, {"Desktop", false}};
    for (const auto& [device, skips] : devices) {
        // Each round needs an empty store and no stored hash; otherwise the first reply with hash
        // "same" would itself be skipped on a device.
        brim::Store::instance().purgeStore();
        rt::Capabilities::useProfile(device);
        storage->texts.clear();
        catalogue({record("1", "Straße")}, "same");
        auto cached = shop->getPlaylistsByTextSearch("strasse");
        ASSERT_EQ(cached->size(), 1u) << device;
        int updates = 0;
        // Created separately so that it can be removed at the end of the round. It refers to this
        // round's counter, which no longer exists when the next round sends its replies.
        auto onCatalogue = Listener<>::create([&] { ++updates; });
        shop->playlistCatalogUpdated.add(onCatalogue);
        shop->scheduled.clear();
        catalogue({record("2", "Brand New")}, "same");
        EXPECT_EQ(updates, skips ? 0 : 1) << device;
        EXPECT_EQ(shop->getPlaylistById("2") == nullptr, skips) << device;
        // On a device the second reply is skipped, yet the list is built anew and "Straße" is
        // queued again. On the desktop the queued name is "Brand New", from the reply just
        // applied.
        EXPECT_NE(shop->getPlaylistsByTextSearch("strasse"), cached) << device;
        // The names outside the seed are normalised in the background again.
        EXPECT_FALSE(shop->scheduled.empty()) << device;
        shop->playlistCatalogUpdated.remove(onCatalogue);
    }
}

TEST_F(MusicShopControllerTest, NamesOutsideTheSeedAreNormalisedInTheBackground)
{
    catalogue({record("1", "Classic Rock"), record("2", "Ünïcode Mix"), record("3", "Ünïcode Mix"),
        record("4", "Brand New")});
    // "Classic Rock" is in the seed and needs no work. Works are queued per playlist and not per
    // distinct name, so the shared name appears twice, in the order of the records.
    EXPECT_EQ(shop->scheduled,
        (std::vector<std::string> {"Normalize Ünïcode Mix", "Normalize Ünïcode Mix", "Normalize Brand New"}));
    for (auto& work : shop->works)
        work();
    EXPECT_EQ(shop->normalizeStringForSearch("Ünïcode Mix"), "unicode mix");
}

TEST_F(MusicShopControllerTest, PurgeForgetsTheHashOnly)
{
    catalogue({record("1", "One")}, "h1");
    auto cached = shop->getPlaylistsByTextSearch("one");
    shop->purge();
    EXPECT_FALSE(storage->loadText(MusicShopController::PLAYLISTS_CATALOG_BACKEND_RESPONSE_HASH_KEY));
    EXPECT_EQ(shop->getPlaylistsByTextSearch("one"), cached);
    EXPECT_TRUE(shop->getPlaylistById("1"));
    // The same catalogue is processed in full again, on a device too.
    rt::Capabilities::useProfile("iPhone5");
    // Counting starts after the first reply, so the single update can only come from the repeated
    // one.
    int updates = 0;
    auto onCatalogue = shop->playlistCatalogUpdated.add([&] { ++updates; });
    catalogue({record("1", "One")}, "h1");
    EXPECT_EQ(updates, 1);
}

TEST_F(MusicShopControllerTest, OneErrorPopupWithoutDataNoneWithData)
{
    refreshError();
    refreshError();
    // The second failure adds no popup to the one already requested.
    EXPECT_EQ(std::count(screens->calls.begin(), screens->calls.end(), "showErrorPopupWithFuture"), 1);
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(),
        [](const std::string& l) { return l.find("Shop Loading Error") != std::string::npos; }));

    // With a catalogue, new releases and home content, the screens go on with what they have.
    auto fresh = std::make_shared<testing::RecordingScreenManager>();
    game.screens = fresh;
    // A new controller carries no popup from the failures above, so the zero below is due to the
    // data it holds and not to a popup still showing.
    shop = std::make_unique<RecordingMusicShop>();
    catalogue({record("1", "One", rt::Value::object({{"international", true}}))});
    processHome(rt::Value::array({rt::Value::object({{"data", rt::Value::array({record("1", "One")})}})}));
    refreshError();
    EXPECT_EQ(std::count(fresh->calls.begin(), fresh->calls.end(), "showErrorPopupWithFuture"), 0);
}

// Before the version answer the game server's address is unknown: the shop's loads wait for the
// check, and a check that fails fails them with the shop's own popup, once.
TEST_F(MusicShopControllerTest, LoadsBeforeTheVersionAnswerWaitForItAndFailWithIt)
{
    rt::testing::ManualLoop loop;
    auto& server = testing::DevServer::shared();
    rt::URLRequestDefaults::setCAFile(server.caFile());
    GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
    // Every version request is dropped until the scripts are cleared, so the check cannot succeed
    // during this test, however often it is tried.
    server.script(testing::ScriptedReply("game", "/version/").dropped().untilCleared());
    brim::testing::FakeNetworkInfo network;
    game.network = &network;
    game.serverCalls = std::make_shared<ServerCallManager>();
    const auto mark = server.logMark();
    auto home = shop->refreshHomePageIfNecessary(false);
    auto categories = shop->refreshCategoriesIfNecessary(false);
    EXPECT_FALSE(home->isComplete());
    // Both futures complete although their loads failed, so whoever waits for them is not left
    // hanging. Two failed loads share one popup, and no home request reached the server after the
    // mark.
    ASSERT_TRUE(loop->runUntil([&] { return home->isComplete() && categories->isComplete(); }));
    EXPECT_FALSE(server.log(mark, "game", "/version/").empty());
    EXPECT_TRUE(server.log(mark, "game", "/user/genre/shop").empty());
    EXPECT_EQ(std::count(screens->calls.begin(), screens->calls.end(), "showErrorPopupWithFuture"), 1);
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(),
        [](const std::string& l) { return l.find("Shop Loading Error - IO_ERROR") != std::string::npos; }));
    EXPECT_FALSE(std::any_of(logLines.begin(), logLines.end(),
        [](const std::string& l) { return l.find("app must not be null") != std::string::npos; }));
    server.clearScripts("game");
    // The call manager is released while the loop and the fake network still exist. The network is
    // a local object and the game outlives this test body, so its pointer must be cleared before
    // the body ends.
    game.serverCalls.reset();
    game.network = nullptr;
}

} // namespace
} // namespace brimble
