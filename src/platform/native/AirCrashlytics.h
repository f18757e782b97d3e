#pragma once

#include "runtime/values/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class ExtensionContext;
}

namespace brimble {

// The crash reporter's extension, all static: the context is made on first use and every
// operation goes through call(). Off iOS and Android it does nothing and its getters give null.
class AirCrashlytics {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.AirCrashlytics";
    static constexpr const char* CONTEXT_MISSING
        = "Extension context is null. Please check if extension.xml is setup correctly.";

    static bool isSupported();
    static void start();
    static std::optional<std::string> apiKey();
    static std::optional<std::string> version();
    static void setDebugMode(bool value);
    // Null and empty text are not sent.
    static void setUserIdentifier(const std::optional<std::string>& value);
    static void setBool(const std::string& key, bool value);
    static void setInt(const std::string& key, int value);
    static void setFloat(const std::string& key, double value);
    static void setString(const std::string& key, const std::string& value);
    // The named native function and its arguments; null when not supported. Throws rt::Error
    // (CONTEXT_MISSING, id 0) when the native half gave no context.
    static rt::Value call(const std::string& name, std::vector<rt::Value> rest = {});
    static void log(const std::string& message);

    // Tests: the context is made again on next use.
    static void resetForTesting();

private:
    static std::shared_ptr<rt::ExtensionContext>& context();
};

} // namespace brimble
