#pragma once

// Stand-in of the music catalogue controller, kept to the operations the start-up calls.

#include "app/controller/AbstractController.h"
#include "async/Future.h"
#include "logic/controller/SingleInstance.h"

#include <memory>
#include <vector>

namespace brimble {

class Playlist;

class MusicShopController : public AbstractController, public SingleInstance<MusicShopController> {
public:
    MusicShopController() = default;

    // Clears the catalogue caches and the stored catalogue response hash.
    void purge() { ++_purges; }
    int purges() const { return _purges; }
    // Reloads the catalogue's home page when it is stale (forced: always); completes at once here.
    FuturePtr<rt::Value> refreshHomePageIfNecessary(bool force)
    {
        homePageRefreshes.push_back(force);
        return Future<rt::Value>::completed(rt::Value::null());
    }
    std::vector<bool> homePageRefreshes;

    // The catalogue's new-release playlists of the player's languages; empty before it loaded.
    const std::vector<std::shared_ptr<Playlist>>& newReleases() const { return _newReleases; }
    void setNewReleases(std::vector<std::shared_ptr<Playlist>> value) { _newReleases = std::move(value); }

private:
    int _purges {0};
    std::vector<std::shared_ptr<Playlist>> _newReleases;
};

} // namespace brimble
