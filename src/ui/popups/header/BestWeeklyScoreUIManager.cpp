/*
 * Holds one score and the list of text fields that show it. A changed score or a newly added field
 * leads to updateInstances, which writes the number into every listed field. The list is an
 * optional created on first use, so the methods that read it check or create it first.
 */
#include "ui/popups/header/BestWeeklyScoreUIManager.h"

#include "runtime/display/TextField.h"

#include <algorithm>
#include <string>

namespace brimble {

void BestWeeklyScoreUIManager::setBestWeeklyScore(int value)
{
    if (value == _bestWeeklyScore)
        return;
    _bestWeeklyScore = value;
    updateInstances();
}

void BestWeeklyScoreUIManager::addInstance(const std::shared_ptr<rt::TextField>& textfield)
{
    if (!textfield)
        return;
    if (!_instances)
        _instances.emplace();
    _instances->push_back(textfield);
    updateInstances();
}

void BestWeeklyScoreUIManager::removeInstance(const std::shared_ptr<rt::TextField>& textfield)
{
    if (!_instances)
        _instances.emplace();
    auto it = std::find(_instances->begin(), _instances->end(), textfield);
    // Erases the first match only, so a field added twice stays listed once.
    if (it != _instances->end())
        _instances->erase(it);
}

void BestWeeklyScoreUIManager::updateInstances()
{
    if (!_instances)
        return;
    for (const auto& field : *_instances)
        field->setText(std::to_string(_bestWeeklyScore));
}

void BestWeeklyScoreUIManager::resetForTesting()
{
    _bestWeeklyScore = 0;
    _instances.reset();
}

} // namespace brimble
