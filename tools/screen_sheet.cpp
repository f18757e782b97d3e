// Tiles snapshots of the game's screens into one contact sheet: screen_sheet OUTPUT.png FOLDER...
// Every PNG under the folders (in name order, sub-folders included) becomes a cell, scaled to one
// width, under it its folder and step ("new-game, step 12"), each folder (a journey) from a row of
// its own, so that a reviewer sees every screen a journey reached at a glance. A folder's own
// sheet.png is left out. Exits 1 when no picture can be read, naming each that cannot.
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
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int CellWidth = 240;
constexpr int Columns = 8;
constexpr int Padding = 8;
constexpr int CaptionHeight = 36;
constexpr int MaxCellHeight = 480;
// The largest side a picture may have.
constexpr int MaxSide = 8191;

std::shared_ptr<rt::BitmapData> readPng(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        return nullptr;
    return brimble::PngDecoder::decode(bytes);
}

// "new-game, step 12" for new-game/step-012.png; any other name as it stands.
std::string captionOf(const fs::path& relative)
{
    const std::string stem = relative.stem().string();
    std::string caption = relative.parent_path().string();
    if (stem.rfind("step-", 0) == 0 && stem.size() > 5
        && stem.find_first_not_of("0123456789", 5) == std::string::npos) {
        const auto number = stem.find_first_not_of('0', 5);
        caption += (caption.empty() ? "step " : ", step ") + (number == std::string::npos ? "0" : stem.substr(number));
        return caption;
    }
    return relative.string();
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
                // A journey's own sheet of its steps would only repeat them, smaller.
                if (entry.is_regular_file() && entry.path().extension() == ".png"
                    && entry.path() != fs::absolute(output) && entry.path().filename() != "sheet.png")
                    files.emplace_back(fs::relative(entry.path(), folder).string(), entry.path());
            }
        }
        std::sort(files.begin(), files.end());

        rt::testing::ManualLoop loop;
        brimble::Renderer renderer;
        renderer.install();
        brimble::SymbolSheet::prepareText();

        struct Cell {
            std::string group;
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
            const fs::path relative = caption;
            cells.push_back({relative.parent_path().string(), captionOf(relative), picture});
        }
        if (cells.empty()) {
            std::cerr << "screen_sheet: no snapshot to tile\n";
            return 1;
        }
        // Each journey starts a row of its own, so that its steps read left to right together.
        const int columns = std::min<int>(Columns, int(cells.size()));
        std::vector<std::pair<int, int>> places; // column, row
        int row = 0;
        int column = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (column == columns || (i > 0 && cells[i].group != cells[i - 1].group)) {
                column = 0;
                ++row;
            }
            places.emplace_back(column++, row);
        }
        const int rows = row + 1;
        const int pitchX = CellWidth + Padding;
        const int pitchY = cellHeight + CaptionHeight + Padding;
        // A picture holds at most MaxSide pixels a side: a long run goes on pages of whole rows,
        // OUTPUT-1.png, OUTPUT-2.png, ... (OUTPUT itself when one page holds it all).
        const int rowsPerPage = std::max(1, (MaxSide - Padding) / pitchY);
        const int pages = (rows + rowsPerPage - 1) / rowsPerPage;
        if (!output.parent_path().empty())
            fs::create_directories(output.parent_path());
        auto pageFile = [&](int page) {
            fs::path file = output;
            return file.replace_filename(
                output.stem().string() + "-" + std::to_string(page) + output.extension().string());
        };
        // Pages an earlier, longer run left would read as this run's.
        std::error_code ignored;
        if (pages > 1)
            fs::remove(output, ignored);
        for (int stale = pages > 1 ? pages + 1 : 1; fs::exists(pageFile(stale)); ++stale)
            fs::remove(pageFile(stale), ignored);
        for (int page = 0; page < pages; ++page) {
            const int firstRow = page * rowsPerPage;
            const int pageRows = std::min(rowsPerPage, rows - firstRow);
            auto stage = rt::Stage::create(Padding + columns * pitchX, Padding + pageRows * pitchY);
            stage->setColor(brimble::SymbolSheet::BACKGROUND & 0xFFFFFF);
            int shown = 0;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                if (places[i].second < firstRow || places[i].second >= firstRow + pageRows)
                    continue;
                ++shown;
                const double x = Padding + double(places[i].first) * pitchX;
                const double y = Padding + double(places[i].second - firstRow) * pitchY;
                auto bitmap = rt::Bitmap::create(cells[i].picture);
                const double scale = std::min(
                    double(CellWidth) / cells[i].picture->width(), double(cellHeight) / cells[i].picture->height());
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
            const fs::path file = pages > 1 ? pageFile(page + 1) : output;
            auto sheet = renderer.renderStage(*stage);
            brimble::SymbolSheet::write(*sheet, file);
            std::cout << file.string() << ": " << shown << " screens\n";
        }
        return failures ? 1 : 0;
    } catch (const std::exception& e) {
        std::cerr << "screen_sheet: " << e.what() << "\n";
        return 1;
    }
}
