// Draws one contact sheet per manifest file: symbol_sheet OUTPUT_DIRECTORY [MANIFEST...]. Without
// manifests, every file of the game's symbols folder. Exits 1 naming each symbol that fails.
#include "tools/SymbolSheet.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/WidgetBases.h"
#include "render/Renderer.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/ManualLoop.h"

#include <algorithm>
#include <exception>
#include <iostream>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: symbol_sheet OUTPUT_DIRECTORY [MANIFEST...]\n";
        return 2;
    }
    try {
        fs::path output = argv[1];
        std::vector<fs::path> game;
        for (auto& entry : fs::directory_iterator(BRIMBLE_SYMBOLS_DIR)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                game.push_back(entry.path());
        }
        std::sort(game.begin(), game.end());
        std::vector<fs::path> sheets(argv + 2, argv + argc);
        if (sheets.empty())
            sheets = game;
        fs::create_directories(output);

        rt::testing::ManualLoop loop;
        rt::Stage::create(640, 960);
        brimble::Renderer renderer;
        renderer.install();
        brimble::SymbolSheet::prepareText();
        brimble::SymbolLibrary library;
        brimble::WidgetBases::registerAll(library);
        // The named files first, so that their symbols are the ones drawn; the game's own then
        // resolve the symbols they nest.
        brimble::SymbolSheet::loadInto(library, sheets);
        brimble::SymbolSheet::loadInto(library, game);

        int failures = 0;
        for (auto& file : sheets) {
            auto result = brimble::SymbolSheet::draw(file, library, loop);
            fs::path png = output / (file.stem().string() + ".png");
            brimble::SymbolSheet::write(*result.sheet, png);
            for (auto& f : result.failures)
                std::cerr << "symbol_sheet: " << file.filename().string() << ": " << f << "\n";
            failures += int(result.failures.size());
            std::cout << png.string() << ": " << result.cells.size() << " cells\n";
        }
        return failures ? 1 : 0;
    } catch (const std::exception& e) {
        std::cerr << "symbol_sheet: " << e.what() << "\n";
        return 1;
    }
}
