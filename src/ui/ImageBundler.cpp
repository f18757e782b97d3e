/*
 * Matches a name, cut at its first dot, to the table and decodes that asset's embedded PNG into a
 * new bitmap.
 */
#include "ui/ImageBundler.h"

#include "core/log/Logger.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Loader.h"

#include <string>

namespace brimble {

namespace embedded {
std::string_view imageBundlerPng(std::string_view asset);
}

std::shared_ptr<rt::Bitmap> ImageBundler::create(std::string_view name)
{
    // Without a dot, find returns npos and substr keeps the whole name.
    std::string_view constant = name.substr(0, name.find('.'));
    for (const auto& [entry, asset] : images()) {
        if (entry != constant)
            continue;
        std::string_view png = embedded::imageBundlerPng(asset);
        auto data = rt::Loader::decodePixels(std::vector<std::uint8_t>(png.begin(), png.end()));
        // Falls to the shared warning, so a failed decode also reads as a missing name.
        if (!data)
            break;
        return rt::Bitmap::create(data);
    }
    Logger::warn("ImageBundler", "No embedded image named " + std::string(name));
    return nullptr;
}

} // namespace brimble
