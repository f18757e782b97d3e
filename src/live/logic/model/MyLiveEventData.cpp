/*
 * Keeps the local player's level, progress and badges in one store record. The badges sit in an
 * untyped rt::Array, so each read casts its items back.
 */
#include "live/logic/model/MyLiveEventData.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/Store.h"

namespace brimble {

RT_REFLECT(MyLiveEventData, "com.corvane.games.brimble.live.logic.model::MyLiveEventData", brim::BrimModel)
{
    RT_FIELD(_level).internal();
    RT_FIELD(_nextLevelXP).internal();
    RT_FIELD(_currentProgress).internal();
    RT_FIELD(_nextLevelReward).internal();
    RT_FIELD(_badges).internal().type(rt::vectorTypeName("com.corvane.games.brimble.live.logic.model::LiveEventBadge"));
}

MyLiveEventData::MyLiveEventData(std::string identity)
    : BrimModel(std::move(identity))
{
}

std::shared_ptr<MyLiveEventData> MyLiveEventData::fromStore()
{
    auto& store = brim::Brim::store();
    if (auto found = store.getModel<MyLiveEventData>(ID))
        return found;
    auto record = std::make_shared<MyLiveEventData>();
    // Registering the blank record lets the next call find this same object; until data arrives,
    // its level and progress read -1.
    store.updateModel(record, false, false);
    return record;
}

std::vector<std::shared_ptr<LiveEventBadge>> MyLiveEventData::badges() const
{
    std::vector<std::shared_ptr<LiveEventBadge>> out;
    if (_badges) {
        for (const auto& item : _badges->items) {
            // Items that are not badges are dropped, so this list can be shorter than the stored
            // one.
            if (auto badge = item.as<LiveEventBadge>())
                out.push_back(badge);
        }
    }
    return out;
}

std::shared_ptr<LiveEventBadge> MyLiveEventData::latestBadge() const
{
    if (!_badges || _badges->items.empty())
        return nullptr;
    // Relies on the stored order being newest first; nothing is sorted here. A first item of
    // another type gives null, without trying the next.
    return _badges->items.front().as<LiveEventBadge>();
}

} // namespace brimble
