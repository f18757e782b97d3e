#include "app/game/DiskFullNotice.h"

#include "app/game/Game.h"
#include "brimsdk/datastore/StorageManager.h"
#include "core/translations/TranslationManager.h"

#include <string>

namespace brimble {

DiskFullNotice::DiskFullNotice(Game& game)
    : _game(game)
{
}

void DiskFullNotice::listen()
{
    // What is not stored is lost at the next start (the player's record, the platform's models):
    // the player hears of it once a run, with the words of the storage's own log line.
    _subscriptions.connect(brim::StorageManager::diskFull(), [this](const std::string& key) {
        if (_shown)
            return;
        _shown = true;
        _game.showErrorPopup(TranslationManager::getText("UPDATE_ERROR_POPUP_TITLE"),
            "Not enough space to store local file for key \"" + key + "\"");
    });
}

} // namespace brimble
