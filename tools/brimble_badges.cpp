// Writes the compiled-in images' source: brimble_badges <output.cpp>
#include "tools/BadgeGenerator.h"
#include "ui/ImageBundler.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: brimble_badges <source file>\n";
        return 2;
    }
    // The whole text is made before the output is opened, so a failure while generating leaves an
    // existing file as it was.
    std::string text = brimble::BadgeGenerator::source(brimble::ImageBundler::images());
    std::ofstream out(argv[1], std::ios::binary);
    out << text;
    return out ? 0 : 1;
}
