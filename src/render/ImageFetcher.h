#pragma once

#include "runtime/display/Loader.h"

namespace brimble {

// The Loader's fetch over the runtime's URLStream: http and https only, checked against the
// system's certificate authorities and the CA setting, the response size limit of the network
// defaults, progress as the body arrives. A failed transfer or a status of 400 or more ends in
// "Error #2035: URL Not Found. URL: ..." on a later loop turn. A host that falls silent or only
// trickles cannot keep a picture waiting for good: both bounds run on the loop's clock and end
// in "Error #2036: Load Never Completed. URL: ..." with the bound that was passed.
class ImageFetcher {
public:
    ImageFetcher() = delete;

    // Nothing received for this long ends the transfer (the request's idle time-out).
    static constexpr double IDLE_TIMEOUT_MS = 15000;
    // Nor may a transfer take longer than this in all, however steadily its bytes come.
    static constexpr double LOAD_TIMEOUT_MS = 60000;

    static rt::Loader::Fetcher fetcher();
};

} // namespace brimble
