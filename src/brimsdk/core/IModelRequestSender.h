#pragma once

#include "async/Future.h"
#include "runtime/values/Value.h"

#include <string_view>

namespace brim {

// Sends one platform call and answers with the parsed reply object; a failed call fails the
// future with the request's error. The store's custom models go through it, so that the request
// classes can sit above the store.
class IModelRequestSender {
public:
    virtual ~IModelRequestSender() = default;
    virtual brimble::FuturePtr<rt::Value> call(
        std::string_view path, const rt::Value& params, std::string_view method, int timeout)
        = 0;
};

} // namespace brim
