// Writes the compiled-in sound effects' source: brimble_tones <output.cpp>
#include "tools/ToneGenerator.h"
#include "ui/SoundBundler.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: brimble_tones <source file>\n";
        return 2;
    }
    // A sound's place in the table sets its pitch and length, so reordering the table changes the
    // tones. The rate is the one SoundBundler declares.
    std::string text
        = brimble::ToneGenerator::source(brimble::SoundBundler::sounds(), brimble::SoundBundler::SAMPLE_RATE);
    std::ofstream out(argv[1], std::ios::binary);
    out << text;
    return out ? 0 : 1;
}
