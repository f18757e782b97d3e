/*
 * Tests Sound from loading to playing, with sample files and generated bytes. A ManualLoop
 * delivers the events and moves the clock, while decoding runs on a worker, so loadBytes() runs
 * the loop until an end event arrives and checks the count of loads in flight around it. The
 * playing tests use the null sink, which follows the loop clock and records starts, so positions
 * can be compared exactly.
 */
#include "runtime/media/Sound.h"

#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/media/MediaDecoder.h"
#include "runtime/media/NullAudioOutput.h"
#include "runtime/media/PcmTrack.h"
#include "runtime/media/SoundChannel.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace rt {
namespace {

// A file that cannot be opened gives an empty vector, which a test then sees as a load ending in
// ioError.
std::vector<std::uint8_t> readSample(const std::string& relative)
{
    std::ifstream f(std::string(BRIMBLE_STORAGE_DIR) + "/samples/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

struct Outcome {
    std::vector<std::string> events;
    // Looks only at the last event, while the tests compare the whole list, so a second end event
    // would show as well.
    bool ended() const { return !events.empty() && (events.back() == "complete" || events.back() == "ioError"); }
};

// Loads bytes from memory and waits for the worker's verdict.
std::shared_ptr<Sound> loadBytes(testing::ManualLoop& loop, const std::vector<std::uint8_t>& bytes, Outcome& out)
{
    auto sound = Sound::create();
    sound->addEventListener(Event::COMPLETE, [&out] { out.events.push_back("complete"); });
    sound->addEventListener(IOErrorEvent::IO_ERROR, [&out] { out.events.push_back("ioError"); });
    auto array = ByteArray::create(bytes);
    // The counter belongs to the process, so the checks compare with its value at the start
    // instead of with 0.
    const int before = Sound::loadsInFlight();
    sound->loadCompressedDataFromByteArray(*array);
    EXPECT_EQ(Sound::loadsInFlight(), before + 1);
    // The limit keeps a load that never reports from hanging the run; the test then fails here.
    EXPECT_TRUE(loop->runUntil([&] { return out.ended(); }, 20000));
    // Completed or failed, the load no longer counts.
    EXPECT_EQ(Sound::loadsInFlight(), before);
    return sound;
}

TEST(Sound, DecodesMp3AndAacFromMemoryToTheirLength)
{
    for (const char* file : {"long/long.mp3", "long/long.m4a", "free/tone0.mp3", "aac/stereo/15s/HD/tone1.m4a"}) {
        testing::ManualLoop loop;
        Outcome out;
        auto sound = loadBytes(loop, readSample(file), out);
        ASSERT_EQ(out.events, std::vector<std::string> {"complete"}) << file;
        // The expected length follows from the path: 30 s for "long", 15 s for "15s" and 10 s for
        // the rest.
        double expected = std::string(file).find("long") != std::string::npos ? 30000
            : std::string(file).find("15s") != std::string::npos              ? 15000
                                                                              : 10000;
        // The margin of 100 ms leaves room for the padding that MP3 and AAC encoders add around
        // the audio.
        EXPECT_NEAR(sound->length(), expected, 100) << file;
    }
}

TEST(Sound, BodiesThatAreNotPlayableEndInIoError)
{
    auto aac = readSample("long/long.m4a");
    std::vector<std::uint8_t> html {
        '<', 'h', 't', 'm', 'l', '>', 'N', 'o', 't', ' ', 'f', 'o', 'u', 'n', 'd', '<', '/', 'h', 't', 'm', 'l', '>'};
    // Each body fails for a different reason: not audio at all, no bytes, a file cut to its first
    // third, and a container without sound.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"html page", html},
        {"empty", {}},
        {"truncated",
            std::vector<std::uint8_t>(aac.begin(), aac.begin() + static_cast<std::ptrdiff_t>(aac.size() / 3))},
        {"no audio track", readSample("long/noaudio.mp4")},
    };
    for (auto& c : cases) {
        testing::ManualLoop loop;
        Outcome out;
        auto sound = loadBytes(loop, c.bytes, out);
        EXPECT_EQ(out.events, std::vector<std::string> {"ioError"}) << c.name;
        // fail() drops the track, so there is nothing left to play, even if part of the body was
        // decoded.
        EXPECT_EQ(sound->play(), nullptr) << c.name;
    }
}

TEST(Sound, ALoadDroppedOrStartedAgainCountsOnceAndNotAfterIt)
{
    testing::ManualLoop loop;
    auto bytes = ByteArray::create(readSample("long/long.mp3"));
    const int before = Sound::loadsInFlight();
    {
        auto sound = Sound::create();
        sound->loadCompressedDataFromByteArray(*bytes);
        // The second load first counts the running one out through reset() and then counts itself
        // in, so the total rises by 1 and not by 2.
        sound->loadCompressedDataFromByteArray(*bytes);
        EXPECT_EQ(Sound::loadsInFlight(), before + 1);
    }
    // Leaving the block destroys the sound in the middle of its load, and the destructor takes it
    // out of the count.
    EXPECT_EQ(Sound::loadsInFlight(), before);
    // The dropped decoder's report finds no sound to count out twice.
    loop->runUntil([] { return false; }, 200);
    EXPECT_EQ(Sound::loadsInFlight(), before);
}

TEST(Sound, LimitsOnSizeAndDurationEndInIoError)
{
    auto bytes = readSample("long/long.mp3");
    {
        testing::ManualLoop loop;
        // One byte less than the file has, the tightest limit that must still refuse it.
        media::MediaDecoder::setMaxBytes(bytes.size() - 1);
        Outcome out;
        loadBytes(loop, bytes, out);
        // The limits are static and outlast the test, so each is put back before the check for the
        // sake of the tests that follow.
        media::MediaDecoder::setMaxBytes(16ull * 1024 * 1024);
        EXPECT_EQ(out.events, std::vector<std::string> {"ioError"});
    }
    {
        testing::ManualLoop loop;
        // The file plays for 30 s, so a limit of 20 s is passed during decoding.
        media::MediaDecoder::setMaxDurationMs(20000);
        Outcome out;
        loadBytes(loop, bytes, out);
        media::MediaDecoder::setMaxDurationMs(600000);
        EXPECT_EQ(out.events, std::vector<std::string> {"ioError"});
    }
}

TEST(Sound, ChannelsFollowTheLoopClockOnTheNullSink)
{
    testing::ManualLoop loop;
    Outcome out;
    auto sound = loadBytes(loop, readSample("free/tone0.mp3"), out);
    ASSERT_EQ(out.events, std::vector<std::string> {"complete"});
    double length = sound->length();

    auto channel = sound->play();
    ASSERT_NE(channel, nullptr);
    int completes = 0;
    channel->addEventListener(Event::SOUND_COMPLETE, [&] { ++completes; });
    loop.advance(3200);
    EXPECT_DOUBLE_EQ(channel->position(), 3200);
    channel->stop();
    loop.advance(1000);
    // The clock went on for another second, but a stopped channel keeps the position it had.
    EXPECT_DOUBLE_EQ(channel->position(), 3200);

    auto resumed = sound->play(3200);
    resumed->addEventListener(Event::SOUND_COMPLETE, [&] { ++completes; });
    // Stops 1 ms short of the end, so nothing may have completed yet; the next 2 ms cross it. The
    // count of 1 also shows that the stopped channel sent no soundComplete.
    loop.advance(length - 3200 - 1);
    EXPECT_EQ(completes, 0);
    loop.advance(2);
    EXPECT_EQ(completes, 1);
    EXPECT_DOUBLE_EQ(resumed->position(), length);

    // One extra loop runs twice the length.
    auto looped = sound->play(0, 1);
    loop.advance(length + 500);
    // The position starts again with each loop: 500 ms into the second pass it reads 500, not the
    // length plus 500.
    EXPECT_DOUBLE_EQ(looped->position(), 500);
}

TEST(Sound, AVoiceWhoseRestIsBelowTheClocksStepStillEnds)
{
    // A rest the clock cannot add to the current time makes a timer due at once that finds the
    // track unplayed: the voice must end rather than wait again for ever.
    testing::ManualLoop loop;
    // Near 3200 neighbouring doubles lie about 4.5e-13 apart, so adding 1e-13 gives 3200 again.
    // From a clock at 0 the sum would differ and the case would not arise.
    loop.advance(3200);
    auto track = std::make_shared<media::PcmTrack>();
    // 44 frames last just under 1 ms, so the 10 ms below are more than enough for the voice to
    // end.
    std::vector<float> samples(44 * media::PcmTrack::CHANNELS, 0.0f);
    track->append(samples.data(), 44);
    track->finish();
    media::NullAudioOutput sink;
    int completes = 0;
    auto voice = sink.start(track, track->lengthMs() - 1e-13, 0, {}, [&] { ++completes; });
    loop.advance(10);
    EXPECT_EQ(completes, 1);
    EXPECT_DOUBLE_EQ(voice->positionMs(), track->lengthMs());
}

TEST(Sound, RawSamplesPlayAtOnceAtTheMixersRateAndTheSinkRecordsEachStart)
{
    testing::ManualLoop loop;
    struct Case {
        const char* name;
        const char* format;
        bool stereo;
        double rate;
        std::size_t samples;
        double lengthMs;
    } cases[] = {
        {"float stereo 44100", "float", true, 44100, 4410, 100},
        {"short mono 22050", "short", false, 22050, 2205, 100},
        {"short stereo 11025", "short", true, 11025, 5512, 499.9},
        {"no samples", "float", true, 44100, 0, 0},
    };
    auto& sink = media::AudioOutput::nullSink();
    for (const auto& c : cases) {
        auto bytes = ByteArray::create();
        std::size_t values = c.samples * (c.stereo ? 2 : 1);
        for (std::size_t i = 0; i < values; ++i) {
            if (std::string_view(c.format) == "float")
                bytes->writeFloat(0.25);
            else
                bytes->writeShort(8192);
        }
        // Writing left the position at the end, and loadPCMFromByteArray() reads from the position
        // onwards.
        bytes->setPosition(0);
        auto sound = Sound::create();
        sound->loadPCMFromByteArray(*bytes, c.samples, c.format, c.stereo, c.rate);
        EXPECT_NEAR(sound->length(), c.lengthMs, 0.1) << c.name;
        EXPECT_EQ(bytes->bytesAvailable(), 0u) << c.name;
        // The null sink is shared, so starts left by earlier cases would spoil the count below.
        sink.clearStarts();
        SoundTransform quiet(0.7);
        ASSERT_NE(sound->play(0, 0, &quiet), nullptr) << c.name;
        ASSERT_EQ(sink.starts().size(), 1u) << c.name;
        EXPECT_DOUBLE_EQ(sink.starts()[0].transform.volume, 0.7) << c.name;
        EXPECT_NEAR(sink.starts()[0].lengthMs, c.lengthMs, 0.1) << c.name;
    }
}

TEST(Sound, RawSamplesRefuseAnUnknownFormatAndShortInput)
{
    auto bytes = ByteArray::create();
    bytes->writeFloat(0.5);
    bytes->setPosition(0);
    auto sound = Sound::create();
    EXPECT_THROW(sound->loadPCMFromByteArray(*bytes, 1, "double"), ArgumentError);
    // A rate of 0 would make the resampling step 0 and the number of frames infinite, so it is
    // refused before that division.
    EXPECT_THROW(sound->loadPCMFromByteArray(*bytes, 1, "float", true, 0), ArgumentError);
    // One float is half a stereo frame.
    EXPECT_THROW(sound->loadPCMFromByteArray(*bytes, 1, "float", true), EOFError);
    // After three refusals nothing has been read and no track was set, which is why play() returns
    // null.
    EXPECT_EQ(bytes->position(), 0u);
    EXPECT_EQ(sound->play(), nullptr);
}

} // namespace
} // namespace rt
