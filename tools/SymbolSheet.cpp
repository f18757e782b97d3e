/*
 * Renders a manifest file as a sheet of captioned cells, one for each symbol or for each of its
 * frame labels. cellsOf reads the file and has build make the instances; draw then lays the cells
 * out, paints each one and copies it into the sheet. Instances come from the library, so loadInto
 * has to run before draw, and prepareText sets up the fonts and metrics for the text. A symbol
 * that fails becomes a cell showing the reason, so the others are still drawn.
 */
#include "tools/SymbolSheet.h"

#include "art/SymbolLibrary.h"
#include "art/SymbolManifest.h"
#include "render/PangoTextMetrics.h"
#include "render/PngEncoder.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Point.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/text/Font.h"
#include "runtime/text/TextMetricsProvider.h"
#include "runtime/values/Error.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace brimble {

namespace {

// What a manifest file holds before any symbol of it is checked: its symbol objects, or the
// reason it holds none.
struct FileText {
    std::vector<rt::Value> symbols;
    std::string error;
};

// Takes an object with a "symbols" array, or any other JSON value as a single symbol, whose shape
// is left for SymbolManifest::fromValue to judge. An unreadable file, bad JSON or a "symbols" that
// is no array is reported in error, with symbols left empty.
FileText readFile(const std::filesystem::path& file)
{
    FileText out;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out.error = file.filename().string() + ": cannot be read";
        return out;
    }
    std::stringstream text;
    text << in.rdbuf();
    rt::Value parsed;
    try {
        parsed = rt::JSON::parse(text.str());
    } catch (const rt::Error& e) {
        out.error = file.filename().string() + ": not valid JSON (" + e.message() + ")";
        return out;
    }
    if (parsed.isObject() && parsed.hasOwn("symbols")) {
        auto list = parsed.get("symbols");
        if (!list.isArray()) {
            out.error = file.filename().string() + ": \"symbols\" must be an array";
            return out;
        }
        for (auto& s : list.asArray()->items)
            out.symbols.push_back(s);
    } else {
        out.symbols.push_back(parsed);
    }
    return out;
}

// This is asked about values that fromValue has rejected, so nothing about their shape can be
// assumed.
std::string nameOf(const rt::Value& symbol)
{
    if (!symbol.isObject() || !symbol.get("name").isString())
        return "(unnamed)";
    return symbol.get("name").asString();
}

// One cell before layout: the instance to draw (null for a failed cell) and its own bounds.
struct Pending {
    SymbolSheet::Cell cell;
    std::shared_ptr<rt::DisplayObject> object;
    rt::Rectangle bounds;
};

// Wrapped text gets a field 400 pixels high, so that long messages have room; what shows of it is
// limited by the clip rectangle draw passes.
std::shared_ptr<rt::TextField> caption(const std::string& text, double width, std::uint32_t color, bool wrap)
{
    auto field = rt::TextField::create();
    rt::TextFormat format;
    format.font = "Futura Medium";
    format.size = 12;
    format.color = color;
    field->setDefaultTextFormat(format);
    field->setMultiline(wrap);
    field->setWordWrap(wrap);
    field->setWidth(width);
    field->setHeight(wrap ? 400 : SymbolSheet::CAPTION_HEIGHT);
    field->setText(text);
    return field;
}

// Tiles are counted from the area's own corner, and those at the right and bottom edges are cut to
// fit. differsFromChecker works out the same pattern, so the two must change together.
void drawChecker(rt::BitmapData& sheet, const rt::Rectangle& area)
{
    for (int y = 0; y < int(area.height); y += SymbolSheet::CHECKER) {
        for (int x = 0; x < int(area.width); x += SymbolSheet::CHECKER) {
            bool light = ((x / SymbolSheet::CHECKER) + (y / SymbolSheet::CHECKER)) % 2 == 0;
            double w = std::min<double>(SymbolSheet::CHECKER, area.width - x);
            double h = std::min<double>(SymbolSheet::CHECKER, area.height - y);
            sheet.fillRect(rt::Rectangle(area.x + x, area.y + y, w, h),
                light ? SymbolSheet::CHECKER_LIGHT : SymbolSheet::CHECKER_DARK);
        }
    }
}

// Gives a true answer only for the area that drawChecker was called with, as the pattern is worked
// out again from its corner. The first pixel that differs ends the search.
bool differsFromChecker(const rt::BitmapData& sheet, const rt::Rectangle& area)
{
    for (int y = int(area.y); y < int(area.y + area.height); ++y) {
        for (int x = int(area.x); x < int(area.x + area.width); ++x) {
            bool light
                = (((x - int(area.x)) / SymbolSheet::CHECKER) + ((y - int(area.y)) / SymbolSheet::CHECKER)) % 2 == 0;
            if (sheet.getPixel32(x, y) != (light ? SymbolSheet::CHECKER_LIGHT : SymbolSheet::CHECKER_DARK))
                return true;
        }
    }
    return false;
}

std::string describe(const std::exception& e)
{
    if (auto* error = dynamic_cast<const rt::Error*>(&e))
        return error->message();
    return e.what();
}

// Builds one instance, shows `label` (none: as built) and lets the frame scripts run.
Pending build(
    const SymbolManifest& manifest, const rt::FrameLabel* label, SymbolLibrary& library, rt::testing::ManualLoop& loop)
{
    Pending p;
    p.cell.className = manifest.qualifiedName();
    std::string where = "symbol " + p.cell.className;
    if (label) {
        p.cell.label = label->name;
        where += ", label \"" + label->name + "\" (frame " + std::to_string(label->frame) + ")";
    }
    // Errors that the loop records do not reach the catch below. The list may already hold some
    // from before, so the count taken here marks where those of this symbol begin.
    const auto& uncaught = loop.recordUncaughtErrors();
    std::size_t before = uncaught.size();
    try {
        auto object = library.create(p.cell.className);
        // The instance gets one frame before the jump to a label and another after it, so the
        // bounds are measured once the labelled frame has had its turn.
        loop.stepFrames(1);
        if (label) {
            auto clip = std::dynamic_pointer_cast<rt::MovieClip>(object);
            if (!clip)
                throw rt::ArgumentError("not a timeline, so it has no label to show");
            clip->gotoAndStop(label->name);
            loop.stepFrames(1);
        }
        p.object = object;
        // Measured in the object's own space: x and y tell where the artwork starts relative to
        // its origin, an offset that draw takes out again.
        p.bounds = object->getBounds(object.get());
    } catch (const std::exception& e) {
        p.cell.error = where + ": " + describe(e);
    }
    // A caught exception takes precedence; otherwise the first newly recorded error becomes the
    // cell's reason.
    if (p.cell.error.empty() && uncaught.size() > before)
        p.cell.error = where + ": " + uncaught[before];
    // draw tells a failed cell by its null object, so a symbol that was built but raised an error
    // has to give its object up.
    if (!p.cell.error.empty())
        p.object.reset();
    return p;
}

// A file that cannot be used gives one cell under the file's name, and a rejected symbol gives one
// under its own while the rest go on. A symbol with three labels gives three cells, each from a
// fresh instance, so no label starts from the state another left.
std::vector<Pending> cellsOf(const std::filesystem::path& file, SymbolLibrary& library, rt::testing::ManualLoop& loop)
{
    std::vector<Pending> out;
    FileText text = readFile(file);
    if (!text.error.empty()) {
        Pending p;
        p.cell.className = file.filename().string();
        p.cell.error = text.error;
        out.push_back(std::move(p));
        return out;
    }
    for (auto& value : text.symbols) {
        SymbolManifest manifest;
        try {
            manifest = SymbolManifest::fromValue(value, file.filename().string());
        } catch (const std::exception& e) {
            Pending p;
            p.cell.className = nameOf(value);
            p.cell.error = describe(e);
            out.push_back(std::move(p));
            continue;
        }
        if (manifest.labels.empty()) {
            out.push_back(build(manifest, nullptr, library, loop));
            continue;
        }
        for (auto& label : manifest.labels)
            out.push_back(build(manifest, &label, library, loop));
    }
    return out;
}

} // namespace

// Of several symbols with the same qualified name the first is kept, in the order of the files. A
// file that readFile rejects has no symbols and so adds nothing.
void SymbolSheet::loadInto(SymbolLibrary& library, const std::vector<std::filesystem::path>& files)
{
    for (auto& file : files) {
        // Looping over a data member keeps the whole temporary FileText alive until the loop ends.
        // A getter returning a reference would not extend its life in the same way.
        for (auto& value : readFile(file).symbols) {
            try {
                auto manifest = SymbolManifest::fromValue(value, file.filename().string());
                if (!library.has(manifest.qualifiedName()))
                    library.add(std::move(manifest));
            } catch (const std::exception&) {
                // Reported with its cell when the file's sheet is drawn.
            }
        }
    }
}

// Works in two passes, because the sheet's size is known only when each cell has its place.
// placed[i] belongs to pending[i] throughout.
SymbolSheet::Result SymbolSheet::draw(
    const std::filesystem::path& manifest, SymbolLibrary& library, rt::testing::ManualLoop& loop)
{
    std::vector<Pending> pending = cellsOf(manifest, library, loop);

    // Rows of cells, each as wide as its artwork (or its caption) and as tall as its tallest cell.
    struct Placed {
        double x, y, width, artworkWidth, artworkHeight;
    };
    std::vector<Placed> placed;
    double x = PADDING, y = PADDING, rowHeight = 0, sheetWidth = 0;
    for (auto& p : pending) {
        double w = 0, h = 0;
        if (p.object) {
            // Sizes are rounded up so that no partial pixel is lost, and are at least 1 so that an
            // empty symbol still gets a cell. Artwork beyond MAX_SYMBOL_SIDE is clipped, not
            // scaled down.
            w = std::clamp(std::ceil(p.bounds.width), 1.0, double(MAX_SYMBOL_SIDE));
            h = std::clamp(std::ceil(p.bounds.height), 1.0, double(MAX_SYMBOL_SIDE));
        } else {
            w = 2 * MIN_CELL_WIDTH;
            h = 120;
        }
        double cellWidth = std::max(w, double(MIN_CELL_WIDTH));
        double cellHeight = h + CAPTION_HEIGHT;
        // The first cell of a row never wraps: one wider than the limit widens the sheet instead
        // of leaving an empty row behind.
        if (x > PADDING && x + cellWidth + PADDING > MAX_SHEET_WIDTH) {
            x = PADDING;
            y += rowHeight + PADDING;
            rowHeight = 0;
        }
        placed.push_back({x, y, cellWidth, w, h});
        x += cellWidth + PADDING;
        rowHeight = std::max(rowHeight, cellHeight);
        // x already includes the padding after the cell, so the largest x is the full width with
        // its right margin.
        sheetWidth = std::max(sheetWidth, x);
    }
    double sheetHeight = y + rowHeight + PADDING;

    Result result;
    // The lower limits matter for an empty "symbols" array, where no cell has given the sheet a
    // width.
    result.sheet = rt::BitmapData::create(
        int(std::max(sheetWidth, 1.0 + 2 * PADDING)), int(std::max(sheetHeight, 1.0 + 2 * PADDING)), false, BACKGROUND);
    // Each cell is drawn on a bitmap of its own and copied in, so that a draw converts the cell's
    // pixels and not the whole sheet's.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        auto& p = pending[i];
        auto& at = placed[i];
        p.cell.artwork = rt::Rectangle(at.x, at.y, at.artworkWidth, at.artworkHeight);
        rt::Rectangle artwork(0, 0, at.artworkWidth, at.artworkHeight);
        auto cell = rt::BitmapData::create(int(at.width), int(at.artworkHeight) + CAPTION_HEIGHT, false, BACKGROUND);
        if (p.object) {
            drawChecker(*cell, artwork);
            // Brings the corner of the bounds to the corner of the cell: bounds that start at
            // (-20, -10) shift the drawing by (20, 10).
            rt::Matrix m(1, 0, 0, 1, -p.bounds.x, -p.bounds.y);
            cell->draw(*p.object, &m, nullptr, &artwork);
            p.cell.drewSomething = differsFromChecker(*cell, artwork);
        } else {
            cell->fillRect(artwork, FAILED);
            // Being 8 narrower and drawn 4 pixels in, the message keeps an equal margin left and
            // right.
            auto message = caption(p.cell.error, at.artworkWidth - 8, 0xFFFFFF, true);
            rt::Matrix m(1, 0, 0, 1, 4, 4);
            cell->draw(*message, &m, nullptr, &artwork);
            result.failures.push_back(p.cell.error);
        }
        std::string name = p.cell.className + (p.cell.label.empty() ? "" : "\n@" + p.cell.label);
        auto label = caption(name, at.width, 0xFFFFFF, true);
        // The name starts 2 pixels below the artwork and is clipped to the rest of the strip that
        // CAPTION_HEIGHT added to the cell.
        rt::Rectangle captionArea(0, at.artworkHeight + 2, at.width, CAPTION_HEIGHT - 2);
        rt::Matrix m(1, 0, 0, 1, 0, captionArea.y);
        cell->draw(*label, &m, nullptr, &captionArea);
        result.sheet->copyPixels(*cell, rt::Rectangle(0, 0, cell->width(), cell->height()), rt::Point(at.x, at.y));
        result.cells.push_back(std::move(p.cell));
    }
    // The file as a whole is reported only when something was built and nothing drew. One blank
    // symbol beside a visible one is no failure, and a sheet of failed cells has its reasons
    // listed already.
    bool built = std::any_of(result.cells.begin(), result.cells.end(), [](auto& c) { return c.error.empty(); });
    bool drawn = std::any_of(result.cells.begin(), result.cells.end(), [](auto& c) { return c.drewSomething; });
    if (built && !drawn)
        result.failures.push_back(manifest.filename().string() + ": no symbol draws anything");
    return result;
}

// A failed open leaves the stream in a failed state too, so the one test after writing also covers
// a path that cannot be opened.
void SymbolSheet::write(const rt::BitmapData& sheet, const std::filesystem::path& file)
{
    auto bytes = PngEncoder::encode(sheet);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error(file.string() + ": cannot be written");
}

// Captions use Futura Medium themselves, so this has to run before draw even for artwork that
// holds no text.
void SymbolSheet::prepareText()
{
    // The names the art's text formats use, on the files the program registers them with.
    for (auto [name, file] : {std::pair {"Futura-Bold", "DejaVuSans-Bold.ttf"},
             std::pair {"Futura Medium", "DejaVuSans.ttf"}, std::pair {"Airstream", "DejaVuSerif-Bold.ttf"}})
        rt::Font::registerFont(name, file);
    rt::TextMetricsProvider::install(std::make_shared<PangoTextMetrics>());
}

} // namespace brimble
