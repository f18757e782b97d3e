/*
 * Keeps one process-wide container function and forwards named calls to it; an empty function
 * stands for no container.
 */
#include "runtime/extension/ExternalInterface.h"

#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"

#include <utility>

namespace rt {

namespace {

// Both statics are made on first use, the container before the reset registration that refers to
// it.
ExternalInterface::Container& container()
{
    static ExternalInterface::Container current;
    static const rt::testing::ResetOnce resetRegistration {
        "rt::ExternalInterface", &ExternalInterface::resetForTesting};
    return current;
}

} // namespace

bool ExternalInterface::available()
{
    return static_cast<bool>(container());
}

Value ExternalInterface::call(const std::string& functionName, const std::vector<Value>& arguments)
{
    // Without this test an empty std::function would throw std::bad_function_call instead of the
    // runtime's Error.
    if (!container())
        throw Error("Error #2067: The external interface is not available in this container.", 2067);
    return container()(functionName, arguments);
}

void ExternalInterface::setContainer(Container replacement)
{
    container() = std::move(replacement);
}

} // namespace rt
