#pragma once

#include "core/seams/IAmazonMP3.h"

#include <string>

namespace brimble {

// The music-store links over the music-store extension, with the store's affiliate tag.
class MobileAmazonMP3 : public IAmazonMP3 {
public:
    // `referrerName` is the store's affiliate tag, added to the store links it opens.
    explicit MobileAmazonMP3(std::string referrerName = {})
        : _referrerName(std::move(referrerName))
    {
    }

    void openSong(const Song& song) override;

    const std::string& referrerName() const { return _referrerName; }

private:
    std::string _referrerName;
};

} // namespace brimble
