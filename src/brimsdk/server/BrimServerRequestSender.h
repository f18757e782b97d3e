#pragma once

#include "brimsdk/core/IModelRequestSender.h"

namespace brim {

// The store's custom-model calls ("/models/get", "/models/set") as platform requests to this
// game's own host (Store::setRequestSender(std::make_shared<BrimServerRequestSender>())).
class BrimServerRequestSender : public IModelRequestSender {
public:
    brimble::FuturePtr<rt::Value> call(
        std::string_view path, const rt::Value& params, std::string_view method, int timeout) override;
};

} // namespace brim
