#pragma once

// Stand-in of a music video found by the video search: its service id.

#include <string>

namespace brimble {

struct VideoData {
    std::string actualId;
};

} // namespace brimble
