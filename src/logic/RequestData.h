#pragma once

#include "async/Future.h"
#include "async/TriggerFuture.h"
#include "runtime/values/Value.h"

#include <memory>

namespace brimble {

// One request kept under a request id: its future, its age, whether it failed, and a trigger
// that cancels it.
class RequestData {
public:
    // The age after which an entry is dropped.
    static constexpr int CACHED_DATAS_TIMEOUT = 900000;

    explicit RequestData(FuturePtr<rt::Value> future);

    const FuturePtr<rt::Value>& future() const { return _future; }
    bool isFailed() const { return *_isFailed; }
    void setErrorFlag() { *_isFailed = true; }
    bool isExpired() const;
    // An unsettled future fails with "call canceled".
    void cancelCall();

private:
    FuturePtr<rt::Value> _future;
    int _createdAt {0};
    // Shared with the future's error callback, which may outlive this entry.
    std::shared_ptr<bool> _isFailed {std::make_shared<bool>(false)};
    std::shared_ptr<TriggerFuture<rt::Value>> _cancelTriggerFuture;
};

} // namespace brimble
