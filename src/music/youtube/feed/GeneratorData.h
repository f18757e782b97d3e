/*
 * Reads the program name, address and version that a feed states about its producer. A missing
 * member comes back as no value, so callers must check before dereferencing; an empty string stays
 * distinct from a missing one.
 */
#pragma once

#include "music/youtube/feed/AbstractData.h"

namespace brimble {

class GeneratorData {
public:
    explicit GeneratorData(rt::Value data)
        : _data(std::move(data))
    {
    }

    std::optional<std::string> text() const { return AbstractData::plainText(_data, "$t"); }
    std::optional<std::string> uri() const { return AbstractData::plainText(_data, "uri"); }
    std::optional<std::string> version() const { return AbstractData::plainText(_data, "version"); }

private:
    rt::Value _data;
};

} // namespace brimble
