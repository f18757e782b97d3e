/*
 * Checks the order, uniqueness and error handling of the reset list through its public functions.
 * The resets registered here append a letter to one shared string, and the tests compare the
 * letters they own after calling resetAll(). Entries cannot be removed, so those of earlier tests
 * stay and run again in later ones; a new test therefore needs names and letters of its own.
 */
#include "runtime/testing/ResetList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using rt::testing::onReset;
using rt::testing::registeredResets;
using rt::testing::resetAll;

// What the resets of these tests did, one letter each. The program's own statics share the list,
// so each case looks only at its own letters.
std::string& ran()
{
    static std::string r;
    return r;
}
template<char C> void mark()
{
    ran() += C;
}

// Keeps the order in which the letters were added: with "iheda" recorded, asking for "hi" gives
// "ih".
std::string ranOf(const std::string& letters)
{
    std::string out;
    for (char c : ran())
        if (letters.find(c) != std::string::npos)
            out += c;
    return out;
}

bool registered(const std::string& name)
{
    auto names = registeredResets();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A static container that registers its reset at its first making, as the program's do.
template<char C> std::string& lazyStatic()
{
    static std::string s;
    // The name is a temporary string, which is enough because onReset stores a copy. The reset
    // merely records its letter and leaves s as it is.
    static const rt::testing::ResetOnce registration {std::string("ResetList.lazy.") + C, &mark<C>};
    return s;
}

// The first pass runs on a copy of the list taken before 'i' was added, so it gives "h". In the
// second pass 'i' is the newer entry and runs first, giving "ih"; the static is already made and
// does not register again.
void makesAnotherStatic()
{
    mark<'h'>();
    static const rt::testing::ResetOnce registration {"ResetList.madeDuringReset", &mark<'i'>};
}

// Switched on just for the case that expects an exception. The throwing entry stays in the list,
// so leaving this on would make resetAll() throw in later tests.
bool& failing()
{
    static bool f = false;
    return f;
}

void throwsAfterMarking()
{
    mark<'j'>();
    if (failing())
        throw std::runtime_error("reset failed");
}

void resetsAllAgain()
{
    mark<'l'>();
    resetAll();
}

// One row of the table: letters names the marks the case looks at, and the two passes are what
// successive calls of resetAll() must record among them.
struct Case {
    const char* name;
    void (*registerResets)();
    const char* letters;
    const char* firstPass;
    const char* secondPass;
    bool throws;
};

const Case cases[] = {
    {"newest first, like destructors",
        [] {
            onReset("ResetList.a", &mark<'a'>);
            onReset("ResetList.b", &mark<'b'>);
            onReset("ResetList.c", &mark<'c'>);
        },
        "abc", "cba", "cba", false},
    {"a name registered again keeps its one place",
        [] {
            // The third call finds its name taken, so the list stays d, e and runs as "ed". Had
            // the entry moved to the end, the result would be "de".
            onReset("ResetList.d", &mark<'d'>);
            onReset("ResetList.e", &mark<'e'>);
            onReset("ResetList.d", &mark<'d'>);
            (void)&lazyStatic<'f'>; // named, never made
        },
        "def", "ed", "ed", false},
    {"a static made during a reset waits for the next pass", [] { onReset("ResetList.h", &makesAnotherStatic); }, "hi",
        "h", "ih", false},
    {"a reset that resets all again runs once", [] { onReset("ResetList.l", &resetsAllAgain); }, "l", "l", "l", false},
    {"a reset that throws stops no other, and its error comes back",
        [] {
            // The newer j runs first, marks and throws; k must still run, which gives "jk".
            onReset("ResetList.k", &mark<'k'>);
            onReset("ResetList.j", &throwsAfterMarking);
            failing() = true;
        },
        "jk", "jk", "jk", true},
};

TEST(ResetList, Cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.registerResets();
        // The second pass shows that the entries survive a reset and that resetAll() can run again
        // after one that threw.
        for (const char* expected : {c.firstPass, c.secondPass}) {
            ran().clear();
            if (c.throws)
                EXPECT_THROW(resetAll(), std::runtime_error);
            else
                EXPECT_NO_THROW(resetAll());
            EXPECT_EQ(ranOf(c.letters), expected);
        }
        failing() = false;
    }
}

TEST(ResetList, AStaticRegistersWhenFirstMadeAndOnlyThen)
{
    ran().clear();
    resetAll();
    // Holds for the first run in a process, as the entry made below is there for good.
    EXPECT_FALSE(registered("ResetList.lazy.g"));
    EXPECT_EQ(ranOf("g"), "");

    lazyStatic<'g'>() = "changed";
    lazyStatic<'g'>();
    auto names = registeredResets();
    EXPECT_EQ(std::count(names.begin(), names.end(), "ResetList.lazy.g"), 1);
    resetAll();
    EXPECT_EQ(ranOf("g"), "g");
}

TEST(ResetList, WorkerThreadsMakingTheirStaticsRegisterEachOnce)
{
    std::vector<std::thread> workers;
    for (int i = 0; i < 8; ++i)
        workers.emplace_back([i] {
            lazyStatic<'t'>();
            onReset("ResetList.worker." + std::to_string(i), &mark<'w'>);
        });
    for (auto& w : workers)
        w.join();
    auto names = registeredResets();
    EXPECT_EQ(std::count(names.begin(), names.end(), "ResetList.lazy.t"), 1);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(std::count(names.begin(), names.end(), "ResetList.worker." + std::to_string(i)), 1) << i;
    ran().clear();
    resetAll();
    // Making a function-local static blocks the other threads until it is done, so
    // "ResetList.lazy.t" is in the list before the first worker entry. Newest first, that is eight
    // times w and then t; the order among the workers does not show.
    EXPECT_EQ(ranOf("tw"), "wwwwwwwwt");
}

TEST(ResetList, ANameRegisteredAgainKeepsItsFirstReset)
{
    onReset("ResetList.m", &mark<'m'>);
    onReset("ResetList.m", &mark<'n'>);
    ran().clear();
    resetAll();
    EXPECT_EQ(ranOf("mn"), "m");
}

} // namespace
