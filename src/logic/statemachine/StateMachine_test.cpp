/*
 * Checks the state machine through a small machine of three recording states. The tests register,
 * look up and fire transitions, then compare the current state, the log lines caught by the
 * logger's callback and the hook calls the states append through g_calls. The fixture connects
 * both records before a test and detaches them after it.
 */
#include "logic/statemachine/StateMachine.h"

#include "core/log/Logger.h"
#include "logic/statemachine/State.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

// Points at the running test's call list, since the machine builds the states and they have no
// link to the fixture; null between tests.
std::vector<std::string>* g_calls = nullptr;

// A state that records its hooks and the data they were given.
class RecordingState : public State {
public:
    using State::State;
    void onEnter(const rt::Value& data) override { record("enter", data); }
    void onExit(const rt::Value& data) override { record("exit", data); }

protected:
    void record(const char* hook, const rt::Value& data)
    {
        // An entry reads state, hook and data, such as "IdleState:exit:42".
        if (g_calls)
            g_calls->push_back(getStateName() + ":" + hook + ":" + data.toString());
    }
};

class IdleState : public RecordingState {
public:
    using RecordingState::RecordingState;
};

class BusyState : public RecordingState {
public:
    using RecordingState::RecordingState;
};

// Its enter hook fires "done" at once, as the first state of a challenge does.
class HastyState : public RecordingState {
public:
    using RecordingState::RecordingState;
    void onEnter(const rt::Value& data) override
    {
        // Recorded before the trigger fires; otherwise this state's enter entry would come after
        // the entries of the nested transition.
        RecordingState::onEnter(data);
        machine->handleTrigger("done", "inner");
    }
};

class TestMachine : public StateMachine {
public:
    // Registers the transitions but enters no state, so a test can look at the machine before its
    // first transition and choose the data for it through start.
    TestMachine()
    {
        idle = makeState<IdleState>();
        busy = makeState<BusyState>();
        hasty = makeState<HastyState>();
        idle->addTransition("work", busy);
        idle->addTransition("rush", hasty);
        busy->addTransition("rest", idle);
        hasty->addTransition("done", busy);
    }
    void start(const rt::Value& data) { doTransition(idle, data); }

    State* idle;
    State* busy;
    State* hasty;
};

class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Logger::resetForTesting();
        Logger::setConsole([](const std::string&) {});
        Logger::logCallback = [this](const std::string& title, const std::string& info, int level) {
            lines.push_back(std::to_string(level) + "|" + title + "|" + info);
        };
        g_calls = &calls;
    }
    void TearDown() override
    {
        g_calls = nullptr;
        // The log callback captures the fixture, so it has to be gone before the fixture is.
        Logger::resetForTesting();
    }

    // The whole message is the title and the info stays empty, hence the closing bar.
    static std::string debug(const std::string& text) { return std::to_string(Logger::LEVEL_DEBUG) + "|" + text + "|"; }

    std::vector<std::string> lines;
    std::vector<std::string> calls;
};

TEST_F(StateMachineTest, FirstTransitionNamesNoneAndRunsOnlyTheEnterHook)
{
    TestMachine machine;
    EXPECT_EQ(machine.currentState(), nullptr);
    machine.start("go");
    // The classes live in an unnamed namespace, yet their names come out bare because only the
    // part after the last "::" is kept.
    EXPECT_EQ(
        lines, (std::vector<std::string> {debug("[TestMachine] Exiting State: [none] - Entering State: [IdleState]")}));
    EXPECT_EQ(calls, (std::vector<std::string> {"IdleState:enter:go"}));
    EXPECT_EQ(machine.getMachineName(), "TestMachine");
}

TEST_F(StateMachineTest, UnregisteredTriggersAndSelfTransitionsAreSilent)
{
    TestMachine machine;
    machine.start(nullptr);
    // Drops what the first transition recorded, so that empty lists below prove the later calls
    // did nothing.
    lines.clear();
    calls.clear();
    machine.handleTrigger("rest"); // registered by another state only
    machine.handleTrigger("");
    machine.doTransition(machine.idle);
    machine.doTransition(nullptr);
    EXPECT_EQ(machine.currentState(), machine.idle);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(calls.empty());
}

TEST_F(StateMachineTest, DataReachesBothHooks)
{
    TestMachine machine;
    machine.start(nullptr);
    calls.clear();
    machine.handleTrigger("work", 42);
    EXPECT_EQ(calls, (std::vector<std::string> {"IdleState:exit:42", "BusyState:enter:42"}));
    EXPECT_EQ(lines.back(), debug("[TestMachine] Exiting State: [IdleState] - Entering State: [BusyState]"));
}

TEST_F(StateMachineTest, ASecondTransitionForATriggerReplacesTheFirst)
{
    TestMachine machine;
    // The constructor already led "work" to busy; the lookup must now find hasty.
    machine.idle->addTransition("work", machine.hasty);
    EXPECT_TRUE(machine.idle->hasTransition("work"));
    EXPECT_EQ(machine.idle->getTargetState("work"), machine.hasty);
    EXPECT_EQ(machine.idle->getTargetState("missing"), nullptr);
}

TEST_F(StateMachineTest, IllegalTransitionsAreLoggedAndNotRegistered)
{
    TestMachine machine;
    machine.idle->addTransition("", machine.busy);
    machine.idle->addTransition("nowhere", nullptr);
    std::string illegal = std::to_string(Logger::LEVEL_ERROR) + "|State|Illegal Transition";
    // One line for each refused call: the empty trigger, then the null target.
    EXPECT_EQ(lines, (std::vector<std::string> {illegal, illegal}));
    EXPECT_FALSE(machine.idle->hasTransition(""));
    EXPECT_FALSE(machine.idle->hasTransition("nowhere"));
}

TEST_F(StateMachineTest, ATriggerFromAnEnterHookRunsDepthFirst)
{
    TestMachine machine;
    machine.start(nullptr);
    lines.clear();
    calls.clear();
    machine.handleTrigger("rush", "outer");
    EXPECT_EQ(lines,
        (std::vector<std::string> {
            debug("[TestMachine] Exiting State: [IdleState] - Entering State: [HastyState]"),
            debug("[TestMachine] Exiting State: [HastyState] - Entering State: [BusyState]"),
        }));
    // The inner transition finishes before the outer enter hook returns, so HastyState is left
    // with "inner" although it was entered with "outer".
    EXPECT_EQ(calls,
        (std::vector<std::string> {
            "IdleState:exit:outer", "HastyState:enter:outer", "HastyState:exit:inner", "BusyState:enter:inner"}));
    EXPECT_EQ(machine.currentState(), machine.busy);
}

} // namespace
} // namespace brimble
