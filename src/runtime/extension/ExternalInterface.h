#pragma once

#include "runtime/values/Value.h"

#include <functional>
#include <string>
#include <vector>

namespace rt {

// The bridge to the script functions of a hosting container (a web page or a device shell that
// embeds the game). The desktop program runs in none: `available` is false and `call` throws.
// A test may plug in a container of its own.
class ExternalInterface {
public:
    using Container = std::function<Value(const std::string& functionName, const std::vector<Value>& arguments)>;

    static bool available();
    // Calls the container's function by name and gives back what it returns; throws rt::Error
    // (id 2067) without a container, and passes on whatever the container throws.
    static Value call(const std::string& functionName, const std::vector<Value>& arguments = {});

    // Installs a container; null removes it.
    static void setContainer(Container container);
    static void resetForTesting() { setContainer(nullptr); }
};

} // namespace rt
