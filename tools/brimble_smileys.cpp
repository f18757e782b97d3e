// Writes the compiled-in smiley set's manifest: brimble_smileys <assets/symbols/smileys.json>
#include "tools/SmileyManifest.h"
#include "ui/SmileyManager.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: brimble_smileys <manifest file>\n";
        return 2;
    }
    // Binary mode keeps the line ends just as the manifest has them; a file that cannot be opened
    // leads to exit code 1.
    std::ofstream out(argv[1], std::ios::binary);
    out << brimble::SmileyManifest::write(brimble::SmileyManager::SMILEYS_REPLACEMENTS());
    return out ? 0 : 1;
}
