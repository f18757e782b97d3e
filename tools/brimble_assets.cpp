// Writes the application directory given as the only argument.
#include "tools/AssetGenerator.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: brimble_assets DIRECTORY\n";
        return 2;
    }
    try {
        brimble::AssetGenerator::writeApplicationDirectory(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "brimble_assets: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
