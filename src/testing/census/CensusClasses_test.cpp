/*
 * Plants small headers in a temporary folder, scans them and compares the class names, bases and
 * screens found with exact lists. A second test feeds the coverage check tables with one mistake
 * at a time against those same classes, and a last one scans a folder that does not exist. The
 * fixture writes the headers anew for each test and removes them afterwards, so the tests share no
 * state.
 */
#include "testing/census/CensusClasses.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace brimble::testing {
namespace {

namespace fs = std::filesystem;

// A few headers planted in a folder of their own: the frame every screen is, a family built on it
// through an intermediate class, one written by a macro that another header defines, and what
// must not read as a class (a comment, a declaration, a template's parameter, an enum).
class CensusClassesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random part keeps test processes running at the same time from using, and deleting,
        // the same folder.
        _root = fs::temp_directory_path() / ("census-classes-" + std::to_string(std::random_device {}()));
        // Of these only Screen and Box may be found. Screen's own base is Sprite, so it is not a
        // screen itself; "class T>" in the template has no body after it and is passed over.
        write("ui/generic/Screen.h", R"(#pragma once
namespace brimble {
// class NotAClass : public Screen { is only a comment
class Screen : public rt::Sprite {
public:
    virtual ~Screen();
};
class Helper;
enum class Kind : int { A, B };
template<class T> struct Box { T value; };
})");
        // Covers a base list spread over lines, "final", nested template arguments closed by ">>",
        // and a base with access, "virtual" and a namespace before its name. Record has no bases
        // but must still count as defined.
        write("ui/generic/AbstractScreen.h", R"(#pragma once
namespace brimble {
class AbstractScreen
    : public Screen
    , public IDestroyable {
};
template<typename T>
class Listed final : public Box<std::vector<T>>, protected virtual brimble::AbstractScreen
{
};
struct Record {
    int n;
};
})");
        // The macro runs over several lines, and the string in its body must not yield a class
        // Fake. MAKE_NOTHING writes no class, so it is not kept as a maker.
        write("ui/prompts/Prompts.h", R"(#pragma once
#define MAKE_PROMPT(Name, Base)                                                                                      \
    class Name final : public Base {                                                                               \
    public:                                                                                                        \
        const char* text() const { return "class Fake : public Screen {"; }                                        \
    };
#define MAKE_NOTHING(x) int x;
)");
        // The folder "live" sorts before "ui", so these uses are read before the header that
        // defines their macro; they are found only because expansion waits for all the headers.
        write("live/LivePrompts.h", R"(#pragma once
#include "ui/prompts/Prompts.h"
MAKE_PROMPT(RatePrompt, AbstractScreen)
MAKE_PROMPT(FollowPrompt, Record)
MAKE_NOTHING(count)
)");
        // Not a ".h" file, so Ignored must not turn up.
        write("live/notes.txt", "class Ignored : public Screen {};");
    }
    void TearDown() override { fs::remove_all(_root); }

    void write(const std::string& path, const std::string& text)
    {
        fs::create_directories((_root / path).parent_path());
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before a scan reads it. The folders must exist first, as opening a file does not make
        // them.
        std::ofstream(_root / path) << text;
    }
    CensusClasses scan() const { return CensusClasses::scan({_root / "ui", _root / "live"}); }

    fs::path _root;
};

// IDestroyable appears as a base but not among the names, because no planted header defines it.
// FollowPrompt comes from the same macro as RatePrompt, but with Record as its base, so it is no
// screen.
TEST_F(CensusClassesTest, FindsScreensThroughIntermediateClassesAndMacros)
{
    const auto classes = scan();
    EXPECT_EQ(classes.names(),
        (std::vector<std::string> {
            "AbstractScreen", "Box", "FollowPrompt", "Listed", "RatePrompt", "Record", "Screen"}));
    EXPECT_EQ(classes.basesOf("AbstractScreen"), (std::vector<std::string> {"Screen", "IDestroyable"}));
    EXPECT_EQ(classes.basesOf("Listed"), (std::vector<std::string> {"Box", "AbstractScreen"}));
    EXPECT_EQ(classes.basesOf("RatePrompt"), (std::vector<std::string> {"AbstractScreen"}));
    // Through the intermediate class (Listed, RatePrompt), not a class beside it (FollowPrompt)
    // nor the base itself.
    EXPECT_EQ(classes.screens(), (std::vector<std::string> {"AbstractScreen", "Listed", "RatePrompt"}));
    EXPECT_TRUE(classes.derives("RatePrompt", "Screen"));
    EXPECT_FALSE(classes.derives("Screen", "Screen"));
    EXPECT_FALSE(classes.derives("AbstractScreen", "RatePrompt"));
}

TEST_F(CensusClassesTest, CoverageFailsForEachScreenNotShownAndEachFalseBaseClaim)
{
    const auto classes = scan();
    struct Case {
        const char* what;
        std::set<std::string> shown;
        // From the base row's class to the subclass said to show it.
        std::map<std::string, std::string> through;
        std::vector<std::string> faults;
    };
    // The screens to cover are AbstractScreen, Listed and RatePrompt. In the third case RatePrompt
    // gives two faults: it is a screen in neither role, and the base row that relies on it has no
    // showing behind it.
    const Case cases[] = {
        {"covered: two shown, the intermediate one shown through a subclass", {"RatePrompt", "Listed"},
            {{"AbstractScreen", "RatePrompt"}}, {}},
        {"a screen neither shown nor a base", {"RatePrompt"}, {{"AbstractScreen", "RatePrompt"}},
            {"the screen class Listed is shown by no showing and named by no base row"}},
        {"a base shown through a subclass that no showing shows", {"Listed"}, {{"AbstractScreen", "RatePrompt"}},
            {"the screen class RatePrompt is shown by no showing and named by no base row",
                "the base row of AbstractScreen says RatePrompt shows it, and no showing shows RatePrompt"}},
        {"a base shown through a class not built on it", {"RatePrompt", "Listed", "FollowPrompt"},
            {{"AbstractScreen", "FollowPrompt"}},
            {"the base row of AbstractScreen says FollowPrompt shows it, and FollowPrompt is not built on "
             "AbstractScreen"}},
        {"a base claimed the wrong way round", {"AbstractScreen", "Listed"}, {{"RatePrompt", "AbstractScreen"}},
            {"the base row of RatePrompt says AbstractScreen shows it, and AbstractScreen is not built on "
             "RatePrompt"}},
        {"a class no header defines", {"RatePrompt", "Listed", "Ghost"}, {{"AbstractScreen", "RatePrompt"}},
            {"a table names Ghost, which no header of the screen folders defines"}},
    };
    // The whole list is compared, so an extra fault or another order fails too; the case's
    // description is printed with the failure.
    for (const auto& c : cases)
        EXPECT_EQ(censusCoverageFaults(classes, c.shown, c.through), c.faults) << c.what;
}

// A mistyped folder must stop the scan; taken as empty, it would leave its screens out of the
// check unnoticed.
TEST_F(CensusClassesTest, AMissingFolderIsAnError)
{
    EXPECT_THROW(CensusClasses::scan({_root / "nowhere"}), std::runtime_error);
}

} // namespace
} // namespace brimble::testing
