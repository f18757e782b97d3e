/*
 * Fails when the smiley table or the generator changes without the committed JSON being written
 * again; the comparison is byte for byte, hence the binary read.
 */
#include "tools/SmileyManifest.h"

#include "ui/SmileyManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace brimble {
namespace {

TEST(SmileyManifest, TheCommittedManifestIsTheGeneratorsOutput)
{
    std::ifstream file(std::string(BRIMBLE_SYMBOLS_DIR) + "/smileys.json", std::ios::binary);
    std::stringstream committed;
    committed << file.rdbuf();
    EXPECT_EQ(committed.str(), SmileyManifest::write(SmileyManager::SMILEYS_REPLACEMENTS()))
        << "run brimble_smileys assets/symbols/smileys.json";
}

} // namespace
} // namespace brimble
