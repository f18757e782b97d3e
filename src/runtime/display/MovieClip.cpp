/*
 * Plays a timeline: it keeps the current frame, creates and removes the children placed on it, and
 * runs the scripts attached to frames. A jump through gotoFrame builds the new frame and runs its
 * script at once. Normal playback is split in two: advanceTimeline moves one frame and marks the
 * script as pending, and runPendingFrameScript runs it later. Both ways go through buildFrame,
 * which compares the placements with _placed, the record of children already made.
 */
#include "runtime/display/MovieClip.h"

#include "runtime/display/DisplayList.h"
#include "runtime/values/Error.h"

#include <algorithm>

namespace rt {

std::shared_ptr<MovieClip> MovieClip::create()
{
    return std::shared_ptr<MovieClip>(new MovieClip());
}

std::shared_ptr<MovieClip> MovieClip::create(std::shared_ptr<const Timeline> timeline)
{
    auto clip = create();
    clip->setTimeline(std::move(timeline));
    return clip;
}

MovieClip::MovieClip()
{
    // The list is given a raw pointer, so the destructor must take it out again.
    DisplayList::addClip(this);
}

MovieClip::~MovieClip()
{
    DisplayList::removeClip(this);
}

void MovieClip::setTimeline(std::shared_ptr<const Timeline> timeline)
{
    _timeline = std::move(timeline);
    // A clip at frame 8 that gets a timeline of 5 frames moves to frame 5. std::clamp needs
    // totalFrames() to be at least 1.
    _currentFrame = std::clamp(_currentFrame, 1, totalFrames());
    buildFrame();
}

std::vector<FrameLabel> MovieClip::currentLabels() const
{
    return _timeline ? _timeline->labels : std::vector<FrameLabel> {};
}

std::optional<std::string> MovieClip::currentLabel() const
{
    std::optional<std::string> found;
    int best = 0;
    if (_timeline) {
        for (auto& l : _timeline->labels) {
            // Labels may come in any order: with labels at 20, 1 and 10, frame 15 gives the one at
            // 10. Of two on the same frame, the later in the list wins, whereas currentFrameLabel
            // returns the first.
            if (l.frame <= _currentFrame && l.frame >= best) {
                best = l.frame;
                found = l.name;
            }
        }
    }
    return found;
}

std::optional<std::string> MovieClip::currentFrameLabel() const
{
    if (_timeline) {
        for (auto& l : _timeline->labels) {
            if (l.frame == _currentFrame)
                return l.name;
        }
    }
    return std::nullopt;
}

int MovieClip::frameOfLabel(std::string_view label) const
{
    if (_timeline) {
        for (auto& l : _timeline->labels) {
            if (l.name == label)
                return l.frame;
        }
    }
    throw ArgumentError("Error #2109: Frame label " + std::string(label) + " not found in scene Scene 1.", 2109);
}

void MovieClip::gotoAndPlay(int frame)
{
    gotoFrame(frame, true);
}
void MovieClip::gotoAndPlay(std::string_view label)
{
    gotoFrame(frameOfLabel(label), true);
}
void MovieClip::gotoAndStop(int frame)
{
    gotoFrame(frame, false);
}
void MovieClip::gotoAndStop(std::string_view label)
{
    gotoFrame(frameOfLabel(label), false);
}
void MovieClip::nextFrame()
{
    gotoFrame(_currentFrame + 1, false);
}
void MovieClip::prevFrame()
{
    gotoFrame(_currentFrame - 1, false);
}

void MovieClip::gotoFrame(int frame, bool play)
{
    frame = std::clamp(frame, 1, totalFrames());
    _playing = play;
    // Going to the current frame changes just the playing state; its script does not run again.
    if (frame == _currentFrame)
        return;
    _currentFrame = frame;
    buildFrame();
    // A script still pending from advanceTimeline is dropped, or runPendingFrameScript would run
    // the new frame's script a second time.
    _scriptPending = false;
    runScript(frame);
}

void MovieClip::addFrameScript(int frameIndex, FrameScript script)
{
    // Indexes count from 0 and frames from 1, so index 0 is the script of frame 1. A null script
    // removes the entry.
    if (frameIndex < 0)
        return;
    if (script)
        _scripts[frameIndex + 1] = std::move(script);
    else
        _scripts.erase(frameIndex + 1);
}

void MovieClip::addFrameScript(std::initializer_list<std::pair<int, FrameScript>> scripts)
{
    for (auto& [index, script] : scripts)
        addFrameScript(index, script);
}

void MovieClip::runScript(int frame)
{
    auto it = _scripts.find(frame);
    if (it == _scripts.end())
        return;
    // The script may replace itself; run a copy.
    FrameScript script = it->second;
    script();
}

std::shared_ptr<DisplayObject> MovieClip::timelineChild(std::string_view name) const
{
    if (!_timeline)
        return nullptr;
    for (auto& [index, child] : _placed) {
        if (_timeline->placements[index].name == name)
            return child;
    }
    return nullptr;
}

void MovieClip::buildFrame()
{
    if (!_timeline)
        return;
    // create and onTimelineChild can run code that sets another timeline; this copy keeps the
    // placements alive until the loops end.
    auto keepTimeline = _timeline;
    auto& placements = keepTimeline->placements;
    // Children leaving their span go first, then the new ones come in at their depth.
    for (std::size_t i = 0; i < placements.size(); ++i) {
        auto& p = placements[i];
        bool inSpan = _currentFrame >= p.firstFrame && _currentFrame <= p.lastFrame;
        auto it = _placed.find(i);
        if (it != _placed.end() && !inSpan) {
            auto child = it->second;
            _placed.erase(it);
            if (child->parent().get() == this)
                removeChild(child);
            if (!p.name.empty() && onTimelineChild)
                onTimelineChild(p.name, nullptr);
        }
    }
    for (std::size_t i = 0; i < placements.size(); ++i) {
        auto& p = placements[i];
        bool inSpan = _currentFrame >= p.firstFrame && _currentFrame <= p.lastFrame;
        // A child already placed is kept, so the same object lives on through its whole span with
        // its state.
        if (!inSpan || _placed.count(i) || !p.create)
            continue;
        auto child = p.create();
        if (!child)
            continue;
        if (!p.name.empty())
            child->setName(p.name);
        // Above the nearest lower placement that is present.
        int index = 0;
        // If placements 0 and 2 are present, placement 3 goes directly above 2. Children no longer
        // under this clip are passed over, and with none found the index stays 0.
        for (std::size_t j = i; j-- > 0;) {
            auto below = _placed.find(j);
            if (below != _placed.end() && below->second->parent().get() == this) {
                index = getChildIndex(below->second) + 1;
                break;
            }
        }
        // Recorded before the child is added, so timelineChild already finds it in any code that
        // runs from here on.
        _placed[i] = child;
        addChildAt(child, std::min(index, numChildren()));
        if (!p.name.empty() && onTimelineChild)
            onTimelineChild(p.name, child);
    }
}

void MovieClip::childRemoved(const std::shared_ptr<DisplayObject>&)
{
}

void MovieClip::advanceTimeline()
{
    // A fresh clip stays on its frame until runPendingFrameScript has cleared the flag.
    if (_fresh || !_playing)
        return;
    int total = totalFrames();
    if (total <= 1)
        return;
    // After the last frame playback wraps: with 5 frames, 5 is followed by 1.
    _currentFrame = _currentFrame >= total ? 1 : _currentFrame + 1;
    buildFrame();
    _scriptPending = true;
}

bool MovieClip::runPendingFrameScript()
{
    _fresh = false;
    if (!_scriptPending)
        return false;
    // Cleared before the script runs. The result is true just when a script was found and run.
    _scriptPending = false;
    if (!_scripts.count(_currentFrame))
        return false;
    runScript(_currentFrame);
    return true;
}

} // namespace rt
