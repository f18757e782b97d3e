/*
 * Keeps a list of frozen fields per reason. A freeze appends the fields on display to its reason's
 * list, and an unfreeze takes that list out and thaws the fields that no remaining list names.
 */
#include "ui/popups/ScreenManagerFrozenTexts.h"

#include "ui/MovingNativeText.h"
#include "ui/NativeText.h"

#include <algorithm>

namespace brimble {

void ScreenManagerFrozenTexts::freeze(std::string_view reason)
{
    auto entry = std::find_if(_frozen.begin(), _frozen.end(), [&](const auto& e) { return e.first == reason; });
    if (entry == _frozen.end()) {
        _frozen.emplace_back(std::string(reason), std::vector<std::shared_ptr<NativeText>> {});
        entry = std::prev(_frozen.end());
    }
    std::vector<std::shared_ptr<NativeText>> fields = NativeText::retrieveByScreen();
    for (auto& field : MovingNativeText::retrieveByScreen())
        fields.push_back(field);
    for (auto& field : fields) {
        field->freeze(true);
        // A reason frozen twice lists a field twice, yet one unfreeze releases both, as the list
        // goes as a whole.
        entry->second.push_back(field);
    }
}

void ScreenManagerFrozenTexts::unfreeze(std::string_view reason)
{
    auto entry = std::find_if(_frozen.begin(), _frozen.end(), [&](const auto& e) { return e.first == reason; });
    if (entry == _frozen.end())
        return;
    std::vector<std::shared_ptr<NativeText>> taken = std::move(entry->second);
    // Erased before the check below: held would otherwise find the fields under the very reason
    // being released, and nothing would thaw.
    _frozen.erase(entry);
    auto held = [&](const std::shared_ptr<NativeText>& field) {
        for (const auto& e : _frozen)
            if (std::find(e.second.begin(), e.second.end(), field) != e.second.end())
                return true;
        return false;
    };
    for (const auto& field : taken)
        if (!held(field))
            field->unfreeze();
}

} // namespace brimble
