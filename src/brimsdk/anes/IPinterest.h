/*
 * Abstract interface for pinning a picture by its URL, with a query for support.
 */
#pragma once

#include <string>

namespace brim {

class IPinterest {
public:
    virtual ~IPinterest() = default;

    virtual void pinImage(const std::string& imageUrl, const std::string& sourceUrl, const std::string& description)
        = 0;
    virtual bool isSupported() = 0;
};

} // namespace brim
