#pragma once

namespace brimble::native {

// The single sign-on extension's native half: generic-password items of the device keychain
// (Keychain), one per key, within the access group the game side sets first. A read answers with
// the status "RETURNED_VALUE", whose level is the value or the four letters "null". Values never
// reach the device log.
class SingleSignOn {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.SingleSignOn";
    static void registerHalf();
};

} // namespace brimble::native
