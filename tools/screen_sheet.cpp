// Tiles snapshots of the game's screens into one contact sheet: screen_sheet OUTPUT.png FOLDER...
// Every PNG under the folders (in name order, sub-folders included) becomes a cell, scaled to one
// width, with its path under it, so that a reviewer sees every screen a journey reached at a
// glance. Exits 1 when no picture can be read, naming each that cannot.
#include "tools/SymbolSheet.h"

#include "render/PngDecoder.h"
#include "render/Renderer.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

constexpr int CellWidth = 240;
constexpr int Columns = 8;
constexpr int Padding = 8;
constexpr int CaptionHeight = 36;
constexpr int MaxCellHeight = 480;

std::shared_ptr<rt::BitmapData> readPng(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        return nullptr;
    return brimble::PngDecoder::decode(bytes);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: screen_sheet OUTPUT.png FOLDER...\n";
        return 2;
    }
    try {
        const fs::path output = argv[1];
        std::vector<std::pair<std::string, fs::path>> files;
        for (int i = 2; i < argc; ++i) {
            fs::path folder = argv[i];
            if (!fs::is_directory(folder)) {
                std::cerr << "screen_sheet: " << folder.string() << " is no folder\n";
                continue;
            }
            for (auto& entry : fs::recursive_directory_iterator(folder)) {
                if (entry.is_regular_file() && entry.path().extension() == ".png" && entry.path() != fs::absolute(output))
                    files.emplace_back(fs::relative(entry.path(), folder).string(), entry.path());
            }
        }
        std::sort(files.begin(), files.end());

        rt::testing::ManualLoop loop;
        brimble::Renderer renderer;
        renderer.install();
        brimble::SymbolSheet::prepareText();

        struct Cell {
            std::string caption;
            std::shared_ptr<rt::BitmapData> picture;
        };
        std::vector<Cell> cells;
        int failures = 0;
        int cellHeight = 0;
        for (auto& [caption, path] : files) {
            auto picture = readPng(path);
            if (!picture || picture->width() < 1) {
                std::cerr << "screen_sheet: cannot read " << path.string() << "\n";
                ++failures;
                continue;
            }
            cellHeight = std::max(cellHeight,
                std::min(MaxCellHeight, int(std::ceil(double(picture->height()) * CellWidth / picture->width()))));
            cells.push_back({ caption, picture });
        }
        if (cells.empty()) {
            std::cerr << "screen_sheet: no snapshot to tile\n";
            return 1;
        }
        const int columns = std::min<int>(Columns, int(cells.size()));
        const int rows = int((cells.size() + columns - 1) / columns);
        const int pitchX = CellWidth + Padding;
        const int pitchY = cellHeight + CaptionHeight + Padding;
        auto stage = rt::Stage::create(Padding + columns * pitchX, Padding + rows * pitchY);
        stage->setColor(brimble::SymbolSheet::BACKGROUND & 0xFFFFFF);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const double x = Padding + double(i % columns) * pitchX;
            const double y = Padding + double(i / columns) * pitchY;
            auto bitmap = rt::Bitmap::create(cells[i].picture);
            const double scale = std::min(double(CellWidth) / cells[i].picture->width(),
                double(cellHeight) / cells[i].picture->height());
            bitmap->setScaleX(scale);
            bitmap->setScaleY(scale);
            bitmap->setSmoothing(true);
            bitmap->setX(x);
            bitmap->setY(y);
            stage->addChild(bitmap);
            auto caption = rt::TextField::create();
            rt::TextFormat format;
            format.font = "Futura Medium";
            format.size = 14;
            format.color = 0xFFFFFF;
            caption->setDefaultTextFormat(format);
            caption->setX(x);
            caption->setY(y + cellHeight + 2);
            caption->setWidth(CellWidth);
            caption->setHeight(CaptionHeight - 4);
            caption->setWordWrap(true);
            caption->setMultiline(true);
            caption->setText(cells[i].caption);
            stage->addChild(caption);
        }
        auto sheet = renderer.renderStage(*stage);
        if (!output.parent_path().empty())
            fs::create_directories(output.parent_path());
        brimble::SymbolSheet::write(*sheet, output);
        std::cout << output.string() << ": " << cells.size() << " screens\n";
        return failures ? 1 : 0;
    } catch (const std::exception& e) {
        std::cerr << "screen_sheet: " << e.what() << "\n";
        return 1;
    }
}
