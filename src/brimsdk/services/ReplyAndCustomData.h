#pragma once

#include "async/Future.h"
#include "async/TriggerFuture.h"
#include "brimsdk/core/BrimSignalQueue.h"

#include <memory>

namespace brim {

// A fetch whose reply and custom-data load run side by side: once both succeeded, the model
// signals queued while the reply was processed are released and the future completes with
// value(); the first failure of either fails it. Both futures are kept until then.
template<typename T, typename Request, typename Custom, typename Value>
brimble::FuturePtr<T> afterReplyAndCustomData(
    const std::shared_ptr<Request>& request, const std::shared_ptr<Custom>& custom, Value value)
{
    auto result = brimble::TriggerFuture<T>::create();
    request->join(custom)->onResult(
        [request, custom, value, result](const brimble::Either<brimble::Failure, rt::Value>& r) {
            if (r.isLeft()) {
                result->fail(r.left());
                return;
            }
            BrimSignalQueue::instance().releaseSignalDispatchQueue();
            result->complete(value());
        });
    return result;
}

} // namespace brim
