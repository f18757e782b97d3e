/*
 * Draws the game's symbol manifests and a broken fixture as contact sheets, and checks the
 * manifests' own JSON for colours and fonts. The sheet tests share a loop, a renderer and a symbol
 * library, which googletest builds anew for each test. They load manifests into the library before
 * drawing a sheet or creating a symbol, so that nested symbols resolve. The palette test uses none
 * of that: it parses the files itself, first gathering the colours that scripts set, then judging
 * fills, text colours and fonts.
 */
#include "tools/SymbolSheet.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/WidgetBases.h"
#include "render/Renderer.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/text/Font.h"
#include "runtime/text/TextMetricsProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include <cctype>
#include <unistd.h>

using namespace brimble;
namespace fs = std::filesystem;

namespace {

std::vector<fs::path> gameManifests()
{
    std::vector<fs::path> files;
    for (auto& entry : fs::directory_iterator(BRIMBLE_SYMBOLS_DIR)) {
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    // Directory iteration has no set order; sorting makes each run load and report the files in
    // the same one.
    std::sort(files.begin(), files.end());
    return files;
}

struct SymbolSheets : ::testing::Test {
    rt::testing::ManualLoop loop;
    Renderer renderer;
    SymbolLibrary library;

    void SetUp() override
    {
        rt::Stage::create(640, 960);
        renderer.install();
        SymbolSheet::prepareText();
        WidgetBases::registerAll(library);
    }
    // Runs before the fixture's members are destroyed, so the renderer is uninstalled while it
    // still exists. The metrics provider and the fonts are registered outside the fixture and
    // would otherwise carry over into the next test.
    void TearDown() override
    {
        renderer.uninstall();
        rt::TextMetricsProvider::install(nullptr);
        rt::Font::resetForTesting();
    }
};

// Compares red, green and blue one by one and ignores the top byte. 0x00A1D6 and 0x0CA8D6 differ
// by 12, 7 and 0, so they just pass at the default tolerance.
bool near(std::uint32_t a, std::uint32_t b, int tolerance = 12)
{
    for (int shift : {16, 8, 0}) {
        // Each channel becomes an int before the subtraction, as an unsigned difference below zero
        // would wrap to a huge number.
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

} // namespace

TEST_F(SymbolSheets, EveryManifestDrawsEverySymbolOntoASheetThatShowsArt)
{
    auto files = gameManifests();
    // All files go in before the first is drawn, since a symbol may nest one from another
    // manifest.
    SymbolSheet::loadInto(library, files);
    // A folder of this run's own: other checkouts run the same test beside it.
    fs::path out = fs::path(::testing::TempDir()) / ("symbol-sheets-" + std::to_string(::getpid()));
    fs::create_directories(out);
    for (auto& file : files) {
        auto result = SymbolSheet::draw(file, library, loop);
        EXPECT_TRUE(result.failures.empty())
            << file.filename() << ": " << (result.failures.empty() ? "" : result.failures[0]);
        ASSERT_FALSE(result.cells.empty()) << file.filename();
        EXPECT_TRUE(std::any_of(result.cells.begin(), result.cells.end(), [](auto& c) { return c.drewSomething; }))
            << file.filename() << " shows only the checker";
        fs::path png = out / (file.stem().string() + ".png");
        SymbolSheet::write(*result.sheet, png);
        // A PNG's signature, header and end chunk alone take 45 bytes, so this asks for more than
        // an empty frame.
        EXPECT_GT(fs::file_size(png), 100u) << png;
    }
    fs::remove_all(out);
}

TEST_F(SymbolSheets, ASymbolThatCannotBeBuiltGetsARedCellNamingItAndTheFrame)
{
    fs::path broken = fs::path(BRIMBLE_FIXTURES_DIR) / "broken_symbols.json";
    SymbolSheet::loadInto(library, {broken});
    auto result = SymbolSheet::draw(broken, library, loop);
    // The sizes are asserted because the indexes below rely on them. The failures hold only the
    // failed cells, so failures[0] does not belong to cells[0].
    ASSERT_EQ(result.cells.size(), 3u);
    ASSERT_EQ(result.failures.size(), 2u);
    EXPECT_NE(result.failures[0].find("SheetUnknownKind"), std::string::npos) << result.failures[0];
    EXPECT_NE(result.failures[0].find("Gizmo"), std::string::npos) << result.failures[0];
    EXPECT_NE(result.failures[1].find("SheetLabelPastEnd"), std::string::npos) << result.failures[1];
    EXPECT_NE(result.failures[1].find("frame 5"), std::string::npos) << result.failures[1];

    auto& good = result.cells[0];
    EXPECT_TRUE(good.error.empty());
    EXPECT_TRUE(good.drewSomething);
    // getPixel gives the colour without alpha, hence six digits here; the red cells are read with
    // getPixel32, as FAILED carries its alpha. Both look slightly inside the corner, off the
    // artwork's edge.
    EXPECT_EQ(result.sheet->getPixel(int(good.artwork.x) + 2, int(good.artwork.y) + 2), 0xFFFFFFu);
    for (auto& failed : {result.cells[1], result.cells[2]}) {
        EXPECT_FALSE(failed.error.empty());
        EXPECT_EQ(result.sheet->getPixel32(int(failed.artwork.x) + 1, int(failed.artwork.y) + 1), SymbolSheet::FAILED);
    }
}

TEST_F(SymbolSheets, APrimaryButtonShowsTheHouseBlueWithAWhiteCaption)
{
    SymbolSheet::loadInto(library, gameManifests());
    auto button = library.create("MediumBlueButton2PopUps");
    auto caption = std::dynamic_pointer_cast<rt::TextField>(
        std::dynamic_pointer_cast<rt::DisplayObjectContainer>(button)->getChildByName("buttonText"));
    ASSERT_TRUE(caption);
    loop.stepFrames(1);
    auto b = button->getBounds(button.get());
    auto render = [&] {
        auto bitmap = rt::BitmapData::create(int(b.width), int(b.height), false, 0);
        // The bounds are in the button's own coordinates and need not start at zero. Shifting by
        // their negative corner puts the artwork's top left on pixel 0,0: a b.x of -10 becomes a
        // move of 10 to the right.
        rt::Matrix m(1, 0, 0, 1, -b.x, -b.y);
        bitmap->draw(*button, &m);
        return bitmap;
    };
    // The centre is sampled before the caption gets its text, as a white letter could cover that
    // very pixel.
    auto blank = render();
    std::uint32_t centre = blank->getPixel(int(b.width / 2), int(b.height / 2));
    EXPECT_TRUE(near(centre, 0x00A1D6)) << std::hex << centre;

    caption->setText("PLAY NOW");
    auto captioned = render();
    // With a tolerance of 8 a pixel counts only when each channel is at least 247, so letter edges
    // blended well into the blue are left out.
    int white = 0;
    for (int y = 0; y < int(b.height); ++y) {
        for (int x = 0; x < int(b.width); ++x)
            white += near(captioned->getPixel(x, y), 0xFFFFFF, 8);
    }
    EXPECT_GT(white, 50);
}

namespace {

// The house palette; a manifest's own fills and text colours come from it.
const std::set<std::string> Palette
    = {"0xE8F0F4", "0xFFFFFF", "0xD4E2EB", "0x000000", "0x00A1D6", "0x0CA8D6", "0x116785", "0x4C626D", "0x7C828D",
        "0x92C709", "0xE5484D", "0xFDC83D", "0xD9A21B", "0x2B1B4A", "0xF2B134", "0x47E3F5", "0x188FCD",
        // the right answer's green where a white text stands on it: the success green at 3:1 with white
        "0x5E8C00"};
const std::set<std::string> Fonts = {"Futura-Bold", "Futura Medium", "Airstream"};

// Starts after the "0x", which the palette writes in lower case: "0x00a1d6" becomes "0x00A1D6".
std::string upper(std::string colour)
{
    for (std::size_t i = 2; i < colour.size(); ++i)
        colour[i] = char(std::toupper(static_cast<unsigned char>(colour[i])));
    return colour;
}

// Colours the frame scripts set are the symbols' behaviour, not their look, and so are the
// widget code's own: the look follows them.
void collectScriptColours(const rt::Value& v, std::set<std::string>& out)
{
    // Only a string that is a colour as a whole counts, "0x" and six more characters; one inside a
    // longer text is not picked up.
    if (v.isString() && v.asString().rfind("0x", 0) == 0 && v.asString().size() == 8)
        out.insert(upper(v.asString()));
    if (v.isArray()) {
        for (auto& item : v.asArray()->items)
            collectScriptColours(item, out);
    }
    // Goes down through every key, so a colour is found at whatever depth a script holds it.
    if (v.isObject()) {
        for (auto& key : v.asObject()->keys())
            collectScriptColours(v.get(key), out);
    }
}

} // namespace

TEST(HouseLook, ManifestsKeepToThePaletteAndTheGameFonts)
{
    // Symbols are gathered from all files before any is judged, because a colour set by a script
    // in one manifest is then accepted in the others too.
    std::vector<std::pair<std::string, rt::Value>> symbols;
    // PowerUpCount's badge; the messaging app's full-screen promotion's field, which its symbol
    // continues so that no band of another blue runs across a taller stage.
    std::set<std::string> fixedByCode = {"0xF92E3C", "0x199BD4"};
    for (auto& file : gameManifests()) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        auto parsed = rt::JSON::parse(text.str());
        // A manifest may be an object with a "symbols" list, a bare list, or a single symbol.
        auto list = parsed.hasOwn("symbols") ? parsed.get("symbols") : parsed;
        auto add = [&](const rt::Value& s) {
            symbols.emplace_back(file.filename().string() + " " + s.get("name").asString(), s);
            collectScriptColours(s.get("scripts"), fixedByCode);
        };
        if (list.isArray()) {
            for (auto& s : list.asArray()->items)
                add(s);
        } else {
            add(list);
        }
    }
    // A missing or null colour passes, as there is nothing to judge. Text is upper-cased first, so
    // 0xe5484d matches the palette's 0xE5484D.
    auto colourOk = [&](const rt::Value& c) {
        if (c.isUndefined() || c.isNull())
            return true;
        std::string text = c.isString() ? upper(c.asString()) : "";
        return Palette.count(text) || fixedByCode.count(text);
    };
    for (auto& [where, s] : symbols) {
        EXPECT_TRUE(colourOk(s.get("fill"))) << where << " fill " << rt::JSON::stringify(s.get("fill"));
        // Without a fill, artwork takes the library's grey, which is no colour of the house.
        EXPECT_FALSE(s.hasOwn("bounds") && !s.hasOwn("fill")) << where << " has bounds and no fill";
        auto children = s.get("children");
        if (!children.isArray())
            continue;
        for (auto& c : children.asArray()->items) {
            EXPECT_TRUE(colourOk(c.get("fill"))) << where << " child fill " << rt::JSON::stringify(c.get("fill"));
            auto format = c.get("format");
            if (!format.isObject())
                continue;
            EXPECT_TRUE(colourOk(format.get("color")))
                << where << " colour " << rt::JSON::stringify(format.get("color"));
            auto font = format.get("font");
            // A format that names no font passes; a named one must match the set exactly, case and
            // spaces included.
            if (font.isString()) {
                EXPECT_TRUE(Fonts.count(font.asString())) << where << " font " << font.asString();
            }
        }
    }
}
