#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rt {
class ExtensionContext;
class StatusEvent;
} // namespace rt

namespace brimble {

// The keychain single sign-on extension: a key/value store in the device keychain, shared by the
// maker's apps of one access group. Writes and removals answer nothing; a read answers through
// its callback once the native half's status arrives (null for no value, or the text "null").
// Only one instance may open the extension; a second construction throws.
class SingleSignOn {
public:
    using Callback = std::function<void(const std::optional<std::string>&)>;

    static constexpr const char* EXTENSION_ID = "com.corvane.SingleSignOn";
    static constexpr const char* SINGLE_INSTANCE_MESSAGE
        = "is a single instance, use .instance to preform operations after .init.";

    explicit SingleSignOn(const std::string& keyAccessGroup);
    ~SingleSignOn();
    SingleSignOn(const SingleSignOn&) = delete;
    SingleSignOn& operator=(const SingleSignOn&) = delete;

    // Whether the runtime runs on iOS or Android.
    static bool supported();

    // A null value removes the key's item.
    void setValueForKey(const std::string& key, const std::optional<std::string>& value);
    void getValueForKey(const std::string& key, Callback callback);
    void removeValueForKey(const std::string& key);

    bool logEnabled {true};

    // Lets the next construction open the extension again.
    static void resetForTesting();

private:
    void _onStatus(rt::StatusEvent& event);
    void _log(const std::string& message) const;

    std::shared_ptr<rt::ExtensionContext> _context;

    static inline SingleSignOn* _instance {nullptr};
};

} // namespace brimble
