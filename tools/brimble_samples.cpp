// Writes the storage service's folder of generated song samples and covers.
#include "tools/SampleGenerator.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: brimble_samples FOLDER\n";
        return 2;
    }
    try {
        brimble::SampleGenerator::writeAll(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "brimble_samples: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
