#pragma once

namespace rt {
class MovieClip;
}

namespace brimble {

class MovieClipUtil {
public:
    MovieClipUtil() = delete;

    // Stops the clip and every clip nested in it through clips; clips inside other kinds of
    // containers are left playing. Does nothing for null.
    static void stopRecursively(rt::MovieClip* mc);
};

} // namespace brimble
