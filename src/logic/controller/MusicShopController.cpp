/*
 * Fetches the shop's categories, home page and playlist catalogue, merges them into the shared
 * store and answers lookups, filters and searches from there. Each refresh goes through request,
 * which hands the reply to a process method; that method updates the models, releases the queued
 * store signals and then dispatches the controller's own signal. Home and catalogue replies write
 * to the same Playlist objects, matched by id, so neither may assume it is the sole source of
 * them. Lists by category, locale and search text are cached and dropped whenever a catalogue
 * reply has been handled.
 */
#include "logic/controller/MusicShopController.h"

#include "async/TriggerFuture.h"
#include "brimsdk/anes/IStorageManager.h"
#include "brimsdk/core/BrimAccount.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/server/ServerRequest.h"
#include "catalogue/BuiltInCatalogue.h"
#include "core/log/Logger.h"
#include "core/scheduler/Scheduler.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/translations/TranslationManager.h"
#include "core/util/DeviceUtil.h"
#include "logic/PlatformUser.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/vo/MusicShopCategory.h"
#include "logic/vo/Playlist.h"
#include "logic/vo/ShopHomeContent.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Loop.h"
#include "runtime/values/Text.h"
#include "util/StringUtil.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace brimble {
namespace {

brim::Store& store()
{
    return brim::Store::instance();
}

// Called once a reply has been worked through and before the controller's own signal, so that
// listeners of both find the finished state.
void releaseSignals()
{
    brim::BrimSignalQueue::instance().releaseSignalDispatchQueue();
}

// The "picUrl" of a record is appended to the cover-art address as it is: only a path of plain
// segments below it may go there, never one that climbs out, starts a query or names a host.
bool isPlainRelativePath(const std::string& path)
{
    // The path is checked segment by segment. "covers/a.png" passes as "covers" and "a.png";
    // "a//b" and "a/" fail on their empty segment, and "a/../b" fails on "..".
    if (path.empty() || path.front() == '/')
        return false;
    std::size_t start = 0;
    while (true) {
        std::size_t end = path.find('/', start);
        std::string_view segment
            = std::string_view(path).substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        for (char c : segment) {
            // Without the cast, bytes from 0x80 up would be negative where char is signed and
            // would fall under the 0x20 test, refusing names with accented letters in UTF-8.
            auto u = static_cast<unsigned char>(c);
            if (c == '\\' || c == ':' || c == '?' || c == '#' || u < 0x20 || u == 0x7F)
                return false;
        }
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

// The texts of a list member, or none when it is not a list of texts.
std::optional<std::vector<std::string>> textList(const rt::Value& value)
{
    // It is all or nothing: one item of another kind rejects the whole list. An empty array is a
    // valid, empty list, and replaceList then clears the old members.
    if (!value.isArray())
        return std::nullopt;
    std::vector<std::string> out;
    for (const auto& item : value.asArray()->items) {
        if (!item.isString())
            return std::nullopt;
        out.push_back(item.asString());
    }
    return out;
}

// The list becomes exactly `values`: members no longer there go, members still there keep their
// place, new ones are appended in order, each held once.
void replaceList(rt::Value& list, const std::vector<std::string>& values)
{
    // With the list [b, x, a] and the values [a, c, b], the first loop keeps b and a in their old
    // order and drops x, and the second appends c, giving [b, a, c].
    std::vector<rt::Value> kept;
    std::vector<std::string> present;
    if (list.isArray()) {
        for (const auto& item : list.asArray()->items) {
            if (item.isString() && std::find(values.begin(), values.end(), item.asString()) != values.end()
                && std::find(present.begin(), present.end(), item.asString()) == present.end()) {
                kept.push_back(item);
                present.push_back(item.asString());
            }
        }
    }
    for (const auto& value : values) {
        if (std::find(present.begin(), present.end(), value) == present.end()) {
            kept.emplace_back(value);
            present.push_back(value);
        }
    }
    // The result is a new array; the previous one is not edited in place.
    list = rt::Value(rt::Array::create(std::move(kept)));
}

// Anything but an array contains nothing, so a playlist that has received no categories or locales
// simply does not match.
bool contains(const rt::Value& list, const std::string& value)
{
    if (!list.isArray())
        return false;
    return std::any_of(list.asArray()->items.begin(), list.asArray()->items.end(),
        [&](const rt::Value& item) { return item.isString() && item.asString() == value; });
}

void warnField(const char* field, const std::string& id)
{
    Logger::warn("Shop catalogue", std::string("ignored a \"") + field + "\" of the wrong kind in playlist " + id);
}

} // namespace

MusicShopController::MusicShopController() = default;

void MusicShopController::schedule(std::function<void()> work, std::string name)
{
    Scheduler::schedule(std::move(work), std::move(name));
}

// The refresh periods are compared with differences of this clock, so they must be in its unit.
double MusicShopController::now() const
{
    return rt::getTimer();
}

// --- refreshes ------------------------------------------------------------------------------------

FuturePtr<> MusicShopController::request(
    const std::string& path, const rt::Value& parameters, std::function<void(const rt::Value&)> process)
{
    // The address is built when send runs, not when request is called, because the server's
    // address may still be unknown at that point.
    auto send = [path, parameters] {
        return brim::ServerRequest::call(ServerCallManager::getUrlForPath(path), parameters, rt::Value::null(), "GET");
    };
    // Falls back to the global game when none was set on the controller. With no game or no call
    // manager there is no answer to wait for, and the request goes out at once.
    IGame* game = _game ? _game : IGame::instance();
    ServerCallManager* calls = game ? game->serverCallManager().get() : nullptr;
    // The path lies under the game server's address, which only the version answer gives: until
    // then the request waits for that answer, as the game server's own calls do, and fails with it.
    FuturePtr<rt::Value> sent
        = calls ? calls->versionAnswer()->chain([send](const rt::Value&) { return send(); }) : send();
    // A reply may come after the controller is gone (the game torn down meanwhile): it is dropped.
    std::weak_ptr<int> alive = _alive;
    // process captures the controller, so it may run only while _alive still has its owner. It
    // runs inside map, which means that callers waiting on the returned future see the reply
    // already applied.
    auto result = sent->map([alive, process = std::move(process)](const rt::Value& reply) {
        if (!alive.expired())
            process(reply);
    });
    // Attached to the mapped future, so it also hears of a failed version answer, not just of a
    // failed request.
    result->onError([this, alive](const Failure& error) {
        if (!alive.expired())
            handleRefreshError(error.toString());
    });
    return result;
}

FuturePtr<> MusicShopController::refreshCategoriesIfNecessary(bool forceRefresh)
{
    // The last future is reused when it is recent enough and there are categories to show. With
    // none in the store, a new request goes out however recent the last one was.
    double time = now();
    if (!forceRefresh && time - _lastCategoriesRefreshTime <= CATEGORIES_REFRESH_PERIOD && !categories().empty()
        && _lastCategoriesRefresh)
        return _lastCategoriesRefresh;
    // The time is noted when the request starts, so calls made while it is under way can share its
    // future instead of sending another.
    _lastCategoriesRefreshTime = time;
    _lastCategoriesRefresh = request("user/genre/categories", rt::Value::newObject(),
        [this](const rt::Value& reply) { processCategoriesData(reply); });
    return _lastCategoriesRefresh;
}

FuturePtr<> MusicShopController::refreshHomePageIfNecessary(bool forceRefresh)
{
    double time = now();
    if (!forceRefresh && time - _lastHomePageRefreshTime <= HOME_PAGE_REFRESH_PERIOD && homeContent()
        && _lastHomePageRefresh)
        return _lastHomePageRefresh;
    // Without a game or a user the id and token are sent as empty text. Unlike the catalogue
    // refresh, this one does not insist on a player id.
    auto user = _game ? _game->getUser() : nullptr;
    rt::Value parameters = rt::Value::object({{"userId", rt::Value(_game ? _game->getUserId() : std::string())},
        {"authToken", rt::Value(user ? user->serverToken() : std::string())}});
    _lastHomePageRefreshTime = time;
    _lastHomePageRefresh
        = request("user/genre/shop", parameters, [this](const rt::Value& reply) { processHomeReply(reply); });
    return _lastHomePageRefresh;
}

FuturePtr<> MusicShopController::refreshPlaylistsCatalogIfNecessary(bool forceRefresh)
{
    // The freshness test comes before the check of the player id, so a recent future is handed out
    // even if the id has since gone.
    double time = now();
    if (!forceRefresh && time - _lastPlaylistsCatalogRefreshTime <= PLAYLISTS_CATALOG_REFRESH_PERIOD
        && isCatalogLoaded() && _lastPlaylistsCatalogRefresh)
        return _lastPlaylistsCatalogRefresh;
    // The early failure below does not pass through request, so it shows no error popup, and it
    // leaves the refresh time and the last future as they were.
    auto user = _game ? _game->getUser() : nullptr;
    std::string userId = _game ? _game->getUserId() : std::string();
    // No player id: nothing is sent and nothing changes.
    if (userId.empty())
        return Future<>::failed();
    rt::Value parameters = rt::Value::object(
        {{"userId", rt::Value(userId)}, {"authToken", rt::Value(user ? user->serverToken() : std::string())}});
    _lastPlaylistsCatalogRefreshTime = time;
    _lastPlaylistsCatalogRefresh
        = request("user/genre/list", parameters, [this](const rt::Value& reply) { processListData(reply); });
    return _lastPlaylistsCatalogRefresh;
}

// --- categories -----------------------------------------------------------------------------------

void MusicShopController::processCategoriesData(const rt::Value& data)
{
    // A reply without the member changes nothing and dispatches nothing.
    if (!data.isObject() || !data.hasOwn("categories"))
        return;
    // The store is synced to an empty list first, so that the tree is rebuilt from this reply
    // alone and no category of an earlier one lingers.
    brim::Store::ModelList none;
    store().sync(MusicShopCategory::staticClassInfo(), &none);
    brim::Store::ModelList children;
    if (data.get("categories").isArray() || data.get("categories").isObject()) {
        brim::Store::processMultipleModelsWithData(
            data, "categories", [this](const rt::Value& node) { return processCategory(node); }, &children);
    } else {
        Logger::warn("Shop catalogue", "the category document's \"categories\" is not a list");
    }
    // The root must be fetched after the sync, which may have removed the old one; rootCategory
    // makes a new one if needed. When "categories" was of the wrong kind, the root ends up without
    // children and the update is still announced.
    auto root = rootCategory();
    root->_children.clear();
    for (const auto& child : children) {
        if (auto category = std::dynamic_pointer_cast<MusicShopCategory>(child))
            root->_children.push_back(category);
    }
    store().updateModel(root);
    releaseSignals();
    categoriesUpdated.dispatch();
}

// Works down the tree by calling itself for each child. A node that gives null is left out
// together with everything below it.
MusicShopController::CategoryPtr MusicShopController::processCategory(const rt::Value& data)
{
    if (!data.isObject())
        return nullptr;
    rt::Value info = data.get("category");
    if (!info.isObject() || !info.hasOwn("id"))
        return nullptr;
    rt::Value idValue = info.get("id");
    if (!idValue.isString() && !idValue.isNumber()) {
        Logger::warn("Shop catalogue", "skipped a category whose id is neither text nor number");
        return nullptr;
    }
    // Ids become text, so the number 12 and the text "12" mean the same category.
    std::string id = idValue.toString();
    auto category = store().getModel<MusicShopCategory>(id);
    // A new category enters the store before its children are read, so the same id met again
    // further down finds this object rather than making a second one.
    if (!category) {
        category = std::make_shared<MusicShopCategory>(id);
        store().updateModel(category);
    }
    if (info.hasOwn("label")) {
        if (info.get("label").isObject())
            category->_label = info.get("label");
        else
            Logger::warn("Shop catalogue", "ignored a category label that is not an object: " + id);
    }
    // A missing "children" keeps the list the category had, while null or a wrong kind empties it,
    // the latter with a warning.
    if (data.hasOwn("children")) {
        std::vector<CategoryPtr> children;
        rt::Value list = data.get("children");
        if (list.isArray()) {
            for (const auto& node : list.asArray()->items) {
                if (auto child = processCategory(node))
                    children.push_back(child);
            }
        } else if (!list.isNull() && !list.isUndefined()) {
            Logger::warn("Shop catalogue", "ignored the children of category " + id + ": not a list");
        }
        category->_children = std::move(children);
    }
    store().updateModel(category);
    return category;
}

// Creates the root when it is missing, although the method is const: the change happens in the
// store. categories() deliberately differs in that it only looks and gives an empty list when
// there is no root.
MusicShopController::CategoryPtr MusicShopController::rootCategory() const
{
    auto root = store().getModel<MusicShopCategory>(MusicShopCategory::ROOT_ID);
    if (!root) {
        root = std::make_shared<MusicShopCategory>(std::string(MusicShopCategory::ROOT_ID));
        store().updateModel(root);
    }
    return root;
}

std::vector<MusicShopController::CategoryPtr> MusicShopController::categories() const
{
    auto root = store().getModel<MusicShopCategory>(MusicShopCategory::ROOT_ID);
    return root ? root->children() : std::vector<CategoryPtr> {};
}

// Searches depth first below the root and returns the first match. The root itself is not among
// the candidates.
MusicShopController::CategoryPtr MusicShopController::getCategoryById(const std::string& id) const
{
    for (const auto& category : categories()) {
        if (auto found = getCategoryByIdRecursive(category, id))
            return found;
    }
    return nullptr;
}

MusicShopController::CategoryPtr MusicShopController::getCategoryByIdRecursive(
    const CategoryPtr& category, const std::string& id) const
{
    if (!category)
        return nullptr;
    if (category->id() == id)
        return category;
    for (const auto& child : category->_children) {
        if (auto found = getCategoryByIdRecursive(child, id))
            return found;
    }
    return nullptr;
}

// --- home page --------------------------------------------------------------------------------------

void MusicShopController::processHomeReply(const rt::Value& data)
{
    if (data.isArray()) {
        brim::Store::ModelList listed;
        // New releases are read from the first section. If the reply is empty or that section is
        // no object, `listed` stays empty and every playlist loses its new-release mark below.
        rt::Value first = data.asArray()->items.empty() ? rt::Value::null() : data.at(0);
        if (first.isObject()) {
            brim::Store::processMultipleModelsWithData(
                first, "data", [this](const rt::Value& record) { return processNewReleaseData(record); }, &listed);
        }
        for (const auto& playlist : playlists()) {
            if (!playlist->_newRelease)
                continue;
            // Comparing pointers is enough, because processPlaylistData takes the object the store
            // already holds for an id instead of making another.
            bool stillListed = std::any_of(listed.begin(), listed.end(), [&](const auto& m) { return m == playlist; });
            if (!stillListed) {
                playlist->_newRelease = false;
                store().updateModel(playlist);
            }
        }
        auto content = processHomeScreenData(data);
        // The content just updated is the one the store is told to keep, so a single home page
        // object remains.
        brim::Store::ModelList keep {content};
        store().sync(ShopHomeContent::staticClassInfo(), &keep);
    } else {
        Logger::warn("Shop catalogue", "the shop home reply is not a list");
    }
    // Reached for a malformed reply as well: nothing has changed then, but homePageUpdated is
    // still dispatched.
    releaseSignals();
    homePageUpdated.dispatch();
}

std::shared_ptr<ShopHomeContent> MusicShopController::processHomeScreenData(const rt::Value& data)
{
    auto content = homeContent();
    if (!content) {
        content = std::make_shared<ShopHomeContent>();
        store().updateModel(content);
    }
    if (data.isArray())
        content->sections = rt::Value(rt::Array::create(data.asArray()->items));
    store().updateModel(content);
    return content;
}

std::shared_ptr<ShopHomeContent> MusicShopController::homeContent() const
{
    return store().getModel<ShopHomeContent>(ShopHomeContent::UNIQUE_ID);
}

MusicShopController::PlaylistPtr MusicShopController::processNewReleaseData(const rt::Value& data)
{
    auto playlist = processPlaylistData(data);
    if (!playlist)
        return nullptr;
    // processPlaylistData leaves this mark as it is, so a catalogue reply does not take it from a
    // playlist. processHomeReply removes it once the playlist is no longer listed.
    playlist->_newRelease = true;
    store().updateModel(playlist);
    return playlist;
}

// --- catalogue ----------------------------------------------------------------------------------------

void MusicShopController::processListData(const rt::Value& data)
{
    rt::Value hash = data.isObject() ? data.get("hash") : rt::Value();
    bool skip = false;
    // On iOS and Android a reply whose hash equals the stored one is taken as already applied: the
    // store is not touched and playlistCatalogUpdated is not dispatched. A missing hash on either
    // side means the reply is applied.
    if (DeviceUtil::isiOS() || DeviceUtil::isAndroid()) {
        auto storage = _game ? _game->storageManager() : nullptr;
        auto stored = storage ? storage->loadText(PLAYLISTS_CATALOG_BACKEND_RESPONSE_HASH_KEY) : std::nullopt;
        skip = stored && hash.isString() && *stored == hash.asString();
    }
    if (!skip) {
        brim::Store::ModelList listed;
        if (data.isObject() && (data.get("playlists").isArray() || data.get("playlists").isObject())) {
            brim::Store::processMultipleModelsWithData(
                data, "playlists", [this](const rt::Value& record) { return processPlaylistData(record); }, &listed);
            // New releases may be absent from the catalogue reply, and the sync would drop them.
            // newReleases() applies the locale filter, so only those the player may see are
            // protected this way.
            for (const auto& playlist : newReleases())
                listed.push_back(playlist);
            store().sync(Playlist::staticClassInfo(), &listed);
            // The hash stands for the catalogue applied: kept only then, so that a broken reply
            // never makes the next good one look unchanged.
            if (hash.isString()) {
                if (auto storage = _game ? _game->storageManager() : nullptr)
                    storage->storeText(PLAYLISTS_CATALOG_BACKEND_RESPONSE_HASH_KEY, hash.asString());
            } else {
                Logger::warn("Shop catalogue", "the catalogue reply has no text hash; none is stored");
            }
        } else {
            // A reply without a list of playlists removes nothing.
            Logger::warn("Shop catalogue", "the catalogue reply holds no list of playlists");
        }
        releaseSignals();
        playlistCatalogUpdated.dispatch();
    }
    // Runs for an unchanged catalogue too, since a home reply may have added playlists that the
    // cached lists do not have yet.
    buildCatalogCachesAsync();
}

// Merges one record into the playlist of its id. A member that is absent or of the wrong kind
// leaves the earlier value in place, so a partial record does not erase what another reply
// supplied.
MusicShopController::PlaylistPtr MusicShopController::processPlaylistData(const rt::Value& data)
{
    if (!data.isObject() || !data.hasOwn("genreId"))
        return nullptr;
    rt::Value idValue = data.get("genreId");
    if (!idValue.isString() && !idValue.isNumber()) {
        Logger::warn("Shop catalogue", "skipped a playlist whose \"genreId\" is neither text nor number");
        return nullptr;
    }
    std::string id = idValue.toString();
    auto playlist = store().getModel<Playlist>(id);
    if (!playlist) {
        playlist = std::make_shared<Playlist>(id);
        store().updateModel(playlist);
    }
    // Tells an absent member from one that is present but null: the first is passed over silently,
    // the second reaches the kind checks and is reported.
    auto member = [&](const char* name) -> std::optional<rt::Value> {
        if (!data.hasOwn(name))
            return std::nullopt;
        return data.get(name);
    };
    auto number = [&](const char* name) -> std::optional<double> {
        auto value = member(name);
        if (!value)
            return std::nullopt;
        if (!value->isNumber()) {
            warnField(name, id);
            return std::nullopt;
        }
        return value->asNumber();
    };
    if (auto value = member("genreName")) {
        if (value->isString())
            playlist->_name = value->asString();
        else
            warnField("genreName", id);
    }
    if (auto value = member("picUrl")) {
        if (value->isString() && isPlainRelativePath(value->asString()))
            playlist->_picUrl = value->asString();
        else
            Logger::warn(
                "Shop catalogue", "ignored the picture path of playlist " + id + ": not a plain relative path");
    }
    if (auto value = number("buyCount"))
        playlist->_buyCount = rt::Value(*value).toUint32();
    if (auto value = number("price"))
        playlist->_price = rt::Value(*value).toInt32();
    if (auto value = number("basePrice"))
        playlist->_basePrice = rt::Value(*value).toInt32();
    // Kept as the double it arrives as, unlike the prices, which are turned into 32-bit integers.
    if (auto value = number("saleEndDate"))
        playlist->_saleEnd = *value;
    if (auto value = member("categories")) {
        if (auto texts = textList(*value))
            replaceList(playlist->_categories, *texts);
        else
            warnField("categories", id);
    }
    if (auto value = member("international")) {
        if (value->isBoolean())
            playlist->_international = value->asBoolean();
        else
            warnField("international", id);
    }
    if (auto value = member("locales")) {
        if (auto texts = textList(*value)) {
            // The marker is removed before the merge, so "special-fr" and "fr" both become "fr"
            // and replaceList holds it once.
            for (auto& locale : *texts)
                locale = rt::replaceFirst(locale, "special-", "");
            replaceList(playlist->_locales, *texts);
        } else {
            warnField("locales", id);
        }
    }
    // The number is stored as text, which is the form newReleases compares.
    if (auto value = number("createdAt"))
        playlist->_releaseDate = rt::Value(*value).toString();
    if (auto value = number("userXP"))
        playlist->_userXP = rt::Value(*value).toInt32();
    store().updateModel(playlist);
    return playlist;
}

MusicShopController::PlaylistList MusicShopController::playlists() const
{
    // Each call builds a new list, so callers can sort it freely, but the playlists in it are the
    // store's own objects.
    PlaylistList out;
    for (const auto& model : store().getModelsOfType(Playlist::staticClassInfo())) {
        if (auto playlist = std::dynamic_pointer_cast<Playlist>(model))
            out.push_back(playlist);
    }
    return out;
}

MusicShopController::PlaylistList MusicShopController::newReleases() const
{
    PlaylistList out;
    for (const auto& playlist : playlists()) {
        if (playlist->_newRelease && filterOutForeignLocales(*playlist))
            out.push_back(playlist);
    }
    // Later release dates come first, compared as text. A playlist without a date counts as empty
    // text and goes last, and equal dates keep the store's order.
    std::stable_sort(out.begin(), out.end(), [](const PlaylistPtr& a, const PlaylistPtr& b) {
        return rt::compareUtf16(a->_releaseDate.value_or(""), b->_releaseDate.value_or("")) > 0;
    });
    return out;
}

// True means the playlist stays. International ones pass; the others need the account's locale
// among their own, so without an account or a locale they are hidden.
bool MusicShopController::filterOutForeignLocales(const Playlist& playlist) const
{
    if (playlist._international)
        return true;
    auto me = platformMe();
    auto account = me ? me->account() : nullptr;
    if (!account || !account->locale())
        return false;
    return contains(playlist._locales, *account->locale());
}

std::vector<std::string> MusicShopController::availableLocales() const
{
    std::vector<std::string> out;
    for (const auto& playlist : playlists()) {
        if (!playlist->_international || !playlist->_locales.isArray())
            continue;
        for (const auto& locale : playlist->_locales.asArray()->items) {
            if (locale.isString() && std::find(out.begin(), out.end(), locale.asString()) == out.end())
                out.push_back(locale.asString());
        }
    }
    return out;
}

MusicShopController::PlaylistPtr MusicShopController::getPlaylistById(const std::string& id) const
{
    for (const auto& playlist : playlists()) {
        if (playlist->id() == id)
            return playlist;
    }
    return nullptr;
}

bool MusicShopController::isCatalogLoaded() const
{
    // A home reply puts playlists into the store as well, so having some does not show that the
    // catalogue has arrived. Exactly the minimum still counts as not loaded.
    return store().getModelsOfType(Playlist::staticClassInfo()).size() > LOADED_CATALOG_MINIMUM;
}

bool MusicShopController::hasSomeData() const
{
    // All three must be there: playlists, at least one new release visible to this player, and the
    // home content. Otherwise a failed refresh is shown to the player.
    return !playlists().empty() && !newReleases().empty() && homeContent();
}

bool MusicShopController::isDisplayingError() const
{
    return _errorDisplayed && !_errorDisplayed->isComplete();
}

void MusicShopController::handleRefreshError(const std::string& error)
{
    Logger::error("Shop Loading Error", error);
    // The failure is logged in any case, but the popup is kept for a shop with too little to show.
    // When several refreshes fail together, the first opens it and the others find it still open.
    if (hasSomeData() || isDisplayingError())
        return;
    auto screens = _game ? _game->screenManager() : nullptr;
    if (!screens)
        return;
    _errorDisplayed = screens->showErrorPopupWithFuture(TranslationManager::getText("SERVER_ERROR_POPUP_TITLE"),
        TranslationManager::getText("SERVER_ERROR_POPUP_BODY"));
    // The handler copies the game pointer instead of capturing the controller, so it does not
    // depend on the controller outliving the popup.
    IGame* game = _game;
    _errorDisplayed->onError([game] {
        if (game)
            game->showMainScreen();
    });
}

void MusicShopController::purge()
{
    // The hash has to go along with the times. If it stayed, the next refresh would be sent, but
    // an unchanged reply would be skipped. The models and the cached lists remain until that reply
    // is handled.
    if (auto storage = _game ? _game->storageManager() : nullptr)
        storage->remove(PLAYLISTS_CATALOG_BACKEND_RESPONSE_HASH_KEY);
    _lastCategoriesRefreshTime = NEVER;
    _lastHomePageRefreshTime = NEVER;
    _lastPlaylistsCatalogRefreshTime = NEVER;
}

void MusicShopController::loadHardcodedInformations()
{
    // The documents are parsed only here, categories first, and handed over as server replies.
    processCategoriesData(rt::JSON::parse(catalogue::categoryDocument()));
    // Passes through the same hash check, so applying the built-in catalogue also replaces the
    // stored hash with its own if it has one.
    processListData(rt::JSON::parse(catalogue::catalogueResponse()));
}

// --- filters and search -------------------------------------------------------------------------------

void MusicShopController::buildCatalogCachesAsync()
{
    // Starts again from the prepared search forms, so that only names missing there need work. The
    // list caches go because they were computed from the previous state of the store.
    _normalizeStringForSearchCache.clear();
    for (const auto& entry : catalogue::searchSeed())
        _normalizeStringForSearchCache.emplace(std::string(entry.name), std::string(entry.normalized));
    _getPlaylistsByCategoryCache.clear();
    _getPlaylistsByLocaleCache.clear();
    _getPlaylistsByTextSearchCache.clear();
    for (const auto& playlist : playlists()) {
        std::string name = playlist->_name.value_or("");
        if (_normalizeStringForSearchCache.count(name))
            continue;
        // One small task per name spreads the work out. A search that comes first works out the
        // form itself, and the task then just finds it in the cache.
        schedule([this, name] { normalizeStringForSearch(name); }, "Normalize " + name);
    }
}

// The reference points into the cache and must not be held across buildCatalogCachesAsync, which
// clears it.
const std::string& MusicShopController::normalizeStringForSearch(const std::string& str)
{
    auto found = _normalizeStringForSearchCache.find(str);
    if (found != _normalizeStringForSearchCache.end())
        return found->second;
    // Only the first apostrophe is dropped: "Rock'n'Roll" becomes "rock'n'roll" and then
    // "rockn'roll", before the diacritics go. Names and search words take this same path, which is
    // what lets them match.
    std::string normalized = _searchDiacriticsRemover.Parse(rt::replaceFirst(rt::toLowerCase(str), "'", ""));
    return _normalizeStringForSearchCache.emplace(str, std::move(normalized)).first->second;
}

int MusicShopController::sortAlphabetically(const Playlist& a, const Playlist& b)
{
    int order = rt::compareUtf16(
        normalizeStringForSearch(a._name.value_or("")), normalizeStringForSearch(b._name.value_or("")));
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

int MusicShopController::sortArtistsLastThenAlphabetically(const Playlist& a, const Playlist& b)
{
    // Two artists or two non-artists fall through to the order by name; the kind decides only when
    // the two differ.
    bool artistA = a.isArtistPlaylist();
    bool artistB = b.isArtistPlaylist();
    if (artistA && !artistB)
        return 1;
    if (artistB && !artistA)
        return -1;
    return sortAlphabetically(a, b);
}

void MusicShopController::sortList(PlaylistList& list, bool artistsLast)
{
    // The order of sortAlphabetically / sortArtistsLastThenAlphabetically, each name's search form
    // looked up once rather than at every comparison.
    struct Keyed {
        // False for all entries when artistsLast is off, so the comparison then comes down to the
        // name.
        bool artist;
        // Held as UTF-16 to give the same order as compareUtf16. UTF-8 bytes would differ: U+1F600
        // starts with the unit 0xD83D and sorts before U+FF5E, whereas its first byte 0xF0 would
        // put it after 0xEF.
        std::u16string name;
        PlaylistPtr playlist;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(list.size());
    // The members of a braced list are evaluated from left to right, so the artist flag and the
    // name are read before the pointer is moved away. The move must stay last.
    for (auto& playlist : list)
        keyed.push_back({artistsLast && playlist->isArtistPlaylist(),
            rt::toUtf16(normalizeStringForSearch(playlist->_name.value_or(""))), std::move(playlist)});
    // Being stable, the sort leaves playlists with equal search forms in the order the caller
    // passed them.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.artist != b.artist)
            return b.artist;
        return a.name < b.name;
    });
    // The slots of the list were emptied by the moves above and are refilled here one for one.
    for (size_t i = 0; i < keyed.size(); ++i)
        list[i] = std::move(keyed[i].playlist);
}

// The returned list is shared with the cache and with later callers. Someone still holding it
// after the caches are cleared keeps the old list, not an updated one.
MusicShopController::PlaylistListPtr MusicShopController::getPlaylistsByCategory(const MusicShopCategory& category)
{
    const std::string& key = category.id();
    if (auto found = _getPlaylistsByCategoryCache.find(key); found != _getPlaylistsByCategoryCache.end())
        return found->second;
    auto list = std::make_shared<PlaylistList>();
    // The category for everything ignores the playlists' own categories and mixes artists in by
    // name, whereas the other categories put artists last.
    if (key == MusicShopCategory::ALL_ID) {
        *list = playlists();
        sortList(*list, false);
    } else {
        for (const auto& playlist : playlists()) {
            if (contains(playlist->_categories, key))
                list->push_back(playlist);
        }
        sortList(*list, true);
    }
    _getPlaylistsByCategoryCache.emplace(key, list);
    return list;
}

MusicShopController::PlaylistListPtr MusicShopController::getPlaylistsByLocale(const std::string& locale)
{
    if (auto found = _getPlaylistsByLocaleCache.find(locale); found != _getPlaylistsByLocaleCache.end())
        return found->second;
    auto list = std::make_shared<PlaylistList>();
    for (const auto& playlist : playlists()) {
        // International playlists are left out even if they name this locale. A locale with no
        // match gets an empty list, which is cached like any other.
        if (!playlist->_international && contains(playlist->_locales, locale))
            list->push_back(playlist);
    }
    sortList(*list, true);
    _getPlaylistsByLocaleCache.emplace(locale, list);
    return list;
}

MusicShopController::PlaylistListPtr MusicShopController::getPlaylistsByTextSearch(const std::string& query)
{
    // The key is the query as typed, so "Rock" and "rock" have separate entries even though they
    // find the same playlists.
    if (auto found = _getPlaylistsByTextSearchCache.find(query); found != _getPlaylistsByTextSearchCache.end())
        return found->second;
    auto list = std::make_shared<PlaylistList>();
    // Empty text finds nothing, but it still gets a list, so callers receive no null.
    if (!query.empty()) {
        std::vector<std::string> words;
        for (const auto& word : rt::split(StringUtil::trim(rt::collapseWhiteSpace(query)), " "))
            words.push_back(normalizeStringForSearch(word));
        // Matched before they are put in the store's id order, which then breaks ties of name:
        // only the few found are sorted, not the whole catalogue.
        static const std::string unnamed;
        store().visitModelsOfType(Playlist::staticClassInfo(), [&](const std::shared_ptr<brim::BrimModel>& model) {
            // The store files models under their own class: the exact type is the one to expect,
            // and checking it costs far less than a cast through the hierarchy.
            brim::BrimModel& object = *model;
            auto* playlist = typeid(object) == typeid(Playlist) ? static_cast<Playlist*>(model.get())
                                                                : dynamic_cast<Playlist*>(model.get());
            if (!playlist)
                return;
            // The shared empty text lets both branches yield a reference, so no name is copied for
            // each playlist visited.
            const std::string& name = normalizeStringForSearch(playlist->_name ? *playlist->_name : unnamed);
            // Every word must occur somewhere in the name, in any order and also inside a word:
            // "ro be" finds "best of rock". A word left empty by normalizing, such as a lone
            // apostrophe, rules nothing out.
            bool all = std::all_of(words.begin(), words.end(),
                [&](const std::string& word) { return word.empty() || name.find(word) != std::string::npos; });
            if (all)
                list->push_back(std::static_pointer_cast<Playlist>(model));
        });
        // Ids are compared as text, so "10" comes before "9". This must precede sortList, whose
        // stable sort preserves it among equal names.
        std::sort(
            list->begin(), list->end(), [](const PlaylistPtr& a, const PlaylistPtr& b) { return a->id() < b->id(); });
        sortList(*list, false);
    }
    _getPlaylistsByTextSearchCache.emplace(query, list);
    return list;
}

} // namespace brimble
