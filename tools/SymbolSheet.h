#pragma once

#include "runtime/display/BitmapData.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rt::testing {
class ManualLoop;
}

namespace brimble {

class SymbolLibrary;

// A contact sheet of one manifest file: every symbol drawn through the renderer at its bounds on
// a neutral checker, its class name under it; a symbol with labels gets one cell per label, the
// frame it shows after a gotoAndStop to that label. A symbol that cannot be read, built or
// played gets a red cell with the error, and the error is listed; so is a sheet on which no
// symbol draws anything.
//
//   SymbolLibrary library;
//   SymbolSheet::loadInto(library, files);    // what can be read, so nested symbols resolve
//   auto result = SymbolSheet::draw(files[0], library, loop);
class SymbolSheet {
public:
    SymbolSheet() = delete;

    static constexpr std::uint32_t BACKGROUND = 0xFF3A3A3A;
    static constexpr std::uint32_t CHECKER_LIGHT = 0xFFD0D0D0;
    static constexpr std::uint32_t CHECKER_DARK = 0xFFB0B0B0;
    static constexpr std::uint32_t FAILED = 0xFFE5484D;
    static constexpr int CHECKER = 8;
    static constexpr int PADDING = 8;
    static constexpr int CAPTION_HEIGHT = 40;
    static constexpr int MIN_CELL_WIDTH = 200;
    static constexpr int MAX_SHEET_WIDTH = 2400;
    static constexpr int MAX_SYMBOL_SIDE = 2048;

    struct Cell {
        std::string className;
        std::string label; // empty: the symbol as built
        std::string error; // empty: drawn
        rt::Rectangle artwork; // where the symbol stands on the sheet
        bool drewSomething {false};
    };
    struct Result {
        std::shared_ptr<rt::BitmapData> sheet;
        std::vector<Cell> cells;
        // One line per failed cell, naming the symbol (and the label and frame).
        std::vector<std::string> failures;
    };

    // Adds every symbol of the files that can be read to the library; the rest is left for draw()
    // to report.
    static void loadInto(SymbolLibrary& library, const std::vector<std::filesystem::path>& files);
    // The sheet of one manifest file. Symbols are built by `library`; frame scripts run on `loop`.
    static Result draw(const std::filesystem::path& manifest, SymbolLibrary& library, rt::testing::ManualLoop& loop);
    // Writes the sheet as PNG; throws std::runtime_error naming the file when it cannot.
    static void write(const rt::BitmapData& sheet, const std::filesystem::path& file);
    // Registers the game's font names on their DejaVu files and installs the text metrics, as the
    // program does at start.
    static void prepareText();
};

} // namespace brimble
