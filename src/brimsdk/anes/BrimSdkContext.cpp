/*
 * Keeps one process-wide registry pointer and environment text behind static accessors: the
 * setters fill the shared record, the getters read it on each call, and a reset replaces it with
 * an empty one.
 */
#include "brimsdk/anes/BrimSdkContext.h"

#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"

namespace brim {

namespace {

struct Context {
    BrimANEManager* anes {nullptr};
    std::optional<std::string> environment;
};

Context& context()
{
    static Context c;
    // Runs once, on the first access, so the reset is registered before a caller can store
    // anything.
    static const rt::testing::ResetOnce resetRegistration {"brim::BrimSdkContext", &BrimSdkContext::resetForTesting};
    return c;
}

} // namespace

BrimANEManager& BrimSdkContext::anes()
{
    if (!context().anes)
        throw rt::Error("call .config before using any services.");
    return *context().anes;
}

BrimANEManager* BrimSdkContext::anesOrNull()
{
    return context().anes;
}

const std::optional<std::string>& BrimSdkContext::environment()
{
    return context().environment;
}

void BrimSdkContext::setANEManager(BrimANEManager* manager)
{
    // Stored without ownership: the manager must outlive its use here.
    context().anes = manager;
}

void BrimSdkContext::setEnvironment(std::optional<std::string> environment)
{
    context().environment = std::move(environment);
}

void BrimSdkContext::resetForTesting()
{
    context() = Context {};
}

} // namespace brim
