#pragma once

#include "async/Future.h"
#include "async/Signal.h"
#include "core/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"
#include "runtime/values/Value.h"
#include "util/DiacriticsRemove.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace brimble {

class MusicShopCategory;
class Playlist;
class ShopHomeContent;

// The playlist catalogue: fetches the category tree, the shop home and the playlist catalogue from
// the game server (each at most every 15 minutes), keeps them as models of the platform's store,
// announces every change, and answers the shop's filters and text search from caches that the
// next catalogue reply empties. A built-in copy fills the shop before any download has succeeded.
class MusicShopController : public AbstractController, public SingleInstance<MusicShopController> {
public:
    using PlaylistPtr = std::shared_ptr<Playlist>;
    using PlaylistList = std::vector<PlaylistPtr>;
    // A cached view: the same object for every call with the same key until the next catalogue reply.
    using PlaylistListPtr = std::shared_ptr<PlaylistList>;
    using CategoryPtr = std::shared_ptr<MusicShopCategory>;

    static constexpr int CATEGORIES_REFRESH_PERIOD = 900000;
    static constexpr int HOME_PAGE_REFRESH_PERIOD = 900000;
    static constexpr int PLAYLISTS_CATALOG_REFRESH_PERIOD = 900000;
    static constexpr std::string_view PLAYLISTS_CATALOG_BACKEND_RESPONSE_HASH_KEY = "PlaylistsCatalogResponseHash";
    // More playlists than this: the catalogue counts as loaded.
    static constexpr std::size_t LOADED_CATALOG_MINIMUM = 200;

    MusicShopController();
    ~MusicShopController() override = default;

    Signal<> categoriesUpdated;
    Signal<> homePageUpdated;
    Signal<> playlistCatalogUpdated;

    // Each returns the stored future while its data is present and at most 15 minutes old, else
    // sends a new request; the future completes with null once the reply has been processed.
    FuturePtr<> refreshCategoriesIfNecessary(bool forceRefresh = false);
    FuturePtr<> refreshHomePageIfNecessary(bool forceRefresh = false);
    FuturePtr<> refreshPlaylistsCatalogIfNecessary(bool forceRefresh = false);

    std::vector<CategoryPtr> categories() const;
    // Anywhere below the root (never the root itself), depth first.
    CategoryPtr getCategoryById(const std::string& id) const;
    std::shared_ptr<ShopHomeContent> homeContent() const;
    // The new releases offered in the player's region, newest first.
    PlaylistList newReleases() const;
    // A new list of every stored playlist, in the store's order.
    PlaylistList playlists() const;
    PlaylistPtr getPlaylistById(const std::string& id) const;
    // The locales of the international playlists, each once, in order of first appearance.
    std::vector<std::string> availableLocales() const;
    // Creates or updates one playlist from a record; null for a record without a usable "genreId".
    PlaylistPtr processPlaylistData(const rt::Value& data);
    bool isCatalogLoaded() const;
    // Forgets the stored catalogue hash and the refresh times; models, caches and futures stay.
    void purge();
    // Hands the built-in category document, then the built-in catalogue, to the ordinary processing.
    void loadHardcodedInformations();

    PlaylistListPtr getPlaylistsByCategory(const MusicShopCategory& category);
    PlaylistListPtr getPlaylistsByLocale(const std::string& locale);
    PlaylistListPtr getPlaylistsByTextSearch(const std::string& query);

    // The search form of a text: lower case, the first apostrophe dropped, plain letters (cached).
    // Held in the controller's cache: valid until the next catalogue reply.
    const std::string& normalizeStringForSearch(const std::string& str);

protected:
    // Queues one background work on the frame scheduler.
    virtual void schedule(std::function<void()> work, std::string name);
    // The run-time clock in ms.
    virtual double now() const;

private:
    std::shared_ptr<int> _alive {std::make_shared<int>(0)};
    friend class MusicShopControllerTest;
    friend class ShopScreensTest;

    void processCategoriesData(const rt::Value& data);
    CategoryPtr processCategory(const rt::Value& data);
    CategoryPtr rootCategory() const;
    CategoryPtr getCategoryByIdRecursive(const CategoryPtr& category, const std::string& id) const;
    std::shared_ptr<ShopHomeContent> processHomeScreenData(const rt::Value& data);
    void processHomeReply(const rt::Value& data);
    PlaylistPtr processNewReleaseData(const rt::Value& data);
    void processListData(const rt::Value& data);
    bool filterOutForeignLocales(const Playlist& playlist) const;
    bool hasSomeData() const;
    bool isDisplayingError() const;
    void handleRefreshError(const std::string& error);
    void buildCatalogCachesAsync();

    int sortAlphabetically(const Playlist& a, const Playlist& b);
    int sortArtistsLastThenAlphabetically(const Playlist& a, const Playlist& b);
    // Stable, so equal names keep the store's order.
    void sortList(PlaylistList& list, bool artistsLast);

    // One GET to the game server; the reply mapped through `process`, failures to handleRefreshError.
    FuturePtr<> request(
        const std::string& path, const rt::Value& parameters, std::function<void(const rt::Value&)> process);

    static constexpr double NEVER = -std::numeric_limits<double>::infinity();
    double _lastCategoriesRefreshTime {NEVER};
    FuturePtr<> _lastCategoriesRefresh;
    double _lastHomePageRefreshTime {NEVER};
    FuturePtr<> _lastHomePageRefresh;
    double _lastPlaylistsCatalogRefreshTime {NEVER};
    FuturePtr<> _lastPlaylistsCatalogRefresh;

    DiacriticsRemove _searchDiacriticsRemover;
    std::unordered_map<std::string, PlaylistListPtr> _getPlaylistsByCategoryCache;
    std::unordered_map<std::string, PlaylistListPtr> _getPlaylistsByLocaleCache;
    std::unordered_map<std::string, PlaylistListPtr> _getPlaylistsByTextSearchCache;
    std::unordered_map<std::string, std::string> _normalizeStringForSearchCache;
    FuturePtr<> _errorDisplayed;
};

} // namespace brimble
