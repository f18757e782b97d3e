// Stand-in of the music-store link service, kept to the operations the start-up calls.
#pragma once

#include "platform/IAmazonMP3.h"

#include <string>

namespace brimble {

class MobileAmazonMP3 : public IAmazonMP3 {
public:
    // `referrerName` is the store's affiliate tag, added to the store links it opens.
    explicit MobileAmazonMP3(std::string referrerName)
        : _referrerName(std::move(referrerName))
    {
    }

    const std::string& referrerName() const { return _referrerName; }

private:
    std::string _referrerName;
};

} // namespace brimble
