#pragma once

// Stand-in of a question's song, kept to the operations the start-up calls.

#include "runtime/values/Value.h"

#include <string>

namespace brimble {

class Song {
public:
    // A song from a server object; its member "songUrl" holds the sample address.
    explicit Song(rt::Value data = rt::Value::null())
        : _data(std::move(data))
    {
    }

    std::string songUrl() const
    {
        rt::Value url = _data.get("songUrl");
        return url.isNullish() ? std::string() : url.toString();
    }
    const rt::Value& data() const { return _data; }

private:
    rt::Value _data;
};

} // namespace brimble
