/*
 * Runs the manifest validator over real and deliberately faulty manifests and judges it by the
 * problem texts it returns. The first test loads the assets' symbol directory and turns each
 * reported problem into a failure. The second walks a table of small JSON manifests: a row must
 * either be refused while loading, or load and then give, or not give, a certain piece of text
 * among the problems. Both register their bases before loading manifests that name them, and
 * validate only after loading.
 */
#include "ManifestValidator.h"
#include "SymbolLibrary.h"
#include "widgets/WidgetBases.h"

#include "runtime/loop/ManualLoop.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

using namespace brimble;

// Each problem becomes its own non-fatal failure, so one run lists them all rather than stopping
// at the first.
TEST(ManifestValidator, EveryManifestInTheAssetsValidates)
{
    rt::testing::ManualLoop loop;
    SymbolLibrary library;
    WidgetBases::registerAll(library);
    // With no symbols loaded, validateAll would have nothing to complain of and the test would
    // pass without checking anything. ASSERT leaves the test here in that case.
    ASSERT_GT(library.loadDirectory(BRIMBLE_SYMBOLS_DIR), 0u);
    // A sink that drops its text, so that traces do not mix with the test's own output.
    library.setTrace([](std::string_view) {});
    auto problems = ManifestValidator::validateAll(library);
    for (auto& p : problems)
        ADD_FAILURE() << p;
}

// The geometry rows turn on their numbers. In M the child spans x 90 to 110 in bounds 100 wide. In
// N the child's own rect is empty, so Big's 80 by 80 counts, and its bottom at 80 passes the
// height of 50. In O the texts overlap in area, but only frame 2 lies in both [1, 2] and [2, 3].
// In R one text ends at x 100 where the other begins, and a shared edge is no intersection.
TEST(ManifestValidator, BrokenManifestsAreNamedBySymbolAndFrame)
{
    struct Case {
        const char* name;
        const char* json;
        const char* problem; // empty: the load itself fails with `loadError`
        // Being non-null is what sends a row down the loading path below; `problem` and `absent`
        // are then not read.
        const char* loadError;
        // Such a row looks for a single word, as "outside" or "intersect", so that no wording of
        // the complaint slips past. It still passes if problems of another sort are reported.
        bool absent = false; // the problem must not be reported
    } cases[] = {
        {"script touching a missing child",
            R"({"name": "A", "totalFrames": 3, "scripts": {"3": [{"op": "set", "target": "ghost", "property": "x", "value": 1}]}})",
            "symbol A frame 3: script fails: TypeError: Error #1009", nullptr},
        {"event that never fires",
            R"({"name": "B", "totalFrames": 4, "scripts": {"2": [{"op": "dispatch", "event": "X"}]}, "events": [{"type": "X", "frame": 3}]})",
            "symbol B frame 3: event \"X\" fires on frame 2", nullptr},
        {"event missing entirely", R"({"name": "C", "totalFrames": 2, "events": [{"type": "Y", "frame": 2}]})",
            "symbol C frame 2: event \"Y\" does not fire", nullptr},
        {"bubbling flag wrong",
            R"({"name": "D", "totalFrames": 2, "scripts": {"2": [{"op": "dispatch", "event": "Z", "bubbles": true}]}, "events": [{"type": "Z", "frame": 2}]})",
            "symbol D frame 2: event \"Z\" bubbles", nullptr},
        {"goto to an unknown label",
            R"({"name": "E", "totalFrames": 2, "scripts": {"2": [{"op": "goto", "label": "nowhere"}]}})",
            "symbol E frame 2: script fails: ArgumentError: Error #2109", nullptr},
        {"child of an unknown class", R"({"name": "F", "children": [{"name": "kid", "class": "Nobody"}]})",
            "symbol F: does not build: ArgumentError: symbol F: child \"kid\" is of the unknown class Nobody", nullptr},
        {"required label missing", R"({"name": "G", "base": "Widgety"})",
            "symbol G: label \"normal\" required by Widgety is missing", nullptr},
        {"set of a property its kind does not have",
            R"({"name": "K", "children": [{"name": "tf", "kind": "TextField"}], "scripts": {"1": [{"op": "set", "target": "tf", "property": "textColour", "value": 1}]}})",
            "symbol K frame 1: set of \"textColour\", which child \"tf\" (TextField) does not have", nullptr},
        {"set of an undeclared member of the symbol",
            R"({"name": "L", "variables": [{"name": "known"}], "scripts": {"1": [{"op": "set", "property": "unknown", "value": 1}, {"op": "set", "property": "known", "value": 1}]}})",
            "symbol L frame 1: set of \"unknown\", which the symbol (MovieClip) does not have", nullptr},
        {"child outside the bounds",
            R"({"name": "M", "bounds": [0, 0, 100, 50], "children": [{"name": "kid", "kind": "Shape", "rect": [90, 10, 20, 20]}]})",
            "symbol M (broken.json): child \"kid\" [90, 10, 20, 20] lies outside the symbol's bounds [0, 0, 100, 50]",
            nullptr},
        {"nested symbol outside the bounds by its own size",
            R"({"symbols": [{"name": "Big", "bounds": [0, 0, 80, 80]}, {"name": "N", "bounds": [0, 0, 100, 50], "children": [{"name": "big", "class": "Big", "rect": [10, 0, 0, 0]}]}]})",
            "symbol N (broken.json): child \"big\" [10, 0, 80, 80] lies outside", nullptr},
        {"strip masked by a window inside the bounds",
            R"({"name": "T", "bounds": [0, 0, 100, 50], "children": [{"name": "window", "kind": "Shape", "rect": [0, 0, 100, 50]}, {"name": "strip", "kind": "Shape", "rect": [0, 0, 400, 50], "mask": "window"}]})",
            "outside", nullptr, true},
        {"texts intersecting on a shared frame",
            R"({"name": "O", "totalFrames": 3, "children": [{"name": "a", "kind": "TextField", "rect": [0, 0, 100, 30], "frames": [1, 2]}, {"name": "b", "kind": "TextField", "rect": [50, 10, 100, 30], "frames": [2, 3]}]})",
            "symbol O (broken.json): text fields \"a\" [0, 0, 100, 30] and \"b\" [50, 10, 100, 30] intersect on frame "
            "2",
            nullptr},
        {"texts on different frames",
            R"({"name": "P", "totalFrames": 2, "children": [{"name": "a", "kind": "TextField", "rect": [0, 0, 100, 30], "frames": [1, 1]}, {"name": "b", "kind": "TextField", "rect": [0, 0, 100, 30], "frames": [2, 2]}]})",
            "intersect", nullptr, true},
        {"one name on two spans of frames",
            R"({"name": "U", "totalFrames": 2, "children": [{"name": "bar", "kind": "Shape", "rect": [0, 0, 10, 30], "frames": [1, 1]}, {"name": "bar", "kind": "Shape", "rect": [0, 0, 20, 30], "frames": [2, 2]}]})",
            "outside its frames", nullptr, true},
        {"texts listed as alternates",
            R"({"name": "Q", "children": [{"name": "a", "kind": "TextField", "rect": [0, 0, 100, 30]}, {"name": "b", "kind": "TextField", "rect": [0, 0, 100, 30]}], "alternates": [["a", "b"]]})",
            "intersect", nullptr, true},
        {"texts that only touch",
            R"({"name": "R", "children": [{"name": "a", "kind": "TextField", "rect": [0, 0, 100, 30]}, {"name": "b", "kind": "TextField", "rect": [100, 0, 100, 30]}]})",
            "intersect", nullptr, true},
        {"alternates naming no child", R"({"name": "S", "children": [{"name": "a"}], "alternates": [["a", "ghost"]]})",
            "", "symbol S: \"alternates\" names \"ghost\", which is not a child"},
        {"unknown action", R"({"name": "H", "scripts": {"1": [{"op": "explode"}]}})", "",
            "symbol H: frame 1: unknown action \"explode\""},
        {"label past the end", R"({"name": "I", "totalFrames": 2, "labels": [{"name": "l", "frame": 5}]})", "",
            "symbol I: label \"l\" on frame 5 is past the last frame"},
        {"unknown kind", R"({"name": "J", "children": [{"name": "k", "kind": "Blob"}]})", "",
            "symbol J: child \"k\" has the unknown kind \"Blob\""},
        {"not JSON", R"({"name": )", "", "broken.json: not valid JSON"},
    };
    for (auto& c : cases) {
        // A new library for each row keeps symbols apart: if M stayed loaded, its "outside"
        // problem would also turn up in the later row T, which demands that the word be absent.
        rt::testing::ManualLoop loop;
        SymbolLibrary library;
        // Only row G names this base. Its first list holds the required labels, and G has no label
        // "normal".
        library.registerBase("Widgety", [] { return nullptr; }, {{"normal"}, {}, {}});
        if (c.loadError) {
            try {
                library.loadText(c.json, "broken.json");
                // Reached only when loading did not throw. An exception other than ArgumentError
                // is not caught here and ends the whole test, not just this row.
                ADD_FAILURE() << c.name << ": loaded";
            } catch (const rt::ArgumentError& e) {
                EXPECT_NE(e.message().find(c.loadError), std::string::npos) << c.name << ": " << e.message();
            }
            continue;
        }
        // The file name given here is the one the geometry problems must repeat in brackets, as in
        // "symbol M (broken.json)".
        library.loadText(c.json, "broken.json");
        auto problems = ManifestValidator::validateAll(library);
        bool found = false;
        // One match anywhere in the list is enough and the match is by substring, so a row may
        // give the start of a message and tolerates further problems beside the expected one.
        for (auto& p : problems)
            found |= p.find(c.problem) != std::string::npos;
        if (c.absent)
            EXPECT_FALSE(found) << c.name;
        else
            EXPECT_TRUE(found) << c.name << ": got " << (problems.empty() ? "(none)" : problems[0]);
    }
}
