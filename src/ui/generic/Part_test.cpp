#include "ui/generic/Part.h"

#include "async/Signal.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace brimble {
namespace {

// Something that outlives the parts listening to it: a button of the screen around them, a model.
struct Outside {
    std::shared_ptr<rt::Sprite> button = rt::Sprite::create();
    Signal<> changed;

    void tap() const { button->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK)); }
};

// A part that hears the outside only while it stands on the stage, and writes down what it heard
// in a log that outlives it.
class ListeningPart : public Part {
public:
    static std::shared_ptr<ListeningPart> create(Outside& outside, std::vector<std::string>& log)
    {
        return std::shared_ptr<ListeningPart>(new ListeningPart(outside, log));
    }
    void follow()
    {
        _subscriptions.click(_outside.button, [this] { _log.push_back("tap " + std::to_string(_taps++)); });
        _subscriptions.connect(_outside.changed, [this] { _log.push_back("changed"); });
    }

protected:
    ListeningPart(Outside& outside, std::vector<std::string>& log)
        : _outside(outside)
        , _log(log)
    {
    }
    void onFirstArrival() override { _log.push_back("first"); }
    void onArrive() override
    {
        _log.push_back("arrive");
        follow();
    }
    void onLeave() override { _log.push_back("leave"); }

private:
    Outside& _outside;
    std::vector<std::string>& _log;
    int _taps {0};
};

struct PartTest : ::testing::Test {
    rt::testing::ManualLoop loop;
    // Declared before the stage, so that they outlive the parts still standing on it at the end.
    Outside outside;
    std::vector<std::string> log;
    std::shared_ptr<rt::Stage> stage = rt::Stage::create();
};

TEST_F(PartTest, APartHearsWhileItStandsOnTheStageAndItsListenersGoWhenItLeaves)
{
    auto part = ListeningPart::create(outside, log);
    auto holder = rt::Sprite::create();
    holder->addChild(part);
    outside.tap(); // off the stage: not listening yet
    stage->addChild(holder);
    EXPECT_TRUE(part->arrived());
    outside.tap();
    outside.changed.dispatch();
    stage->removeChild(holder);
    EXPECT_FALSE(part->arrived());
    EXPECT_TRUE(part->subscriptions().empty());
    EXPECT_FALSE(outside.button->hasEventListener(rt::MouseEvent::CLICK));
    EXPECT_EQ(outside.changed.numListeners(), 0);
    outside.tap();
    outside.changed.dispatch();
    stage->addChild(part);
    outside.tap();
    EXPECT_EQ(log, (std::vector<std::string> {"first", "arrive", "tap 0", "changed", "leave", "arrive", "tap 1"}));
}

// A part may hold listeners outside a stay (given its model before it shows), or die on a stage
// that goes with it: either way its listeners die with it, and the outside, which outlives it, no
// longer reaches it.
TEST_F(PartTest, AListenerOfADestroyedPartIsNotCalled)
{
    struct Case {
        const char* name;
        // Places the part and returns what else holds it.
        std::function<std::shared_ptr<void>(const std::shared_ptr<ListeningPart>&)> place;
    };
    const Case cases[] = {
        {"never on the stage",
            [](const std::shared_ptr<ListeningPart>& part) {
                part->follow();
                return std::shared_ptr<void>();
            }},
        {"on a stage that goes with it",
            [](const std::shared_ptr<ListeningPart>& part) {
                auto own = rt::Stage::create();
                own->addChild(part);
                return std::shared_ptr<void>(own);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = ListeningPart::create(outside, log);
        auto holder = c.place(part);
        const std::weak_ptr<ListeningPart> watched = part;
        part.reset();
        holder.reset();
        ASSERT_TRUE(watched.expired());
        const auto before = log;
        outside.tap();
        outside.changed.dispatch();
        EXPECT_EQ(log, before);
        EXPECT_FALSE(outside.button->hasEventListener(rt::MouseEvent::CLICK));
        EXPECT_EQ(outside.changed.numListeners(), 0);
    }
}

} // namespace
} // namespace brimble
