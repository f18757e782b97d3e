/*
 * Shows a given set of playlists under a given title, with the tabs and list of the base screen.
 * playlistsOf turns raw section records into such a set, create stores it without nulls, and
 * createScreen copies it into the list that the tabs sort.
 */
#include "ui/screens/shop/PlaylistListScreen.h"

#include "core/log/Logger.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "logic/controller/MusicShopController.h"
#include "logic/vo/Playlist.h"

namespace brimble {

std::shared_ptr<PlaylistListScreen> PlaylistListScreen::create(const PlaylistList& playlists, const std::string& name)
{
    std::shared_ptr<PlaylistListScreen> screen(new PlaylistListScreen());
    screen->_nameString = name;
    for (const auto& playlist : playlists)
        if (playlist)
            screen->_records.push_back(playlist);
    // The title and records are stored before this call, since createScreen reads both.
    screen->attach();
    return screen;
}

// Gives an empty list when the value is not an array or there is no catalogue to read the records
// through.
PlaylistListScreen::PlaylistList PlaylistListScreen::playlistsOf(const rt::Value& records)
{
    PlaylistList playlists;
    MusicShopController* catalogue = MusicShopController::instance();
    if (!records.isArray() || !catalogue)
        return playlists;
    for (const auto& record : records.asArray()->items) {
        if (auto playlist = catalogue->processPlaylistData(record))
            playlists.push_back(playlist);
        else
            Logger::warn("PlaylistListScreen", "a playlist record without an id: skipped");
    }
    return playlists;
}

const rt::ClassInfo& PlaylistListScreen::classInfo() const
{
    static const rt::ClassInfo& info
        = declareScreenClass(ScreenRegistry::instance().PlaylistListScreen.qualifiedName, &baseClassInfo());
    return info;
}

void PlaylistListScreen::registerScreen(ScreenRegistry& registry)
{
    declareScreenClass(registry.PlaylistListScreen.qualifiedName, &baseClassInfo());
    registry.PlaylistListScreen.factory
        = [](const PlaylistList& playlists, const std::string& name) { return create(playlists, name); };
}

// Sorting works on a copy, so _records keeps the order given and each rebuild starts from it.
// _playlists must already point to a list, as the copy is written through it.
void PlaylistListScreen::createScreen()
{
    makeTop(_nameString, false);
    connectCatalogueTabs();
    *_playlists = _records;
    sortAndShow("alphabetical", &byName);
}

} // namespace brimble
