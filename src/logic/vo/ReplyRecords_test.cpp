/*
 * Feeds short JSON texts to the reply records' readers and checks what each reader keeps, refuses
 * and logs. Table cases go one by one through json() into a reader, under a trace that names the
 * case; list readers are then checked for length, order and warnings. Expected warnings are built
 * from a record's own DROPPED text, so rewording it breaks nothing here, while a lost or doubled
 * warning does. Log checks rest on LoggedLines, which takes over the Logger's single callback and
 * so has to exist before the calls whose lines are counted.
 */
#include "logic/vo/Achievement.h"
#include "logic/vo/AdvertisedPlaylist.h"
#include "logic/vo/BestMatches.h"
#include "logic/vo/DisplayedFriends.h"
#include "logic/vo/FacebookFriend.h"
#include "logic/vo/NewReleasePlaylist.h"
#include "logic/vo/OpponentDetails.h"
#include "logic/vo/PlaylistSongPage.h"
#include "logic/vo/PowerUpPack.h"
#include "logic/vo/PresetMessage.h"
#include "logic/vo/ShopHomeSection.h"
#include "logic/vo/WeeklyStats.h"

#include "core/log/Logger.h"
#include "runtime/json/JSON.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace brimble {
namespace {

// Collects the logged lines as "level title: info" while it lives.
class LoggedLines {
public:
    // The callback keeps this object's address, so the object must stay where it was built. That
    // is why copying is deleted: a copy's end would also clear the callback the first one still
    // needs.
    LoggedLines()
    {
        // The level goes first in the line, so a test can match level and title together, as a
        // whole line or as a prefix.
        Logger::logCallback = [this](const std::string& title, const std::string& info, int level) {
            lines.push_back(std::to_string(level) + " " + title + ": " + info);
        };
    }
    // Without this a later log call would write into a destroyed vector. It sets null and does not
    // restore an earlier callback, so of two collectors alive at once, the end of one silences the
    // other.
    ~LoggedLines() { Logger::logCallback = nullptr; }
    LoggedLines(const LoggedLines&) = delete;
    LoggedLines& operator=(const LoggedLines&) = delete;

    // Open to the tests, which clear it between calls to count the lines of one call alone.
    std::vector<std::string> lines;
};

// The texts passed here are well-formed JSON, including bare ones such as null or a quoted text,
// so a refusal comes from the shape of the value and not from the parser.
rt::Value json(const std::string& text)
{
    return rt::JSON::parse(text);
}

// Kinds are strict here: a price of "50" refuses the whole entry, while WeeklyStats below counts
// decimal text. Values are not held to a range, so a price of 0.5 and an amount of -1 are kept.
TEST(PowerUpPackTest, AnEntryIsReadOnlyWithTextIdAndNumericPriceAndAmount)
{
    // An empty `expected` means the entry must be refused. The last member of a pack, hideInPopUp,
    // is set by the mark's presence: {"hideInPopUp":false} still expects true.
    struct Case {
        const char* name;
        const char* entry;
        std::optional<PowerUpPack> expected;
    } cases[] {
        {"good", R"({"productId":"powerup_3","price":50,"amount":3})", PowerUpPack {"powerup_3", 50, 3, false}},
        {"extra members are ignored", R"({"id":"x","productId":"powerup_3","count":99,"price":50,"amount":3})",
            PowerUpPack {"powerup_3", 50, 3, false}},
        {"the mark counts whatever its value", R"({"productId":"p","price":1,"amount":2,"hideInPopUp":false})",
            PowerUpPack {"p", 1, 2, true}},
        {"marked", R"({"productId":"p","price":1,"amount":2,"hideInPopUp":true})", PowerUpPack {"p", 1, 2, true}},
        {"fractions stay", R"({"productId":"p","price":0.5,"amount":-1})", PowerUpPack {"p", 0.5, -1, false}},
        {"no productId", R"({"price":50,"amount":3})", std::nullopt},
        {"no price", R"({"productId":"p","amount":3})", std::nullopt},
        {"no amount, only the count", R"({"productId":"p","price":50,"count":3})", std::nullopt},
        {"numeric productId", R"({"productId":7,"price":50,"amount":3})", std::nullopt},
        {"price as text", R"({"productId":"p","price":"50","amount":3})", std::nullopt},
        {"amount as text", R"({"productId":"p","price":50,"amount":"3"})", std::nullopt},
        {"null amount", R"({"productId":"p","price":50,"amount":null})", std::nullopt},
        {"a list", R"(["p",50,3])", std::nullopt},
        {"a text", R"("powerup_3")", std::nullopt},
        {"null", "null", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pack = PowerUpPack::fromJson(json(c.entry));
        // Has to be an ASSERT: it leaves the test when only one side holds a pack, so neither
        // empty optional is dereferenced below. The cases after a failing one then do not run.
        ASSERT_EQ(pack.has_value(), c.expected.has_value());
        if (!pack)
            continue;
        EXPECT_EQ(pack->productId, c.expected->productId);
        // Exact comparison is fine for these prices, since 50, 1 and 0.5 have exact binary forms.
        EXPECT_EQ(pack->price, c.expected->price);
        EXPECT_EQ(pack->amount, c.expected->amount);
        EXPECT_EQ(pack->hideInPopUp, c.expected->hideInPopUp);
    }
}

// Of four entries, "a" and "c" are kept; "b" has its price as text and 3 is no record, which makes
// two packs and two identical warnings.
TEST(PowerUpPackTest, AListKeepsItsReadableEntriesInOrderAndWarnsOncePerDroppedOne)
{
    LoggedLines log;
    auto packs = PowerUpPack::listFromJson(json(R"({"powerupList":[{"productId":"a","price":5,"amount":1},
        {"productId":"b","price":"5","amount":1}, 3, {"productId":"c","price":6,"amount":2}]})"),
        "Powerup error");
    ASSERT_TRUE(packs);
    // Stops the test before the indexing below could run past a shorter list.
    ASSERT_EQ(packs->size(), 2u);
    EXPECT_EQ((*packs)[0].productId, "a");
    EXPECT_EQ((*packs)[1].productId, "c");
    const std::string warning
        = std::to_string(Logger::LEVEL_WARN) + " Powerup error: " + std::string(PowerUpPack::DROPPED);
    EXPECT_EQ(log.lines, (std::vector<std::string> {warning, warning}));

    // The two warnings from the first list would otherwise fail the check for silence at the end.
    log.lines.clear();
    // An empty list must come back as a present, empty vector, which a caller can tell from the
    // missing result of a reply without a list.
    auto empty = PowerUpPack::listFromJson(json(R"({"powerupList":[]})"), "Powerup error");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty()) << "an empty list is a list: the shop shows no pack";
    EXPECT_TRUE(log.lines.empty());
}

// Two ways to have no list are told apart. A missing member gives no result and no log line; a
// member that is there but is no list, null included, gives no result and one line at error level,
// not warning level.
TEST(PowerUpPackTest, AReplyWithoutAListLeavesThePacksHeld)
{
    LoggedLines log;
    EXPECT_FALSE(PowerUpPack::listFromJson(json(R"({"other":[]})"), "Powerup error"));
    EXPECT_FALSE(PowerUpPack::listFromJson(json("[]"), "Powerup error"));
    EXPECT_TRUE(log.lines.empty()) << "a reply without the member is not an error";
    for (const char* notAList :
        {R"({"powerupList":{"0":{}}})", R"({"powerupList":"none"})", R"({"powerupList":null})"}) {
        SCOPED_TRACE(notAList);
        // The collector outlives the loop, so each text starts from an empty log to make the count
        // of one its own.
        log.lines.clear();
        EXPECT_FALSE(PowerUpPack::listFromJson(json(notAList), "Powerup error"));
        ASSERT_EQ(log.lines.size(), 1u);
        // rfind with position 0 can match only at the start, so this tests a prefix: level and
        // title are fixed, the wording after them is free.
        EXPECT_EQ(log.lines[0].rfind(std::to_string(Logger::LEVEL_ERROR) + " Powerup error: ", 0), 0u) << log.lines[0];
    }
}

// asValue() wraps a pack and heldIn() takes it out again. heldIn() recognises the wrapped pack
// itself, not the names of its members, so parsed JSON with the same members gives nothing.
TEST(PowerUpPackTest, APackTravelsInAValueAndNothingElseReadsAsOne)
{
    // The mark is true because false is what a pack without it reads as; a mark lost on the way
    // would otherwise go unnoticed.
    const PowerUpPack pack {"powerup_25", 300, 25, true};
    auto back = PowerUpPack::heldIn(pack.asValue());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->productId, "powerup_25");
    EXPECT_EQ(back->price, 300);
    EXPECT_EQ(back->amount, 25);
    EXPECT_TRUE(back->hideInPopUp);
    // A record with the members is a playlist's purchase or a server's entry, not a held pack.
    EXPECT_FALSE(PowerUpPack::heldIn(json(R"({"productId":"powerup_25","price":300,"amount":25})")));
    EXPECT_FALSE(PowerUpPack::heldIn(rt::Value::null()));

    // The coin page's purchase travels the same way: a pack as the purchase of it, a playlist by
    // its id and what the caller knew of it.
    auto purchase = CoinPurchase::heldIn(pack.asValue());
    // Both parts are needed: the purchase must be found, and it must hold a pack, before its other
    // side is looked at.
    ASSERT_TRUE(purchase && purchase->pack);
    EXPECT_FALSE(purchase->playlist);
    // The counterpart of the case above: here the playlist side is filled, and id and price must
    // survive the trip through the value.
    auto playlist = CoinPurchase::heldIn(CoinPurchase::ofPlaylist("772165", 399).asValue());
    ASSERT_TRUE(playlist && playlist->playlist);
    EXPECT_EQ(playlist->playlist->genreId, "772165");
    EXPECT_EQ(playlist->playlist->price, 399);
    // The price may be left out when a playlist is wrapped. Such a value is a purchase but must
    // not pass for a pack, or a playlist could be handled as one.
    EXPECT_FALSE(PowerUpPack::heldIn(CoinPurchase::ofPlaylist("772165").asValue()));
    EXPECT_FALSE(CoinPurchase::heldIn(json(R"({"genreId":"772165","price":399})")))
        << "a record with the members is no purchase";
}

// Only id and name decide whether an entry is read; a fault in any other member costs that member
// alone. The id may be a number, so 42 becomes "42", but a null name refuses the entry.
TEST(AdvertisedPlaylistTest, AnEntryNeedsAnIdAndANameAndKeepsWhatElseItHas)
{
    using Pics = std::vector<std::string>;
    struct Case {
        const char* name;
        const char* entry;
        // When this is false the columns after it are fillers that are not compared.
        bool read;
        std::string id, title;
        Pics albumPics;
        std::optional<std::string> picUrl, tracker;
    } cases[] {
        {"good", R"({"id":"7","name":"Eighties","picUrl":"p.jpg","albumPics":["a.jpg","b.jpg"],"tracker":"t"})", true,
            "7", "Eighties", {"a.jpg", "b.jpg"}, "p.jpg", "t"},
        {"a numeric id reads as its text", R"({"id":42,"name":"Eighties"})", true, "42", "Eighties", {}, std::nullopt,
            std::nullopt},
        {"extra members", R"({"id":"7","name":"E","genreId":"9","count":3})", true, "7", "E", {}, std::nullopt,
            std::nullopt},
        {"covers that are no list", R"({"id":"7","name":"E","albumPics":"a.jpg"})", true, "7", "E", {}, std::nullopt,
            std::nullopt},
        {"a picture that is no text", R"({"id":"7","name":"E","picUrl":5})", true, "7", "E", {}, "", std::nullopt},
        {"an empty tracker", R"({"id":"7","name":"E","tracker":""})", true, "7", "E", {}, std::nullopt, ""},
        {"no id", R"({"name":"E"})", false, "", "", {}, std::nullopt, std::nullopt},
        {"null name", R"({"id":"7","name":null})", false, "", "", {}, std::nullopt, std::nullopt},
        {"a text", R"("7")", false, "", "", {}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto playlist = AdvertisedPlaylist::fromJson(json(c.entry));
        ASSERT_EQ(playlist.has_value(), c.read);
        if (!playlist)
            continue;
        EXPECT_EQ(playlist->id, c.id);
        EXPECT_EQ(playlist->name, c.title);
        EXPECT_EQ(playlist->albumPics, c.albumPics);
        // Compared as optionals, because absent and empty differ: no picUrl stays unset, while a
        // picUrl of 5 reads as an empty text.
        EXPECT_EQ(playlist->picUrl, c.picUrl);
        // An empty tracker that was sent stays an empty text and does not turn into a missing one.
        EXPECT_EQ(playlist->tracker, c.tracker);
    }
}

// Unlike the pack list, an unreadable entry keeps its place: the second of three has no id, so
// slot 1 is empty and "3" stays at index 2. Closing the gap would shift the entries after it.
TEST(AdvertisedPlaylistTest, AListKeepsASlotForEachEntryAndWarnsForTheUnreadable)
{
    LoggedLines log;
    auto slots = AdvertisedPlaylist::listFromJson(
        json(R"({"playlists":[{"id":"1","name":"a"},{"name":"b"},{"id":"3","name":"c"}]})"),
        "Get Advertised Playlists");
    ASSERT_TRUE(slots);
    ASSERT_EQ(slots->size(), 3u);
    EXPECT_TRUE((*slots)[0] && (*slots)[2]);
    EXPECT_FALSE((*slots)[1]);
    EXPECT_EQ(log.lines,
        (std::vector<std::string> {std::to_string(Logger::LEVEL_WARN)
            + " Get Advertised Playlists: " + std::string(AdvertisedPlaylist::DROPPED)}));
    // A missing member, a member of another kind and a reply that is no object all give no list
    // and the same single warning; here absence is not silent as it is for packs.
    for (const char* noList : {R"({})", R"({"playlists":{}})", "null", R"("x")"}) {
        SCOPED_TRACE(noList);
        log.lines.clear();
        EXPECT_FALSE(AdvertisedPlaylist::listFromJson(json(noList), "Get Advertised Playlists"));
        // The body is spelled out and matches the text replyList() builds around the member name,
        // so a change of wording there has to be made here too.
        EXPECT_EQ(log.lines,
            (std::vector<std::string> {std::to_string(Logger::LEVEL_WARN)
                + " Get Advertised Playlists: the reply has no \"playlists\" list"}));
    }
}

// This reader returns a plain record, not an optional, so nothing is refused: even a list in place
// of an entry yields a record with blank members.
TEST(NewReleasePlaylistTest, EveryEntryIsShownWithWhatItHas)
{
    using Names = std::vector<std::string>;
    struct Case {
        const char* name;
        const char* entry;
        std::string genreName;
        Names artists;
        std::string picUrl;
        // True only for artists that are present, not null and no list. "A, B" as one text gives
        // no artists and a log line, while null gives no artists in silence.
        bool warned;
    } cases[] {
        {"good", R"({"genreId":"9","genreName":"Fresh","artists":["A","B"],"picUrl":"n.jpg"})", "Fresh", {"A", "B"},
            "n.jpg", false},
        {"artists of any kind read as texts", R"({"genreName":"F","artists":["A",7,null]})", "F", {"A", "7", "null"},
            "", false},
        {"artists that are no list", R"({"genreName":"F","artists":"A, B"})", "F", {}, "", true},
        {"null artists", R"({"genreName":"F","artists":null})", "F", {}, "", false},
        {"a name of another kind", R"({"genreName":12})", "12", {}, "", false},
        {"a picture that is no text", R"({"genreName":"F","picUrl":["n.jpg"]})", "F", {}, "", false},
        {"no record", R"(["Fresh"])", "", {}, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so that the count below covers one entry and does not add up
        // over the table.
        LoggedLines log;
        auto playlist = NewReleasePlaylist::fromJson(json(c.entry), "Get New Playlists");
        EXPECT_EQ(playlist.genreName, c.genreName);
        EXPECT_EQ(playlist.artists, c.artists);
        EXPECT_EQ(playlist.picUrl, c.picUrl);
        EXPECT_EQ(log.lines.size(), c.warned ? 1u : 0u);
    }
    // The 3 in the middle becomes a blank record, so the list still has three.
    auto list = NewReleasePlaylist::listFromJson(json(R"({"playlists":[{"genreName":"a"},3,{"genreName":"c"}]})"), "t");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 3u) << "an entry that is no record still takes its place";
    // A member that is no list gives no result at all, as opposed to an empty list.
    EXPECT_FALSE(NewReleasePlaylist::listFromJson(json(R"({"playlists":"none"})"), "t"));
}

// A wrong member costs one warning and is left unset, so the counts add up: a numeric link with a
// null homePageCount makes two. Missing members make none, and a section that is no object makes
// one.
TEST(ShopHomeSectionTest, AMemberOfAnotherKindIsDroppedWithAWarningAndTheRowKeepsTheRest)
{
    using Kind = ShopHomeSection::Kind;
    struct Case {
        const char* name;
        const char* section;
        std::optional<std::string> id;
        bool labelled;
        // Chosen from the type text: "genres" gives Playlists and "sections" gives Categories.
        // Another text, such as "albums", gives None without a warning, and the section's entries
        // are still kept.
        Kind kind;
        std::size_t entries; // 0 also for no list
        std::optional<int> count;
        std::optional<std::string> link;
        std::size_t warnings;
    } cases[] {
        {"full",
            R"({"id":"rock","label":{"en":"Rock"},"type":"genres","data":[{"id":"1"},{"id":"2"}],"homePageCount":3,"seeAllLink":"rock"})",
            "rock", true, Kind::Playlists, 2, 3, "rock", 0},
        {"category links", R"({"id":"links","type":"sections","data":[{}],"seeAllLink":"browseAll"})", "links", false,
            Kind::Categories, 1, std::nullopt, "browseAll", 0},
        {"members missing", R"({})", std::nullopt, false, Kind::None, 0, std::nullopt, std::nullopt, 0},
        {"an id of another kind reads as text", R"({"id":7,"type":"genres"})", "7", false, Kind::Playlists, 0,
            std::nullopt, std::nullopt, 0},
        {"an unknown type shows nothing", R"({"id":"a","type":"albums","data":[{}]})", "a", false, Kind::None, 1,
            std::nullopt, std::nullopt, 0},
        {"entries that are no list", R"({"type":"genres","data":{"id":"1"}})", std::nullopt, false, Kind::Playlists, 0,
            std::nullopt, std::nullopt, 1},
        {"a count as text", R"({"type":"genres","data":[{}],"homePageCount":"3"})", std::nullopt, false,
            Kind::Playlists, 1, std::nullopt, std::nullopt, 1},
        {"a numeric link and a null count", R"({"seeAllLink":5,"homePageCount":null})", std::nullopt, false, Kind::None,
            0, std::nullopt, std::nullopt, 2},
        {"no object", R"(["rock"])", std::nullopt, false, Kind::None, 0, std::nullopt, std::nullopt, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoggedLines log;
        const ShopHomeSection section = ShopHomeSection::fromJson(json(c.section));
        EXPECT_EQ(section.id, c.id);
        EXPECT_EQ(section.label.has_value(), c.labelled);
        EXPECT_EQ(section.kind, c.kind);
        // The entries stay an unread value, so the kind is asked before asArray(); whatever is no
        // array counts as 0.
        EXPECT_EQ(section.entries.isArray() ? section.entries.asArray()->items.size() : 0u, c.entries);
        EXPECT_EQ(section.homePageCount, c.count);
        EXPECT_EQ(section.seeAllLink, c.link);
        EXPECT_EQ(log.lines.size(), c.warnings);
    }
    // This reader takes the bare list, not a reply with a member holding it.
    EXPECT_EQ(ShopHomeSection::listFromJson(json(R"([{"id":"a"},3,{"id":"c"}])")).size(), 3u)
        << "a section that is no object still takes its row";
    // A value that is no list gives an empty vector here and not a missing one, so a caller needs
    // no check before looping.
    EXPECT_TRUE(ShopHomeSection::listFromJson(json(R"({"id":"a"})")).empty());
}

// The pictures are kept as a raw value, and the test asks only whether there are any. The id takes
// a number as text: 12 becomes "12".
TEST(ShopCategoryLinkTest, TheIdReadsAsTextAndTheLinkKeepsItsPicturesAsTheyCame)
{
    struct Case {
        const char* name;
        const char* entry;
        std::string id;
        bool pictures;
    } cases[] {
        {"full", R"({"id":"rock","urls":{"en":"rock.png"}})", "rock", true},
        {"a numeric id", R"({"id":12,"urls":{"en":"a.png"}})", "12", true},
        {"null pictures", R"({"id":"pop","urls":null})", "pop", false},
        {"no pictures", R"({"id":"pop"})", "pop", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ShopCategoryLink link = ShopCategoryLink::fromJson(json(c.entry));
        EXPECT_EQ(link.id, c.id);
        // isNullish() covers null as well as a missing member, so "urls":null and no urls at all
        // come out alike.
        EXPECT_EQ(!link.urls.isNullish(), c.pictures);
    }
}

// The records of the replies the screens are handed.

using Texts = std::vector<std::string>;

// The name is the one member that can refuse an entry, and it must be text: 7 is not converted.
// The value does convert, 10 to "10", while a level of "2" is not taken as a number and reads as
// 0.
TEST(ScreenRecordTest, AnAchievementNeedsATextNameAndReadsTheRestByKind)
{
    struct Case {
        const char* name;
        const char* entry;
        bool read;
        double level, progress, goal;
        std::string value;
        bool completed;
        // Unset both for a missing image and for one of another kind, such as 3;
        // AdvertisedPlaylist's picUrl differs there and becomes an empty text.
        std::optional<std::string> image;
    } cases[] {
        {"every member",
            R"({"id":"quizzer","name":"Q","level":1,"description":"D","value":10,"completed":true,"rank":2,
                "image":"a.png","started":true,"maxType":true,"progress":12,"goal":50})",
            true, 1, 12, 50, "10", true, "a.png"},
        {"only a name", R"({"name":"Q"})", true, 0, 0, 0, "", false, std::nullopt},
        {"counts of another kind", R"({"name":"Q","level":"2","progress":null,"goal":true,"image":3})", true, 0, 0, 0,
            "", false, std::nullopt},
        {"a numeric name", R"({"name":7})", false, 0, 0, 0, "", false, std::nullopt},
        {"no name", R"({"id":"quizzer","level":1})", false, 0, 0, 0, "", false, std::nullopt},
        {"a list", R"(["Q"])", false, 0, 0, 0, "", false, std::nullopt},
        {"null", "null", false, 0, 0, 0, "", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto badge = Achievement::fromJson(json(c.entry));
        ASSERT_EQ(badge.has_value(), c.read);
        if (!badge)
            continue;
        EXPECT_EQ(badge->level, c.level);
        EXPECT_EQ(badge->progress, c.progress);
        EXPECT_EQ(badge->goal, c.goal);
        EXPECT_EQ(badge->value, c.value);
        EXPECT_EQ(badge->completed, c.completed);
        EXPECT_EQ(badge->image, c.image);
    }
    // Created after the table, so its lines come from the list calls alone.
    LoggedLines log;
    // listFromValue takes the list itself, listFromJson further down the reply that holds it under
    // "achievements".
    auto kept = Achievement::listFromValue(json(R"([{"name":"A"}, 3, {"name":"B"}])"), "Achievements");
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].name, "B");
    // Checked before the two calls below, whose own log lines are not part of this expectation.
    EXPECT_EQ(
        log.lines, Texts {std::to_string(Logger::LEVEL_WARN) + " Achievements: " + std::string(Achievement::DROPPED)});
    // The two readers differ on a wrong kind: the bare-value one gives an empty vector, the reply
    // one gives no result.
    EXPECT_TRUE(Achievement::listFromValue(json(R"({"name":"A"})"), "Achievements").empty());
    EXPECT_FALSE(Achievement::listFromJson(json(R"({"achievements":{}})"), "Achievements"));
}

// The platform's reports read the badges as the reply gave them: written back, each reads as it was.
TEST(ScreenRecordTest, AnAchievementWrittenBackReadsTheSame)
{
    // One badge has every member and the other only a name, so set and default values both make
    // the trip. The progress of 12.5 shows that a fraction is not cut off on the way.
    auto badges = Achievement::listFromValue(
        json(R"([{"id":"quizzer","name":"Q","level":1,"description":"D","value":10,"completed":true,"rank":2,
            "image":"a.png","started":true,"maxType":true,"progress":12.5,"goal":50},{"name":"R"}])"),
        "Achievements");
    const rt::Value written = Achievement::listToValue(badges);
    // Index 1 is the badge with only a name. Reading an empty text back would give a set image and
    // break the equality below.
    EXPECT_FALSE(written.at(1).hasOwn("image")) << "no picture is written as none, not as a text";
    auto again = Achievement::listFromValue(written, "Achievements");
    ASSERT_EQ(again.size(), badges.size());
    for (std::size_t i = 0; i < badges.size(); ++i) {
        SCOPED_TRACE(i);
        const Achievement& a = badges[i];
        const Achievement& b = again[i];
        // Compares twelve members in one go, so a failure does not name the member at fault. A
        // member added to the record has to be added to both ties, or its loss goes unseen.
        EXPECT_EQ(std::tie(a.id, a.name, a.level, a.description, a.value, a.completed, a.rank, a.image, a.started,
                      a.maxType, a.progress, a.goal),
            std::tie(b.id, b.name, b.level, b.description, b.value, b.completed, b.rank, b.image, b.started, b.maxType,
                b.progress, b.goal));
    }
}

// The playlists come as an object keyed by id, and its member order must survive: "9" is sent
// before "4" and must stay first, which sorting by key would undo.
TEST(ScreenRecordTest, AWeekCountsEachPlaylistInTheOrderSent)
{
    // Counts here accept decimal text, so "1" gives 1 and "3" gives 3, while "x" gives 0. Playlist
    // "5" holds a plain 7 and is skipped; a null name becomes an empty text, not the word null.
    auto week = WeeklyStats::fromJson(json(R"({"weekId":3,"userScore":2,"opponentScore":"1",
        "playlistsPlayed":{"9":{"name":"Rock","user":2,"opponent":"3"},"4":{"name":null,"user":"x"},"5":7}})"));
    ASSERT_TRUE(week);
    EXPECT_EQ(week->weekId, 3);
    EXPECT_EQ(week->userScore, 2);
    EXPECT_EQ(week->opponentScore, 1);
    ASSERT_EQ(week->playlists.size(), 2u) << "an entry that is no record is left out";
    EXPECT_EQ(week->playlists[0].genreId, "9");
    EXPECT_EQ(week->playlists[0].name, "Rock");
    EXPECT_EQ(week->playlists[0].user, 2);
    EXPECT_EQ(week->playlists[0].opponent, 3) << "decimal text counts";
    EXPECT_EQ(week->playlists[1].name, "");
    EXPECT_EQ(week->playlists[1].user, 0) << "text that is no number counts 0";
    // Bad or missing playlists do not refuse the week. The result is dereferenced unchecked, so
    // the test relies on a week being returned for each of these.
    for (const char* noPlaylists : {R"({"weekId":1})", R"({"playlistsPlayed":[1]})", R"({"playlistsPlayed":"x"})"})
        EXPECT_TRUE(WeeklyStats::fromJson(json(noPlaylists))->playlists.empty()) << noPlaylists;
    LoggedLines log;
    // An empty object is a readable week, the text "w" is not: two are kept and one warning is
    // logged.
    EXPECT_EQ(WeeklyStats::listFromValue(json(R"([{}, "w", {}])"), "Stats").size(), 2u);
    EXPECT_EQ(log.lines, Texts {std::to_string(Logger::LEVEL_WARN) + " Stats: " + std::string(WeeklyStats::DROPPED)});
    // A reply that carries an error where the list should be gives no result, not an empty list.
    EXPECT_FALSE(WeeklyStats::listFromJson(json(R"({"error":"UnkownOpponent"})"), "Stats"));
}

TEST(ScreenRecordTest, TheSmallListsReadWhatTheyCanAndRefuseWhatIsNoList)
{
    // The 5 is left out of the songs without refusing the page. The missing looping mark reads as
    // false.
    auto page = PlaylistSongPage::fromJson(json(R"({"songs":[{"id":"1"},5,{"id":"2"}],"hasReachedEnd":true})"), "P");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->songs.size(), 2u);
    EXPECT_TRUE(page->hasReachedEnd);
    EXPECT_FALSE(page->looping);
    // Placed after the good page, so the four lines counted below belong to the four refused texts
    // alone.
    LoggedLines log;
    for (const char* bad : {R"({"songs":{}})", R"({})", "[]", "null"})
        EXPECT_FALSE(PlaylistSongPage::fromJson(json(bad), "P")) << bad;
    EXPECT_EQ(log.lines.size(), 4u) << "each refused page is logged";
    for (const char* noList : {R"({"0":{}})", R"("songs")", "null"})
        EXPECT_FALSE(PlaylistSongPage::songsFromValue(json(noList))) << noList;
    // An empty list is still a list: the result is present and is dereferenced here, unlike the
    // three refused values above.
    EXPECT_TRUE(PlaylistSongPage::songsFromValue(json("[]"))->empty());

    // The text "x" is no opponent, so one of the two details stays; the page is read all the same.
    auto matches = BestMatches::fromJson(json(R"({"details":[{"id":"7","name":"Ann"},"x"],"reset":99})"), "B");
    ASSERT_TRUE(matches);
    ASSERT_EQ(matches->details.size(), 1u);
    EXPECT_EQ(matches->details[0]->getOpponentId(), "7");
    EXPECT_EQ(matches->reset, 99);
    // The reset must be a number. "soon" refuses the whole record although its details are a
    // proper list, and the next line shows that details are just as necessary.
    EXPECT_FALSE(BestMatches::fromJson(json(R"({"details":[],"reset":"soon"})"), "B"));
    EXPECT_FALSE(BestMatches::fromJson(json(R"({"reset":1})"), "B"));

    // Only texts become slots, so the 3 is dropped and "1002" stays a text. "bestMatch" is kept
    // like any id and must equal BEST_MATCH, by which code can recognise that slot.
    auto slots = DisplayedFriends::fromJson(json(R"({"display":["1002","bestMatch",3]})"), "D");
    ASSERT_TRUE(slots);
    EXPECT_EQ(slots->slots, (Texts {"1002", std::string(DisplayedFriends::BEST_MATCH)}));
    EXPECT_FALSE(DisplayedFriends::fromJson(json(R"({"display":"bestMatch"})"), "D"));
    EXPECT_FALSE(DisplayedFriends::fromValue(rt::Value::null()));

    // A nudge may be a record with id and text or a bare text. The bare "Hurry" becomes a message
    // without an id, and the 4 is dropped.
    auto nudges = PresetMessage::listFromValue(json(R"([{"id":"n1","text":"Your turn!"},"Hurry",4])"), "Nudge");
    ASSERT_EQ(nudges.size(), 2u);
    EXPECT_EQ(nudges[0]->getId(), "n1");
    EXPECT_EQ(nudges[1]->getMessage(), "Hurry");
    EXPECT_EQ(nudges[1]->getId(), std::nullopt);
    EXPECT_TRUE(PresetMessage::listFromValue(json(R"({"0":"Hurry"})"), "Nudge").empty());
}

// Online needs a real true: "yes" and 1 both count as offline. Compatibility is looser and takes
// decimal text, "85" giving 85, while true and "high" give 0.
TEST(ScreenRecordTest, AnOpponentsActivityIsOnlineOnlyByTheMarkAndCountsOnlyANumber)
{
    struct Case {
        const char* name;
        const char* entry;
        // An empty object is still read, with offline and 0 as its values; null and a bare number
        // are refused.
        bool read;
        bool online;
        double compatibility;
    } cases[] {
        {"both", R"({"online":true,"musicCompatibility":97.5,"name":"Ann"})", true, true, 97.5},
        {"neither", R"({})", true, false, 0},
        {"a compatibility as text", R"({"online":false,"musicCompatibility":"85"})", true, false, 85},
        {"members of another kind", R"({"online":"yes","musicCompatibility":true})", true, false, 0},
        {"a text that is no number", R"({"online":1,"musicCompatibility":"high"})", true, false, 0},
        {"null", "null", false, false, 0},
        {"a number", "97", false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto activity = OpponentActivity::fromJson(json(c.entry));
        ASSERT_EQ(activity.has_value(), c.read);
        if (!activity)
            continue;
        EXPECT_EQ(activity->online, c.online);
        EXPECT_EQ(activity->musicCompatibility, c.compatibility);
    }
    LoggedLines log;
    // The member names become the map's keys. "8" holds a list and no record, so it is left out
    // with one warning, and "7" and "9" remain.
    auto byId
        = OpponentActivity::mapFromValue(json(R"({"7":{"online":true},"8":[],"9":{"musicCompatibility":40}})"), "O");
    ASSERT_EQ(byId.size(), 2u);
    EXPECT_TRUE(byId.at("7").online);
    EXPECT_EQ(byId.at("9").musicCompatibility, 40);
    EXPECT_EQ(log.lines, Texts {std::to_string(Logger::LEVEL_WARN) + " O: " + std::string(OpponentActivity::DROPPED)});
    // A list has no ids to key by, so the map is empty even though its entry would be readable.
    EXPECT_TRUE(OpponentActivity::mapFromValue(json(R"([{"online":true}])"), "O").empty());
    // mapToValue must write what mapFromValue reads, under the same keys, or a page restored from
    // the history would lose its activity.
    auto again = OpponentActivity::mapFromValue(OpponentActivity::mapToValue(byId), "O");
    ASSERT_EQ(again.size(), 2u) << "the page kept in the history reads back the same";
    EXPECT_TRUE(again.at("7").online);
    EXPECT_EQ(again.at("9").musicCompatibility, 40);
}

// Marks go by truth here, so "yes" sets isVip and 0 clears isPlayingAgainstUser, where
// OpponentActivity would take "yes" as false.
TEST(ScreenRecordTest, AFriendOfTheSessionsListNeedsAnId)
{
    // The nulls show two outcomes: lastName becomes an empty text, while opponentId stays unset.
    // The numeric id 1002 becomes "1002".
    auto friendOf = FacebookFriend::fromJson(json(R"({"id":1002,"firstName":"Gil","lastName":null,
        "pictureUrl":"p.png","isPlaying":true,"isPlayingAgainstUser":0,"isVip":"yes","opponentId":null})"));
    ASSERT_TRUE(friendOf);
    EXPECT_EQ(friendOf->id, "1002");
    EXPECT_EQ(friendOf->firstName, "Gil");
    EXPECT_EQ(friendOf->lastName, "");
    EXPECT_EQ(friendOf->pictureUrl, "p.png");
    EXPECT_TRUE(friendOf->isPlaying);
    EXPECT_FALSE(friendOf->isPlayingAgainstUser);
    EXPECT_TRUE(friendOf->isVip) << "a mark by its truth";
    EXPECT_EQ(friendOf->opponentId, std::nullopt);
    // A null id refuses the friend. Turned into text, it would pass as an id, the way a null
    // artist reads as "null" in a new release.
    for (const char* bad : {R"({"firstName":"Gil"})", R"({"id":null})", R"("1002")"})
        EXPECT_FALSE(FacebookFriend::fromJson(json(bad))) << bad;
    LoggedLines log;
    // The empty object lacks an id, so it is dropped with the single warning checked next.
    EXPECT_EQ(FacebookFriend::listFromValue(json(R"([{"id":"a"},{},{"id":"b"}])"), "Friends").size(), 2u);
    EXPECT_EQ(
        log.lines, Texts {std::to_string(Logger::LEVEL_WARN) + " Friends: " + std::string(FacebookFriend::DROPPED)});
}

} // namespace
} // namespace brimble
