/*
 * Ties a request's future to a cancel trigger and an error flag, and measures the entry's age from
 * the moment it is constructed.
 */
#include "logic/RequestData.h"

#include "runtime/loop/Loop.h"

namespace brimble {

RequestData::RequestData(FuturePtr<rt::Value> future)
    : _future(std::move(future))
    , _createdAt(rt::getTimer())
    , _cancelTriggerFuture(TriggerFuture<rt::Value>::create())
{
    _future->unless(_cancelTriggerFuture);
    std::weak_ptr<bool> failed = _isFailed;
    _future->onError([failed] {
        if (auto flag = failed.lock())
            *flag = true;
    });
}

bool RequestData::isExpired() const
{
    // At exactly 900000 the entry is still kept; at 900001 it has expired.
    return rt::getTimer() - _createdAt > CACHED_DATAS_TIMEOUT;
}

void RequestData::cancelCall()
{
    _cancelTriggerFuture->complete(rt::Value("call canceled"));
}

} // namespace brimble
