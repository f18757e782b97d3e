#pragma once

#include <cstddef>
#include <cstdint>

namespace rt {

class DisplayObject;
class MovieClip;

// The registry behind the frame tick: every live display object (for the enterFrame and exitFrame
// broadcasts, on stage or not) and every live timeline, in creation order. It hooks itself into the
// current loop's frame phases on first use, and again whenever another loop is installed:
//   EnterFrame phase: playing timelines advance one frame (building that frame's children), then
//                     "enterFrame" reaches every listening display object;
//   FrameScripts phase: the frame-script pass runs each timeline's script that entered a frame and
//                     has not run yet (the frame 1 script of a clip built by code included);
//   ExitFrame phase: "exitFrame" reaches every listening display object.
class DisplayList {
public:
    static std::uint64_t add(DisplayObject* object);
    static void remove(DisplayObject* object);
    static void addClip(MovieClip* clip);
    static void removeClip(MovieClip* clip);

    // The frame phases, also callable directly (benchmarks, tests of the pass itself).
    static void enterFramePhase();
    static void frameScriptPhase();
    static void exitFramePhase();

    static std::size_t liveObjects();
    static std::size_t liveClips();

private:
    static void ensureInstalled();
};

} // namespace rt
