/*
 * Keeps a stack of screens, worked from the back of _entries. Screens go in through add or keep
 * and come out through takeBack, which hands them over unreleased, while clear and clearUntil pass
 * what they drop to release.
 */
#include "ui/popups/ScreenManagerHistory.h"

#include "async/IDestroyable.h"
#include "core/log/Logger.h"
#include "logic/UnstackableScreenData.h"
#include "runtime/reflect/Reflection.h"
#include "ui/generic/Screen.h"
#include "ui/screens/UnstackableScreen.h"

namespace brimble {

void ScreenManagerHistory::release(const std::shared_ptr<rt::Sprite>& screen)
{
    // The two casts are independent, so a sprite may get both steps, one or neither, and a null
    // screen gets neither. Listeners go before destroy runs.
    if (auto own = std::dynamic_pointer_cast<Screen>(screen))
        own->subscriptions().release();
    if (auto destroyable = std::dynamic_pointer_cast<IDestroyable>(screen))
        destroyable->destroy();
}

void ScreenManagerHistory::add(const std::shared_ptr<rt::Sprite>& screen)
{
    // Set before the null check: adding null stores nothing, yet entries() then gives an empty
    // list instead of null.
    _started = true;
    if (screen)
        _entries.push_back(screen);
}

bool ScreenManagerHistory::keep(const std::shared_ptr<rt::Sprite>& screen)
{
    if (auto* unstackable = dynamic_cast<UnstackableScreen*>(screen.get())) {
        add(UnstackableScreenData::create(unstackable->getClass(), unstackable->getData()));
        return true;
    }
    add(screen);
    return false;
}

std::shared_ptr<rt::Sprite> ScreenManagerHistory::takeBack()
{
    if (_entries.empty())
        return nullptr;
    std::shared_ptr<rt::Sprite> entry = _entries.back();
    if (auto record = std::dynamic_pointer_cast<UnstackableScreenData>(entry)) {
        auto instance = std::dynamic_pointer_cast<rt::Sprite>(record->getClass().create());
        auto* unstackable = dynamic_cast<UnstackableScreen*>(instance.get());
        if (!unstackable) {
            Logger::error("showPreviousScreen: " + std::string(record->getClass().name()) + " is not available yet");
            return nullptr;
        }
        // The pop waits until the new screen exists. The local record still holds the entry, so
        // its data can be read afterwards.
        _entries.pop_back();
        unstackable->renderWithData(record->getData());
        return instance;
    }
    _entries.pop_back();
    return entry;
}

void ScreenManagerHistory::clear()
{
    // Dropped screens go as replaced ones do: their recorded listeners would keep them alive.
    while (!_entries.empty()) {
        // Taken off the list before its release, so whatever destroy sets off finds a history
        // without it.
        auto entry = _entries.back();
        _entries.pop_back();
        release(entry);
    }
}

void ScreenManagerHistory::clearUntil(const rt::ClassInfo& screenType)
{
    while (!_entries.empty()) {
        auto top = _entries.back();
        // A record does not end the search, even one made from a screen of the wanted class. With
        // bottom, derived, record and top, clearing until derived's base drops top and the record
        // and stops at derived.
        if (!std::dynamic_pointer_cast<UnstackableScreenData>(top) && top->classInfo().isSubclassOf(screenType))
            return;
        _entries.pop_back();
        release(top);
    }
}

} // namespace brimble
