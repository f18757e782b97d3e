/*
 * Stores one count and writes it as plain decimal into every listed field when the count changes
 * or a field is added. Setting the same count again returns early and leaves the fields as they
 * are.
 */
#include "ui/popups/header/GenreCountUIManager.h"

#include "runtime/display/TextField.h"

#include <algorithm>
#include <string>

namespace brimble {

void GenreCountUIManager::setGenreCount(int value)
{
    if (value == _genreCount)
        return;
    _genreCount = value;
    updateInstances();
}

void GenreCountUIManager::addInstance(const std::shared_ptr<rt::TextField>& textfield)
{
    if (!textfield)
        return;
    if (!_instances)
        _instances.emplace();
    _instances->push_back(textfield);
    updateInstances();
}

void GenreCountUIManager::removeInstance(const std::shared_ptr<rt::TextField>& textfield)
{
    // Without a list there is nothing to remove, and none is created for it.
    if (!_instances)
        return;
    auto it = std::find(_instances->begin(), _instances->end(), textfield);
    // Only the first match goes, so a field added twice keeps being updated.
    if (it != _instances->end())
        _instances->erase(it);
}

void GenreCountUIManager::updateInstances()
{
    if (!_instances)
        return;
    for (const auto& field : *_instances)
        field->setText(std::to_string(_genreCount));
}

void GenreCountUIManager::resetForTesting()
{
    _genreCount = 0;
    _instances.reset();
}

} // namespace brimble
