#include "ManifestValidator.h"
#include "SymbolLibrary.h"
#include "widgets/WidgetBases.h"

#include "runtime/values/Error.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

using namespace brimble;

TEST(ManifestValidator, EveryManifestInTheAssetsValidates)
{
    rt::testing::ManualLoop loop;
    SymbolLibrary library;
    WidgetBases::registerAll(library);
    ASSERT_GT(library.loadDirectory(BRIMBLE_SYMBOLS_DIR), 0u);
    library.setTrace([](std::string_view) { });
    auto problems = ManifestValidator::validateAll(library);
    for (auto& p : problems)
        ADD_FAILURE() << p;
}

TEST(ManifestValidator, BrokenManifestsAreNamedBySymbolAndFrame)
{
    struct Case {
        const char* name;
        const char* json;
        const char* problem; // empty: the load itself fails with `loadError`
        const char* loadError;
    } cases[] = {
        { "script touching a missing child",
            R"({"name": "A", "totalFrames": 3, "scripts": {"3": [{"op": "set", "target": "ghost", "property": "x", "value": 1}]}})",
            "symbol A frame 3: script fails: TypeError: Error #1009", nullptr },
        { "event that never fires",
            R"({"name": "B", "totalFrames": 4, "scripts": {"2": [{"op": "dispatch", "event": "X"}]}, "events": [{"type": "X", "frame": 3}]})",
            "symbol B frame 3: event \"X\" fires on frame 2", nullptr },
        { "event missing entirely",
            R"({"name": "C", "totalFrames": 2, "events": [{"type": "Y", "frame": 2}]})",
            "symbol C frame 2: event \"Y\" does not fire", nullptr },
        { "bubbling flag wrong",
            R"({"name": "D", "totalFrames": 2, "scripts": {"2": [{"op": "dispatch", "event": "Z", "bubbles": true}]}, "events": [{"type": "Z", "frame": 2}]})",
            "symbol D frame 2: event \"Z\" bubbles", nullptr },
        { "goto to an unknown label",
            R"({"name": "E", "totalFrames": 2, "scripts": {"2": [{"op": "goto", "label": "nowhere"}]}})",
            "symbol E frame 2: script fails: ArgumentError: Error #2109", nullptr },
        { "child of an unknown class",
            R"({"name": "F", "children": [{"name": "kid", "class": "Nobody"}]})",
            "symbol F: does not build: ArgumentError: symbol F: child \"kid\" is of the unknown class Nobody", nullptr },
        { "required label missing", R"({"name": "G", "base": "Widgety"})",
            "symbol G: label \"normal\" required by Widgety is missing", nullptr },
        { "set of a property its kind does not have",
            R"({"name": "K", "children": [{"name": "tf", "kind": "TextField"}], "scripts": {"1": [{"op": "set", "target": "tf", "property": "textColour", "value": 1}]}})",
            "symbol K frame 1: set of \"textColour\", which child \"tf\" (TextField) does not have", nullptr },
        { "set of an undeclared member of the symbol",
            R"({"name": "L", "variables": [{"name": "known"}], "scripts": {"1": [{"op": "set", "property": "unknown", "value": 1}, {"op": "set", "property": "known", "value": 1}]}})",
            "symbol L frame 1: set of \"unknown\", which the symbol (MovieClip) does not have", nullptr },
        { "unknown action", R"({"name": "H", "scripts": {"1": [{"op": "explode"}]}})", "",
            "symbol H: frame 1: unknown action \"explode\"" },
        { "label past the end", R"({"name": "I", "totalFrames": 2, "labels": [{"name": "l", "frame": 5}]})", "",
            "symbol I: label \"l\" on frame 5 is past the last frame" },
        { "unknown kind", R"({"name": "J", "children": [{"name": "k", "kind": "Blob"}]})", "",
            "symbol J: child \"k\" has the unknown kind \"Blob\"" },
        { "not JSON", R"({"name": )", "", "broken.json: not valid JSON" },
    };
    for (auto& c : cases) {
        rt::testing::ManualLoop loop;
        SymbolLibrary library;
        library.registerBase("Widgety", [] { return nullptr; }, { { "normal" }, {}, {} });
        if (c.loadError) {
            try {
                library.loadText(c.json, "broken.json");
                ADD_FAILURE() << c.name << ": loaded";
            } catch (const rt::ArgumentError& e) {
                EXPECT_NE(e.message().find(c.loadError), std::string::npos) << c.name << ": " << e.message();
            }
            continue;
        }
        library.loadText(c.json, "broken.json");
        auto problems = ManifestValidator::validateAll(library);
        bool found = false;
        for (auto& p : problems)
            found |= p.find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << c.name << ": got " << (problems.empty() ? "(none)" : problems[0]);
    }
}
