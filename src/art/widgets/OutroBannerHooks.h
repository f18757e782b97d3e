#pragma once

namespace brimble {

class SymbolLibrary;

// The frame-script hooks of the result outro's banners: the vertical centring of a one-line title
// and the shadow copy that follows the title's font size.
class OutroBannerHooks {
public:
    OutroBannerHooks() = delete;

    static void registerAll(SymbolLibrary& library);
};

} // namespace brimble
