/*
 * Shows one shared count on all registered badge clips. Storing a different count or adding a clip
 * redraws the whole list, while removing a clip leaves it as it last looked. The list is absent
 * until the first clip is added and becomes absent again only on reset.
 */
#include "ui/popups/header/NotTriedPlaylistUIManager.h"

#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/testing/ResetList.h"

#include <algorithm>
#include <string>

namespace brimble {

const rt::testing::ResetOnce resetRegistration {
    "brimble::NotTriedPlaylistUIManager", &NotTriedPlaylistUIManager::resetForTesting};

void NotTriedPlaylistUIManager::setNotTriedCount(int value)
{
    if (value == _notTriedCount)
        return;
    _notTriedCount = value;
    updateInstances();
}

void NotTriedPlaylistUIManager::addInstance(const std::shared_ptr<rt::MovieClip>& clip)
{
    if (!clip)
        return;
    if (!_instances)
        _instances.emplace();
    _instances->push_back(clip);
    updateInstances();
}

void NotTriedPlaylistUIManager::removeInstance(const std::shared_ptr<rt::MovieClip>& clip)
{
    if (!_instances)
        return;
    // A clip added twice is held twice, and one call takes out only the first entry.
    auto it = std::find(_instances->begin(), _instances->end(), clip);
    if (it != _instances->end())
        _instances->erase(it);
}

void NotTriedPlaylistUIManager::updateInstances()
{
    if (!_instances)
        return;
    for (const auto& clip : *_instances) {
        // Only 0 hides the badge; its old number stays in the field.
        if (_notTriedCount == 0) {
            clip->setVisible(false);
            continue;
        }
        clip->setVisible(true);
        // Without a text field of this name the clip still becomes visible; only the text is
        // skipped.
        if (auto field = std::dynamic_pointer_cast<rt::TextField>(clip->getChildByName("textfield")))
            field->setText(std::to_string(_notTriedCount));
    }
}

void NotTriedPlaylistUIManager::resetForTesting()
{
    _notTriedCount = 0;
    _instances.reset();
}

} // namespace brimble
