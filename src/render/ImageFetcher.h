#pragma once

#include "runtime/display/Loader.h"

namespace brimble {

// The Loader's fetch over the runtime's URLStream: http and https only, checked against the
// system's certificate authorities and the CA setting, the response size limit of the network
// defaults, progress as the body arrives. A failed transfer or a status of 400 or more ends in
// "Error #2035: URL Not Found. URL: ..." on a later loop turn.
class ImageFetcher {
public:
    ImageFetcher() = delete;
    static rt::Loader::Fetcher fetcher();
};

} // namespace brimble
