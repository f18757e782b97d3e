#pragma once

#include "tween/core/Animation.h"

#include <memory>
#include <string_view>
#include <vector>

namespace brimble {

// A timeline that holds child animations in an intrusive list (`_first` to `_last` through the
// children's `_next` and `_prev`) and renders each at its local time. The roots are instances.
class SimpleTimeline : public Animation {
public:
    static std::shared_ptr<SimpleTimeline> create(rt::Value vars = rt::Value::null());
    explicit SimpleTimeline(rt::Value vars = rt::Value::null());
    ~SimpleTimeline() override;
    const rt::ClassInfo& classInfo() const override;

    virtual SimpleTimeline& insert(const rt::Value& child, const rt::Value& position = 0);
    // Places an animation at a position of local time (a number; other values convert).
    virtual SimpleTimeline& add(const rt::Value& child, const rt::Value& position = "+=0",
        std::string_view align = "normal", double stagger = 0);
    SimpleTimeline& add(const std::shared_ptr<Animation>& child, double position);
    virtual SimpleTimeline& _remove(Animation* tween, bool skipDisable = false);
    virtual double rawTime();
    void render(double time, bool suppressEvents = false, bool force = false) override;

    bool autoRemoveChildren {true};
    bool smoothChildTiming {true};
    bool _sortChildren {false};
    std::shared_ptr<Animation> _first;
    Animation* _last {nullptr};

protected:
    // While a render walks the children, children taken out of the list wait here instead of
    // being freed, so that the walk can go on from a removed child; the walk's end lets them go.
    class Walk {
    public:
        explicit Walk(SimpleTimeline& timeline)
            : _timeline(timeline)
        {
            ++_timeline._walking;
        }
        ~Walk();
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        SimpleTimeline& _timeline;
    };
    // The SimpleTimeline add, for a child known to be an animation.
    void addChild(const std::shared_ptr<Animation>& child, double position);
    // The local time of a child at this timeline's time `time`.
    static double childTime(Animation& child, double time);

private:
    int _walking {0};
    std::vector<std::shared_ptr<Animation>> _removedDuringWalk;
};

} // namespace brimble
