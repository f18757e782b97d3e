#pragma once

#include "runtime/display/Sprite.h"
#include "runtime/display/Timeline.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

// A timeline clip. Frames run 1..totalFrames. A new clip plays: each frame tick moves a playing clip
// one frame on, wrapping from the last frame to frame 1. A frame script runs whenever the playhead
// enters its frame, by playback or by a goto:
// - on a goto the target frame's script runs synchronously inside the goto call (scripts may goto
//   again); a goto to the frame the clip stands on runs nothing; frame numbers clamp to 1..totalFrames
//   and an unknown label raises rt::ArgumentError;
// - after playback enters a frame, its script runs in the frame-script pass of that tick;
// - a clip built by code runs its frame 1 script at the next frame-script pass after the creating
//   code returns (so listeners added right after construction hear its events), unless code moved
//   the playhead before: the pass only runs a not-yet-run script of the current frame. Such a clip
//   does not advance before that pass.
// Timelines play while alive and playing, on stage or not.
class MovieClip : public Sprite {
public:
    using FrameScript = std::function<void()>;

    static std::shared_ptr<MovieClip> create();
    // A clip with a timeline; frame 1's children are built at once.
    static std::shared_ptr<MovieClip> create(std::shared_ptr<const Timeline> timeline);
    ~MovieClip() override;
    const ClassInfo& classInfo() const override;

    int currentFrame() const { return _currentFrame; }
    int totalFrames() const { return _timeline ? _timeline->totalFrames : 1; }
    int framesLoaded() const { return totalFrames(); }
    bool isPlaying() const { return _playing; }
    std::vector<FrameLabel> currentLabels() const;
    // The label at or before the playhead; nullopt when none.
    std::optional<std::string> currentLabel() const;
    // The label of the current frame itself; nullopt when it has none.
    std::optional<std::string> currentFrameLabel() const;

    void play() { _playing = true; }
    void stop() { _playing = false; }
    void gotoAndPlay(int frame);
    void gotoAndPlay(std::string_view label);
    void gotoAndStop(int frame);
    void gotoAndStop(std::string_view label);
    void nextFrame();
    void prevFrame();
    bool enabled() const { return _enabled; }
    void setEnabled(bool v) { _enabled = v; }

    // Attaches a script at a 0-based frame index (frame index + 1); a null script removes it.
    void addFrameScript(int frameIndex, FrameScript script);
    void addFrameScript(std::initializer_list<std::pair<int, FrameScript>> scripts);

    // The timeline's child that currently stands for a placement name, or null.
    std::shared_ptr<DisplayObject> timelineChild(std::string_view name) const;
    // Installs a timeline and builds the current frame's children (used by symbol libraries before
    // the clip is handed out).
    void setTimeline(std::shared_ptr<const Timeline> timeline);
    // Called whenever the timeline places a named child (child) or takes it away (null).
    std::function<void(const std::string& name, const std::shared_ptr<DisplayObject>& child)> onTimelineChild;

    // Frame tick steps, run by the display list (see DisplayList).
    void advanceTimeline();
    // Runs the current frame's script if it has not run since the playhead entered the frame.
    // Returns whether a script ran.
    bool runPendingFrameScript();

protected:
    MovieClip();
    void childRemoved(const std::shared_ptr<DisplayObject>& child) override;

private:
    int frameOfLabel(std::string_view label) const;
    void gotoFrame(int frame, bool play);
    void buildFrame();
    void runScript(int frame);

    std::shared_ptr<const Timeline> _timeline;
    int _currentFrame {1};
    bool _playing {true};
    bool _enabled {true};
    bool _scriptPending {true};
    bool _fresh {true};
    std::map<int, FrameScript> _scripts;
    // Per placement index: the child standing for it while the playhead is in its span.
    std::map<std::size_t, std::shared_ptr<DisplayObject>> _placed;
};

} // namespace rt
