#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace brimble {

// Writes the storage service's folder: song samples as sine tones of distinct pitch, in every
// variant the game asks for, and cover placeholders. Layout under the folder:
//   samples/free/toneK.mp3 (10 s), samples/paid/20s/toneK.mp3, samples/paid/20sHD/toneK.mp3 (20 s),
//   samples/aac/{mono,stereo}/10s/toneK.m4a, samples/aac/mono/15s/toneK.m4a,
//   samples/aac/stereo/15s/{SD,HD}/toneK.m4a, samples/long/long.{mp3,m4a} (30 s),
//   samples/long/noaudio.mp4 (video only), albums/coverK.png (COVER_SIDE square); K from 0 to
//   TONES - 1.
class SampleGenerator {
public:
    SampleGenerator() = delete;

    static constexpr int TONES = 5;
    // A cover's side in pixels, that of a music store's small artwork: the pages show a cover
    // through frames about 93 of its pixels wide, one of them enlarged.
    static constexpr int COVER_SIDE = 100;

    struct Variant {
        std::string dir; // under samples/
        std::string extension; // "mp3" or "m4a"
        int channels;
        int seconds;
        int bitRate;
    };
    static const std::vector<Variant>& variants();
    // The pitch of tone K in Hz.
    static double pitch(int tone);

    // Throws std::runtime_error when a file cannot be written.
    static void writeAll(const std::filesystem::path& folder);
    static void writeTone(const std::filesystem::path& file, const std::string& extension, int channels, double seconds,
        double hz, int bitRate);
    static void writeVideoOnly(const std::filesystem::path& file);
    static void writeCover(const std::filesystem::path& file, int tone);
};

} // namespace brimble
