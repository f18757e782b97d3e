#include "GameReplies.h"

#include "Router.h"

#include <initializer_list>
#include <string>

namespace devserver {

namespace {

using K = ReplyMember::Kind;

// The members of `shape` below `prefix` ("user" and "cash" give "user.cash"; "pvp[]" and "aId" give
// "pvp[].aId").
ReplyShape under(const std::string& prefix, const ReplyShape& shape)
{
    ReplyShape moved;
    for (const auto& member : shape)
        moved.push_back({prefix + "." + member.path, member.kind, member.sometimes});
    return moved;
}

ReplyShape joined(std::initializer_list<ReplyShape> shapes)
{
    ReplyShape all;
    for (const auto& shape : shapes)
        all.insert(all.end(), shape.begin(), shape.end());
    return all;
}

// A song as the game's song record takes it: its texts, the MP3 sample and the AAC samples by
// variant key.
ReplyShape song()
{
    return {{"id", K::Text}, {"artist", K::Text}, {"title", K::Text}, {"picUrl", K::Text}, {"songUrl", K::Text},
        {"songUrls", K::Object}, {"albumASIN", K::Text}, {"trackASIN", K::Text}};
}

// A playlist as the playlist record reads it (an owned one, a quiz's offer, a profile's); the
// locales are a list.
ReplyShape playlist()
{
    return {{"genreId", K::Text}, {"genreName", K::Text}, {"price", K::Number}, {"picUrl", K::Text},
        {"locale", K::List}, {"createAt", K::Number}};
}

// A playlist the player owns carries the player's experience on it and its switch.
ReplyShape ownedPlaylist()
{
    return joined({playlist(), {{"level", K::Number}, {"activated", K::Boolean}}});
}

// An opponent's card (best matches, new challenges, a profile's opponents): the client reads the
// social id and the picture's address only when they are texts.
ReplyShape opponentDetails()
{
    return joined({{{"id", K::Text}, {"name", K::Text}, {"fuid", K::Any}, {"brimId", K::Text}, {"country", K::Text},
                       {"region", K::Text}, {"city", K::Text}, {"playlists", K::List}},
        under("playlists[]", playlist()),
        {{"isVip", K::Boolean}, {"lastConnection", K::Number}, {"musicCompatibility", K::Number}}});
}

// A chat status: its state and the limits that hold a message back, each listed only while it
// holds.
ReplyShape chatStatus()
{
    return {{"state", K::Text}, {"limits", K::Object}, {"limits.UnlockWithChallenges.required", K::Number, true},
        {"limits.UnlockWithChallenges.remaining", K::Number, true}};
}

// A round: its turn and playlist, and each question's right answer and songs.
ReplyShape quiz()
{
    return joined({{{"createdAt", K::Number}, {"createdBy", K::Text}, {"currentState", K::Text}, {"questions", K::List},
                       {"questions[].answerIndex", K::Number}, {"questions[].songs", K::List}},
        under("questions[].songs[]", song()),
        {{"genreName", K::Text}, {"genreId", K::Text}, {"genrePicUrl", K::Text}, {"opponentLevel", K::Number},
            {"userLevel", K::Number}}});
}

// A pairing of the challenge list as the challenge record reads it; the winner of the round before
// once a round is completed.
ReplyShape pairing()
{
    return joined({{{"quiz", K::Object}}, under("quiz", quiz()),
        {{"opponentName", K::Text}, {"opponentFuid", K::Any}, {"opponentGrandoId", K::Text}, {"opponentPicUrl", K::Any},
            {"aId", K::Text}, {"bId", K::Text}, {"aWeeklyScore", K::Number}, {"aGlobalScore", K::Number},
            {"bWeeklyScore", K::Number}, {"bGlobalScore", K::Number}, {"aPreviousWeeklyScore", K::Number},
            {"bPreviousWeeklyScore", K::Number}, {"deleterId", K::Any}, {"isRandomEncounter", K::Boolean},
            {"opponentVipEndDate", K::Number}, {"shouldNudgeWithFb", K::Boolean}, {"chat", K::Object}},
        under("chat.chatStatus", chatStatus()),
        {{"chat.count", K::Number}, {"chat.messagesSentCount", K::Number}, {"chat.messagesReceivedCount", K::Number},
            {"opponentOnline", K::Boolean}, {"hasWonPreviousQuiz", K::Boolean, true}}});
}

// The preset messages of the player's configuration.
ReplyShape playerConfig()
{
    return {{"nudgeMessages", K::List}, {"nudgeMessages[].id", K::Text}, {"nudgeMessages[].text", K::Text},
        {"starterMessages", K::List}, {"starterMessages[].id", K::Text}, {"starterMessages[].text", K::Text},
        {"newPlaylistIds", K::List}};
}

// The player's game record as the player's record reads it: the ids, the counts, the owned
// playlists and the switches the settings show.
ReplyShape playerRecord()
{
    return joined(
        {{{"id", K::Text}, {"login", K::Text}, {"email", K::Any}, {"validatedEmail", K::Boolean}, {"genres", K::List}},
            under("genres[]", ownedPlaylist()),
            {{"newReleasesTried", K::List}, {"cash", K::Number}, {"powerups", K::Number}, {"fuid", K::Any},
                {"firstName", K::Any}, {"lastName", K::Any}, {"gender", K::Any}, {"age", K::Number},
                {"bestWeeklyScore", K::Number}, {"locationShown", K::Boolean}, {"pushEnabled", K::Boolean},
                {"chatFiltered", K::Boolean}, {"shouldRemainOffline", K::Boolean}, {"created", K::Number},
                {"flags", K::Object}, {"numberOfFreePlaylistsAvailable", K::Number}}});
}

// The daily spin's board on the record, until its prize is claimed.
ReplyShape dailySpin()
{
    return {{"date", K::Number}, {"animationDuration", K::Number}, {"items", K::List}, {"items[].label", K::Text},
        {"items[].frameName", K::Text},
        // A playlist's item has a cover, the others null.
        {"items[].picUrl", K::Any}, {"items[].winner", K::Boolean}, {"items[].name", K::Object}};
}

// The start-up payload: the record, the challenge list, the clocks, the new challenges and the
// configuration. Without "user" or "pvp" the session ends.
ReplyShape payload()
{
    return joined({{{"user", K::Object}}, under("user", playerRecord()), under("user.dailyBonus", dailySpin()),
        {{"user.abTest", K::Any}, {"user.abTestsDeployed", K::List}, {"pvp", K::List}}, under("pvp[]", pairing()),
        {{"timestamp", K::Number}, {"newChallenges", K::List}}, under("newChallenges[]", opponentDetails()),
        {{"bestMatchesDate", K::Number}, {"quizToCreate", K::Number}, {"config", K::Object}},
        under("config", playerConfig()), {{"pvpReset", K::Boolean}}});
}

// An achievement as its row and its banner draw it.
ReplyShape achievement()
{
    return {{"id", K::Text}, {"name", K::Text}, {"level", K::Number}, {"description", K::Text}, {"value", K::Number},
        {"completed", K::Boolean}, {"rank", K::Number}, {"image", K::Text}, {"started", K::Boolean},
        {"maxType", K::Boolean}, {"progress", K::Number}, {"goal", K::Number}};
}

// A page of the songs a player likes: the songs, every liked id, and the next page while more
// follow.
ReplyShape likedSongsPage()
{
    return joined({{{"data", K::List}}, under("data[]", song()),
        {{"total", K::List}, {"total[]", K::Text}, {"nextPage", K::Number}}});
}

// The served client's settings, taken as the version check sends them.
ReplyShape versionSettings()
{
    return {{"serverUrl", K::Text}, {"shopHomeScreenCount", K::Number},
        {"showPlaylistTrialsOnPlaylistSelect", K::Boolean}, {"termsOfUseRawUrl", K::Text},
        {"privacyPolicyRawUrl", K::Text}, {"facebookFriendDisplayCount", K::Number}, {"useM4aLoading", K::Boolean},
        {"useM4aOnAndroid", K::Boolean}, {"noM4aDevices", K::List}, {"noM4aDevices[]", K::Text},
        {"slowSongLoadingTime", K::Number}, {"fastSongLoadingTime", K::Number}, {"scoreVersion", K::Number},
        // The real server sends the chat's switch as a text.
        {"chatActivated", K::Text}, {"randomVersion", K::Number}, {"MAX_CHALLENGES_FREE", K::Number},
        {"MAX_CHALLENGES_PREMIUM", K::Number}, {"MAX_CHALLENGES_PREMIUM_NO_VIP", K::Number},
        {"nextChallengeVersion", K::Number}, {"mobileYouTubeActivated", K::Boolean},
        {"mobileBandsInTownActivated", K::Boolean}, {"location", K::Boolean}, {"secondsBeforeExpiration", K::Number},
        {"secondsAfterExpiration", K::Number}, {"nudgeVersion", K::Number}, {"newUserTimeFrame", K::Number},
        {"capForSameInterstitialTimeFrame", K::Number},
        // The permission lists travel as the JSON text of a list.
        {"facebookReadPermissions", K::Text}, {"facebookPublishPermissions", K::Text}, {"deviceIdSalt", K::Text},
        {"intervalBetweenShopPopUps", K::Number}, {"isNatterlyOut", K::Boolean}, {"isFlickoryOut", K::Boolean},
        {"gamesBeforePickAPlaylistPopup", K::Number}, {"playlistDeactivationPrice", K::Number},
        {"carouselAutoScrollInterval", K::Number}, {"localRetentionParams", K::Object},
        {"discountedPlaylistPrice", K::Number}, {"quizPreloadingEnabled", K::Boolean},
        {"loadInterstitialAfterQuiz", K::Boolean}, {"interstitials", K::List}};
}

} // namespace

void describeGameReplies(Router& routes)
{
    // The replies the client reads nothing of but whether they are errors: a confirmation, or a
    // call whose answer only ends a wait.
    for (const char* path :
        {"/user/updatepassword/", "/user/grandwell/authenticate/", "/user/passwordemail/", "/user/verify-email/",
            "/user/logout/", "/user/pushToken/", "/user/rate-feedback/", "/user/updatepush-status/",
            "/user/updatefilter-chat-status/", "/user/ping/", "/quiz/delete/", "/user/nudge/", "/user/profile/report/",
            "/user/likes/like/", "/user/likes/unlike/", "/user/albumid/", "/music/songs/report/", "/analytics/events/",
            "/interstitial/mobile-version-email/", "/interstitial/mobile-version-text/",
            "/campaign/featured-playlist/log-event/", "/campaign/track/", "/analytics/increment-counter/"})
        routes.describeReply("POST", path, {});

    routes.describeReply("POST", "/version/", versionSettings());
    // The first record of a session carries the session's token.
    routes.describeReply("POST", "/user/get-create-grando/", joined({payload(), {{"user.token", K::Text}}}));
    routes.describeReply("POST", "/user/data/", payload());
    // The profile editor takes back the record it changed.
    routes.describeReply("POST", "/user/update/", joined({{{"user", K::Object}}, under("user", playerRecord())}));
    routes.describeReply("POST", "/user/check-email/", {{"newEmail", K::Boolean}});
    routes.describeReply("POST", "/user/check-login/", {{"newLogin", K::Boolean}});
    for (const char* path : {"/user/flags/get/", "/user/flags/update/", "/user/flags/delete/"})
        routes.describeReply("POST", path, {{"data", K::Object}});

    // The client drops a pack without its text id, numeric price and amount; `count` and `id`
    // travel too, and it reads neither.
    routes.describeReply("POST", "/user/powerup/get",
        {
            {"powerupList", K::List},
            {"powerupList[].productId", K::Text},
            {"powerupList[].price", K::Number},
            {"powerupList[].amount", K::Number},
            // The sheet over a quiz leaves out a pack with the mark, whatever its value.
            {"powerupList[].hideInPopUp", K::Any, true},
        });
    // The count left, whole, or the local count stays.
    routes.describeReply("POST", "/user/powerup/use", {{"powerup", K::Number}});
    routes.describeReply("POST", "/user/powerup/add", {{"cash", K::Number}, {"powerup", K::Number}});
    // The purchase names the playlist by its id, a text or a number, and the counts after it.
    routes.describeReply(
        "POST", "/user/genre/add", joined({ownedPlaylist(), {{"cash", K::Number}, {"freePlaylists", K::Number}}}));
    routes.describeReply("POST", "/user/genre/activate", {{"cash", K::Number}});
    routes.describeReply("POST", "/user/genre/deactivate", {{"cash", K::Number}});
    routes.describeReply("POST", "/user/freePlaylist/add", {{"freePlaylists", K::Number}});
    routes.describeReply("POST", "/user/freePlaylist/invite-friends", {{"freePlaylists", K::Number}});
    // The playlist's page: the playlist record with its first songs, and the covers and the price
    // its offers show.
    routes.describeReply("POST", "/user/genre/details",
        joined({{{"details", K::Object}}, under("details", ownedPlaylist()), {{"details.songs", K::List}},
            under("details.songs[]", song()),
            {{"details.albumPics", K::List}, {"details.albumPics[]", K::Text}, {"price", K::Number}}}));
    routes.describeReply("POST", "/music/playlists/song-details/",
        joined({{{"songs", K::List}}, under("songs[]", song()),
            {{"hasReachedEnd", K::Boolean}, {"looping", K::Boolean}}}));

    // The round to play, its opponent as the challenge record reads a new one, and the round before
    // once the pairing has one.
    routes.describeReply("POST", "/quiz/get/",
        joined({{{"quiz", K::Object}}, under("quiz", quiz()),
            {{"opponentId", K::Text}, {"opponentName", K::Text}, {"opponentFuid", K::Any},
                {"opponentGrandoId", K::Text}, {"opponentPicUrl", K::Any}, {"nudgeWithFb", K::Boolean},
                {"isRandomEncounter", K::Boolean}, {"chatStatus", K::Object}},
            under("chatStatus", chatStatus()), {{"opponentVipEndDate", K::Number}}}));
    // The coins after the turn and the badges it earned, each shown as a banner.
    routes.describeReply("POST", "/quiz/finish/",
        {{"cash", K::Number}, {"newAchievements", K::List}, {"newAchievements[].name", K::Text},
            {"newAchievements[].level", K::Number}, {"newAchievements[].image", K::Text}});
    // The chat's statistics: each week's scores and the playlists each player chose, by id.
    routes.describeReply("POST", "/quiz/stats/",
        {{"history", K::List}, {"history[].weekId", K::Number}, {"history[].userScore", K::Number},
            {"history[].opponentScore", K::Number}, {"history[].playlistsPlayed", K::Object},
            {"history[].playlistsPlayed{}.name", K::Text}, {"history[].playlistsPlayed{}.user", K::Number},
            {"history[].playlistsPlayed{}.opponent", K::Number}});
    routes.describeReply("POST", "/user/nudge-batch/", {{"nudged", K::List}, {"nudged[]", K::Text}});
    // How the pairing began, drawn as the chat's first row.
    routes.describeReply("POST", "/chat/get",
        {{"meetInfo", K::Object}, {"meetInfo.type", K::Text}, {"meetInfo.date", K::Text}, {"meetInfo.by", K::Text}});
    routes.describeReply("POST", "/chat/send", {{"sendStatus", K::Text}});
    routes.describeReply("POST", "/chat/send-grando/", {{"sendStatus", K::Text}});
    routes.describeReply("POST", "/achievement/progress/",
        joined({{{"achievements", K::List}}, under("achievements[]", achievement())}));
    routes.describeReply(
        "POST", "/best-matches/details/", joined({{{"details", K::List}}, under("details[]", opponentDetails())}));
    routes.describeReply("POST", "/best-matches/matches/",
        joined({{{"details", K::List}}, under("details[]", opponentDetails()), {{"reset", K::Number}}}));
    // The new best match (null when there is none to draw, then free), and the power-ups left.
    routes.describeReply("POST", "/best-matches/shuffle/",
        joined({{{"newbestmatch", K::Object}}, under("newbestmatch", opponentDetails()), {{"powerups", K::Number}}}));
    // A profile: the player's card, presence, opponents, likes, playlists and badges, beside the
    // asking player's own playlists and likes that the compatibility compares.
    routes.describeReply("POST", "/user/profile/details/",
        joined({{{"data", K::Object}, {"data.id", K::Text}, {"data.name", K::Text}, {"data.location.city", K::Text},
                    {"data.location.region", K::Text}, {"data.location.country", K::Text},
                    {"data.onlineStatus.isOnline", K::Boolean}, {"data.onlineStatus.lastOnline", K::Number},
                    {"data.description", K::Text}, {"data.fuid", K::Any}, {"data.musicCompatibility", K::Number},
                    {"data.opponents", K::List}},
            under("data.opponents[]", opponentDetails()), {{"data.likes", K::Object}},
            under("data.likes", likedSongsPage()),
            {{"data.sentPlaylists", K::Object}, {"data.sentPlaylists{}", K::Number}, {"data.playlists", K::List}},
            under("data.playlists[]", ownedPlaylist()),
            {{"data.userSentPlaylists", K::Object}, {"data.userPlaylists", K::List}},
            under("data.userPlaylists[]", ownedPlaylist()),
            {{"data.userLikes", K::List}, {"data.userLikes[]", K::Text}, {"data.achievements", K::List}},
            under("data.achievements[]", achievement()),
            {{"data.weeklyHighScore", K::Number}, {"data.highScore", K::Number}, {"data.canBeChallenged", K::Boolean},
                {"data.brimId", K::Text}}}));
    // A profile's current opponents, by their game ids, with whether each is at the game now.
    routes.describeReply("POST", "/user/profile/opponent-details/",
        joined({{{"data", K::Object}}, under("data{}", opponentDetails()), {{"data{}.online", K::Boolean}}}));
    // The home's three friend slots: a social-network id, or "bestMatch" for a best match's place.
    routes.describeReply("POST", "/user/friends/select/", {{"display", K::List}, {"display[]", K::Text}});

    // For each asked song, the asked players who like it.
    routes.describeReply("POST", "/user/likes/is-liking/", {{"{}", K::List}, {"{}[]", K::Text}});
    // The song of the video link, with the sample its reader plays.
    routes.describeReply("POST", "/youtube/permalink/", joined({song(), {{"soundUrl", K::Text}}}));
    routes.describeReply("POST", "/music/songs/details/", likedSongsPage());
    // Each asked artist's concert, under the name as asked, as the concert page draws it.
    routes.describeReply("POST", "/music/bandsintown/",
        {{"data", K::Object}, {"data{}.id", K::Any}, {"data{}.title", K::Text}, {"data{}.datetime", K::Text},
            {"data{}.ticket_url", K::Text}, {"data{}.ticket_status", K::Text}, {"data{}.description", K::Object},
            {"data{}.description.$t", K::Text}, {"data{}.venue", K::Object}, {"data{}.venue.name", K::Text},
            {"data{}.venue.city", K::Text}, {"data{}.venue.region", K::Text}, {"data{}.venue.country", K::Text},
            {"data{}.artists", K::List}, {"data{}.artists[].name", K::Text}});

    // The client takes an advertised playlist's id and name of any kind but null, as texts; the
    // picture and the covers are file names.
    routes.describeReply("POST", "/interstitial/playlists/",
        {
            {"playlists", K::List},
            {"playlists[].id", K::Text},
            {"playlists[].name", K::Text},
            {"playlists[].picUrl", K::Text},
            {"playlists[].albumPics", K::List},
            {"playlists[].albumPics[]", K::Text},
            {"playlists[].tracker", K::Text},
        });
    // A new release shows whatever it holds; `genreId` travels too, and the client does not read it.
    routes.describeReply("POST", "/interstitial/new-playlists/",
        {
            {"playlists", K::List},
            {"playlists[].genreName", K::Text},
            {"playlists[].artists", K::List},
            {"playlists[].artists[]", K::Text},
            {"playlists[].picUrl", K::Text},
        });
    // The VIP time the rating's reward gave, in seconds.
    routes.describeReply("POST", "/interstitial/one-time-offer/", {{"vipEndDate", K::Number}});
    // The playlist offered free for a round: what kind of offer, and which.
    routes.describeReply("POST", "/campaign/featured-playlist/",
        {{"featuredPlaylist", K::Object}, {"featuredPlaylist.type", K::Text}, {"featuredPlaylist.id", K::Text},
            {"featuredPlaylist.name", K::Text}, {"featuredPlaylist.ref", K::Text}});
    // The daily spin's claim and trade answer the record they changed.
    for (const char* path : {"/user/daily-bonus/claim/", "/user/daily-bonus/trade/"})
        routes.describeReply("POST", path, joined({{{"user", K::Object}}, under("user", playerRecord())}));
    routes.describeReply("POST", "/user/config/", joined({{{"config", K::Object}}, under("config", playerConfig())}));

    // The client keeps a category with an id (a number would do too; this server sends texts),
    // takes its label per language when it is an object, and reads the children, null or a list,
    // as it reads the top's entries.
    routes.describeReply("GET", "/user/genre/categories",
        {
            {"categories", K::List},
            {"categories[].category.id", K::Text},
            {"categories[].category.label", K::Object},
            {"categories[].children", K::Any},
        });
    // The shop's home: its rows, each of playlists or of category links, with the count its home
    // shows and the link to see them all.
    routes.describeReply("GET", "/user/genre/shop",
        {{"[]", K::Object}, {"[].type", K::Text}, {"[].label", K::Any, true}, {"[].data", K::List},
            {"[].homePageCount", K::Number, true}, {"[].seeAllLink", K::Text, true}});
    // The catalogue and its hash, which the client keeps to ask again only for a new one; the
    // shop's record of a playlist takes its locales as a list of texts and its release date as a
    // number.
    routes.describeReply("GET", "/user/genre/list",
        {{"hash", K::Text}, {"playlists", K::List}, {"playlists[].genreId", K::Text},
            {"playlists[].genreName", K::Text}, {"playlists[].picUrl", K::Text}, {"playlists[].buyCount", K::Number},
            {"playlists[].price", K::Number}, {"playlists[].categories", K::List},
            {"playlists[].categories[]", K::Text}, {"playlists[].international", K::Boolean},
            {"playlists[].locales", K::List}, {"playlists[].locales[]", K::Text}, {"playlists[].createdAt", K::Number},
            {"playlists[].userXP", K::Number, true}});
}

} // namespace devserver
