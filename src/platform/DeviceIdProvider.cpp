/*
 * Collects three device identifiers from callbacks that may come in any order, and completes one
 * future when the last has arrived or gives up at the timeout. Answers are stored as they come, so
 * the getters can show partial results.
 */
#include "platform/DeviceIdProvider.h"

#include "async/FutureTimer.h"
#include "async/TriggerFuture.h"
#include "brimsdk/constants/BrimSdkConstants.h"
#include "platform/native/AirDeviceId.h"

namespace brimble {

namespace {

rt::Value text(const std::optional<std::string>& value)
{
    return value ? rt::Value(*value) : rt::Value::null();
}

} // namespace

FuturePtr<rt::Value> DeviceIdProvider::init()
{
    auto result = TriggerFuture<rt::Value>::create();
    auto ids = _ids;
    // Counts down 3, 2, 1, 0 whether an answer holds an id or not, so a missing id still lets init
    // succeed.
    auto missing = std::make_shared<int>(3);
    auto store = [ids, result, missing](std::optional<std::string> Ids::*field) {
        return [ids, result, missing, field](const std::optional<std::string>& answer) {
            (*ids).*field = answer;
            if (--*missing != 0)
                return;
            result->complete(
                rt::Value::object({{"id", text(ids->id)}, {"idfv", text(ids->idfv)}, {"idfa", text(ids->idfa)}}));
        };
    };
    AirDeviceId& extension = AirDeviceId::getInstance();
    extension.getID(std::string(brim::BrimSdkConstants::DEVICE_ID_SALT), store(&Ids::id));
    extension.getIDFV(store(&Ids::idfv));
    extension.getIDFA(store(&Ids::idfa));
    return result->unless(FutureTimer::delay(INIT_TIMEOUT_MS));
}

} // namespace brimble
