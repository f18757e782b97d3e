#pragma once

namespace brimble::native {

// The music-store extension's native half. On an Apple device it has no function (an empty
// table); on an Android device the store's app is never installed here, so "hasAmazonMP3App" is
// false and the extension class opens the web store.
class AirAmazonMP3 {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.AirAmazonMP3";
    static void registerHalf();
};

} // namespace brimble::native
