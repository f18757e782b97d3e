#include "ui/screens/shop/PlaylistListScreen.h"

#include "core/log/Logger.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "logic/controller/MusicShopController.h"
#include "logic/vo/Playlist.h"

namespace brimble {

std::shared_ptr<PlaylistListScreen> PlaylistListScreen::create(const rt::Value& data, const std::string& name)
{
    std::shared_ptr<PlaylistListScreen> screen(new PlaylistListScreen());
    screen->_nameString = name;
    MusicShopController* catalogue = MusicShopController::instance();
    if (data.isArray() && catalogue) {
        for (const auto& record : data.asArray()->items) {
            // A record without a playlist id names no playlist: the list holds no empty entry.
            if (auto playlist = catalogue->processPlaylistData(record))
                screen->_records.push_back(playlist);
            else
                Logger::warn("PlaylistListScreen", "a playlist record without an id: skipped");
        }
    }
    screen->attach();
    return screen;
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
        = [](const rt::Value& data, const std::string& name) { return create(data, name); };
}

void PlaylistListScreen::createScreen()
{
    makeTop(_nameString, false);
    connectCatalogueTabs();
    *_playlists = _records;
    sortAndShow("alphabetical", &byName);
}

} // namespace brimble
