#pragma once

#include "runtime/display/BitmapData.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// Writes the application directory: the application descriptor and the three splash images the
// pre-loader picks from by screen shape. The images are placeholders drawn here: a plain
// background with a disc in the middle.
class AssetGenerator {
public:
    AssetGenerator() = delete;

    static constexpr std::string_view DESCRIPTOR_FILE = "application.txt";
    static constexpr std::string_view APPLICATION_ID = "com.quillbrooke.brimble";
    static constexpr std::string_view FILENAME = "Brimble";
    static constexpr std::string_view VERSION_NUMBER = "3.6.0";

    struct Splash {
        std::string_view file;
        int width;
        int height;
    };
    static const std::vector<Splash>& splashes();

    // The descriptor text, in the key=value form rt::ApplicationDescriptor reads.
    static std::string descriptorText();
    static std::shared_ptr<rt::BitmapData> drawSplash(int width, int height);
    // Creates `directory` when missing and writes every file. Throws std::runtime_error naming
    // the file that cannot be written.
    static void writeApplicationDirectory(const std::filesystem::path& directory);
};

} // namespace brimble
