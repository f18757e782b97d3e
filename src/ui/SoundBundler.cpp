/*
 * Looks a sound up by its constant name, copies its embedded samples into a byte array and loads
 * them into a new sound object on each call.
 */
#include "ui/SoundBundler.h"

#include "runtime/media/Sound.h"
#include "runtime/values/ByteArray.h"

#include <stdexcept>
#include <string>

namespace brimble {

namespace embedded {
std::string_view soundBundlerPcm(std::string_view asset);
}

std::shared_ptr<rt::Sound> SoundBundler::create(std::string_view name)
{
    for (const auto& [constant, asset] : sounds()) {
        if (constant != name)
            continue;
        std::string_view pcm = embedded::soundBundlerPcm(asset);
        auto bytes = rt::ByteArray::create(std::vector<std::uint8_t>(pcm.begin(), pcm.end()));
        auto sound = rt::Sound::create();
        // A sample is a two-byte "short" on one channel, so 2000 bytes make 1000 samples.
        sound->loadPCMFromByteArray(*bytes, pcm.size() / 2, "short", false, SAMPLE_RATE);
        return sound;
    }
    // Reached when no entry of the table matches the name.
    throw std::invalid_argument("no embedded sound named " + std::string(name));
}

} // namespace brimble
