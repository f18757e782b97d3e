/*
 * Keeps one cash amount and a list of fields, each stored with the y it had when registered. A
 * changed amount or a new field leads to updateInstances, which formats the number once and places
 * it in every entry, starting from that stored y.
 */
#include "ui/popups/header/CashAmountUIManager.h"

#include "runtime/display/TextField.h"
#include "runtime/testing/ResetList.h"
#include "ui/popups/header/HeaderTextFields.h"

namespace brimble {

const rt::testing::ResetOnce resetRegistration {"brimble::CashAmountUIManager", &CashAmountUIManager::resetForTesting};

void CashAmountUIManager::setCashAmount(int value)
{
    if (value == _cashAmount)
        return;
    _cashAmount = value;
    updateInstances();
}

int CashAmountUIManager::getCount()
{
    return _instances ? static_cast<int>(_instances->size()) : 0;
}

void CashAmountUIManager::addInstance(const std::shared_ptr<rt::TextField>& textfield)
{
    if (!textfield)
        return;
    if (!_instances)
        _instances.emplace();
    // The y is read before updateInstances can move the field for this entry.
    _instances->push_back({textfield, textfield->y()});
    updateInstances();
}

void CashAmountUIManager::removeInstance(const std::shared_ptr<rt::TextField>& textfield)
{
    if (!_instances)
        _instances.emplace();
    // Runs from the back because erase shifts later entries down, which leaves the indexes still
    // to visit valid. The test comes before the decrement, so an empty list skips the loop.
    for (auto i = _instances->size(); i-- > 0;)
        if ((*_instances)[i].field == textfield)
            _instances->erase(_instances->begin() + static_cast<std::ptrdiff_t>(i));
}

void CashAmountUIManager::updateInstances()
{
    if (!_instances)
        return;
    std::string text = HeaderTextFields::formatted(_cashAmount);
    for (const Entry& entry : *_instances)
        HeaderTextFields::showCentred(entry.field, text, entry.y);
}

void CashAmountUIManager::resetForTesting()
{
    _cashAmount = 0;
    _instances.reset();
}

} // namespace brimble
