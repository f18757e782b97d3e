/*
 * Sends one amount to two kinds of listeners: callbacks get it as a number, text fields as
 * formatted text. A changed amount or a new listener of either kind refreshes both lists,
 * callbacks first. Removal refreshes nothing.
 */
#include "ui/popups/header/PowerUpUIManager.h"

#include "runtime/display/TextField.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Value.h"
#include "ui/popups/header/HeaderTextFields.h"

#include <algorithm>

namespace brimble {

// Const at namespace scope means internal linkage, so the sibling managers can define the same
// name without a link clash.
const rt::testing::ResetOnce resetRegistration {"brimble::PowerUpUIManager", &PowerUpUIManager::resetForTesting};

void PowerUpUIManager::setPowerupAmount(int value)
{
    if (value == _powerupAmount)
        return;
    _powerupAmount = value;
    updateInstances();
}

int PowerUpUIManager::getCount()
{
    return static_cast<int>(_setCountInstances.size() + _textfieldInstances.size());
}

void PowerUpUIManager::addSetCountInstance(const SetCountPtr& setCount)
{
    // The function inside the handle is checked too, because calling an empty std::function
    // throws.
    if (!setCount || !*setCount)
        return;
    _setCountInstances.push_back(setCount);
    updateInstances();
}

void PowerUpUIManager::removeSetCountInstance(const SetCountPtr& setCount)
{
    auto it = std::find(_setCountInstances.begin(), _setCountInstances.end(), setCount);
    if (it != _setCountInstances.end())
        _setCountInstances.erase(it);
}

void PowerUpUIManager::addTextfieldInstance(const std::shared_ptr<rt::TextField>& textfield)
{
    if (!textfield)
        return;
    // The y at registration is kept and passed to every redraw, so positions left by earlier
    // redraws do not add up.
    _textfieldInstances.push_back({textfield, textfield->y()});
    updateInstances();
}

void PowerUpUIManager::removeTextfieldInstance(const std::shared_ptr<rt::TextField>& textfield)
{
    auto it = std::find_if(_textfieldInstances.begin(), _textfieldInstances.end(),
        [&](const Entry& entry) { return entry.field == textfield; });
    if (it != _textfieldInstances.end())
        _textfieldInstances.erase(it);
}

void PowerUpUIManager::updateInstances()
{
    std::string text = HeaderTextFields::formatted(_powerupAmount);
    // The count is an unsigned integer to the widgets, as the original converted it.
    auto count = rt::Value(_powerupAmount).toUint32();
    // Walks a copy, so a callback may add or remove listeners; one removed meanwhile is still
    // called in this round.
    for (const SetCountPtr& setCount : std::vector<SetCountPtr>(_setCountInstances))
        (*setCount)(count);
    for (const Entry& entry : std::vector<Entry>(_textfieldInstances))
        HeaderTextFields::showCentred(entry.field, text, entry.y);
}

void PowerUpUIManager::resetForTesting()
{
    _powerupAmount = 0;
    _setCountInstances.clear();
    _textfieldInstances.clear();
}

} // namespace brimble
