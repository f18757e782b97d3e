/*
 * Forwards a model call to BrimServerRequest with a null app, which selects this game's record; an
 * empty method becomes "POST".
 */
#include "brimsdk/server/BrimServerRequestSender.h"

#include "brimsdk/server/BrimServerRequest.h"

namespace brim {

brimble::FuturePtr<rt::Value> BrimServerRequestSender::call(
    std::string_view path, const rt::Value& params, std::string_view method, int timeout)
{
    return BrimServerRequest::call(
        std::string(path), params, rt::Value::null(), std::string(method.empty() ? "POST" : method), timeout);
}

} // namespace brim
