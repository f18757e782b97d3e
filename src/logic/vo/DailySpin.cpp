/*
 * Builds the daily bonus board from the server's object and keeps track of its winning tile.
 * Reading ends with a shuffle, so tile positions differ from the server's order and a tile is
 * found by its content or mark, not its index.
 */
#include "logic/vo/DailySpin.h"

#include "logic/vo/DailySpinItem.h"
#include "runtime/values/Random.h"

#include <cmath>
#include <utility>

namespace brimble {

std::shared_ptr<DailySpin> DailySpin::getFromObject(const rt::Value& object)
{
    auto spin = std::make_shared<DailySpin>();
    if (object.isObject()) {
        if (object.hasOwn("date"))
            spin->date = object.get("date").toNumber();
        if (object.hasOwn("animationDuration"))
            spin->animationDuration = object.get("animationDuration").toNumber();
        rt::Value items = object.get("items");
        if (items.isArray()) {
            for (const auto& item : items.asArray()->items)
                spin->items.push_back(DailySpinItem::getFromObject(item));
        }
    }
    spin->randomizeTiles();
    return spin;
}

std::shared_ptr<DailySpinItem> DailySpin::winner() const
{
    for (const auto& item : items) {
        if (item->winner)
            return item;
    }
    return nullptr;
}

void DailySpin::updateWinner(const DailySpinItem& newWinner)
{
    // The old win is cleared before the search, since winner() returns the first marked tile and
    // could otherwise still find the old one.
    if (auto current = winner()) {
        current->hasBeenGiven = true;
        current->winner = false;
    }
    for (const auto& item : items) {
        if (item->frameName == newWinner.frameName && item->name() == newWinner.name()
            && item->picUrl == newWinner.picUrl && item->label == newWinner.label) {
            item->winner = true;
            return;
        }
    }
}

void DailySpin::randomizeTiles()
{
    // Each tile swaps with one strictly before it: with three tiles, index 2 swaps with 0 or 1,
    // then 1 with 0, and 0 with itself.
    for (std::size_t i = items.size(); i-- > 0;) {
        auto j = static_cast<std::size_t>(std::floor(rt::random() * static_cast<double>(i)));
        std::swap(items[i], items[j]);
    }
}

} // namespace brimble
