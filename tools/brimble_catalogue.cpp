// Writes the built-in catalogue as a C++ source: brimble_catalogue game|devserver FILE.

#include "tools/CatalogueGenerator.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

// Leaves an identical file untouched and reports success, so its modification time stays and a
// build that goes by it has nothing to redo.
bool writeIfChanged(const char* path, const std::string& text)
{
    {
        // The inner scope closes the reader before the same path is opened for writing. Testing
        // the stream tells a missing file from an empty one.
        std::ifstream in(path, std::ios::binary);
        std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in && old == text)
            return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    // A wrong argument count matches neither kind, so one check covers both mistakes.
    std::string kind = argc == 3 ? argv[1] : "";
    if (kind != "game" && kind != "devserver") {
        std::cerr << "usage: brimble_catalogue game|devserver FILE\n";
        return 2;
    }
    try {
        brimble::CatalogueGenerator catalogue;
        if (!writeIfChanged(argv[2], kind == "game" ? catalogue.gameSource() : catalogue.devServerSource())) {
            std::cerr << "brimble_catalogue: cannot write " << argv[2] << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "brimble_catalogue: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
