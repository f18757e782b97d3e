/*
 * Resolves the interface language anew on each call: the stored text first, a choice held in
 * memory when the game has no storage service, and otherwise the device's language. A change is
 * written before it is announced through one process-wide signal, so listeners run once the new
 * value is in place.
 */
#include "core/translations/LanguageSetting.h"

#include "brimsdk/anes/IStorageManager.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "runtime/loop/Capabilities.h"

#include <exception>
#include <stdexcept>

namespace brimble {

std::string LanguageSetting::language()
{
    IGame* game = IGame::instance();
    brim::IStorageManager* storage = game ? game->storageManager().get() : nullptr;
    if (!storage)
        return s_unstoredLanguage ? *s_unstoredLanguage : rt::Capabilities::language();
    try {
        if (storage->exists(STORAGE_KEY)) {
            std::optional<std::string> stored = storage->loadText(STORAGE_KEY);
            if (stored && !stored->empty())
                return *stored;
            // Thrown to reach the handler below, so an entry that exists but is empty or
            // unreadable is logged and answered with the device's language.
            throw std::runtime_error("the stored language is not a language code");
        }
    } catch (const std::exception& error) {
        Logger::error(std::string("Couldn't load language setting: ") + error.what());
    }
    return rt::Capabilities::language();
}

void LanguageSetting::setLanguage(const std::string& language)
{
    IGame* game = IGame::instance();
    brim::IStorageManager* storage = game ? game->storageManager().get() : nullptr;
    if (storage) {
        try {
            storage->storeText(STORAGE_KEY, language);
        } catch (const std::exception& error) {
            Logger::error(std::string("Couldn't save language setting: ") + error.what());
            return;
        }
    } else {
        // Read back only while there is no storage; language() ignores it once a storage service
        // exists.
        s_unstoredLanguage = language;
    }
    updated().dispatch(language);
}

Signal<std::string>& LanguageSetting::updated()
{
    // Never destroyed: localized models the store keeps until the program ends leave this signal
    // while the static objects are torn down, which may be after a static signal would have gone.
    static auto* signal = new Signal<std::string>();
    return *signal;
}

void LanguageSetting::resetForTesting()
{
    s_unstoredLanguage.reset();
    // The listener of TranslationManager::init goes too, so init must run again to follow the
    // setting.
    updated().removeAll();
}

} // namespace brimble
