#pragma once

// While one of these lives, pictures come from the local servers and are decoded as the program
// does it: the servers' certificate authority is trusted, the loader fetches and decodes for real,
// and the artwork cache starts and ends empty.

#include "render/ImageDecoder.h"
#include "render/ImageFetcher.h"
#include "runtime/display/Loader.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"
#include "ui/PictureManager.h"

namespace brimble::testing {

class ServedPictures {
public:
    explicit ServedPictures(DevServer& server)
    {
        rt::URLRequestDefaults::setCAFile(server.caFile());
        rt::Loader::setDecoder(ImageDecoder::loaderDecoder());
        rt::Loader::setFetcher(ImageFetcher::fetcher());
        PictureManager::resetArtwork();
    }
    ~ServedPictures()
    {
        PictureManager::resetArtwork();
        rt::Loader::setFetcher(nullptr);
        rt::Loader::setDecoder(nullptr);
        rt::URLRequestDefaults::setCAFile({});
    }
    ServedPictures(const ServedPictures&) = delete;
    ServedPictures& operator=(const ServedPictures&) = delete;
};

} // namespace brimble::testing
