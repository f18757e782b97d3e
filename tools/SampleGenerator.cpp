/*
 * Encodes sine tones, a short clip without sound and PNG covers with FFmpeg, and writes them into
 * a folder tree. A tone or clip goes through one Output in a fixed order: open picks container and
 * encoder, the caller fills in the codec's fields, begin opens the encoder and writes the header,
 * send takes each frame, and end flushes and completes the file. A cover needs the encoder alone
 * and puts its packet into a plain file.
 */
#include "tools/SampleGenerator.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace brimble {

namespace {

// FFmpeg reports failure as a negative code; zero and positive results pass. The exception text is
// the caller's words followed by FFmpeg's own description of the code.
void check(int rc, const std::string& what)
{
    if (rc < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] {};
        av_strerror(rc, text, sizeof text);
        throw std::runtime_error(what + ": " + text);
    }
}

// One output file being written; frees everything however it ends.
struct Output {
    // The pointers start null so that the destructor can run after a failure at any step. The
    // stream belongs to format and is freed with it, so it has no release of its own.
    AVFormatContext* format {nullptr};
    AVCodecContext* codec {nullptr};
    AVFrame* frame {nullptr};
    AVPacket* packet {nullptr};
    AVStream* stream {nullptr};

    ~Output()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format) {
            // pb is set once begin has opened the file. It has to be closed before the context
            // that holds it is freed.
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    void open(const std::filesystem::path& file, const char* muxer, const char* encoder)
    {
        // The muxer is named outright, so the file's extension does not decide the container: an
        // .m4a file is written by the mp4 muxer.
        check(avformat_alloc_output_context2(&format, nullptr, muxer, file.c_str()), "muxer " + file.string());
        const AVCodec* c = avcodec_find_encoder_by_name(encoder);
        if (!c)
            throw std::runtime_error(std::string("no encoder ") + encoder);
        stream = avformat_new_stream(format, nullptr);
        codec = avcodec_alloc_context3(c);
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        if (!stream || !codec || !packet || !frame)
            throw std::runtime_error("out of memory");
    }

    // Call this after the codec's fields are set, as avcodec_open2 reads them. The stream's
    // parameters are copied only afterwards, because opening the encoder can fill in more of them.
    void begin(const std::filesystem::path& file)
    {
        // Containers such as mp4 keep the codec's setup data once, in their header. The encoder
        // has to be told so before it is opened.
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        check(avcodec_open2(codec, codec->codec, nullptr), "encoder");
        check(avcodec_parameters_from_context(stream->codecpar, codec), "parameters");
        // This is a request: avformat_write_header may put another time base in its place, which
        // is why send rescales each packet.
        stream->time_base = codec->time_base;
        check(avio_open(&format->pb, file.c_str(), AVIO_FLAG_WRITE), "open " + file.string());
        AVDictionary* options = nullptr;
        // The index first, so a player can start before the whole file is in.
        av_dict_set(&options, "movflags", "+faststart", 0);
        int rc = avformat_write_header(format, &options);
        // The call above leaves options the muxer did not know in the dictionary, so it is freed
        // before check gets a chance to throw.
        av_dict_free(&options);
        check(rc, "header");
    }

    // Encoders buffer, so one frame may yield no packet, one or several, and the loop takes
    // whatever is ready. A null frame starts the flush: the encoder gives out what it still holds
    // and accepts no more frames.
    void send(AVFrame* f)
    {
        check(avcodec_send_frame(codec, f), "encode");
        while (avcodec_receive_packet(codec, packet) >= 0) {
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The muxer takes over the packet's data and leaves the packet blank, so the same one
            // serves the next round.
            check(av_interleaved_write_frame(format, packet), "write");
        }
    }

    // The flush comes first, because packets still held by the encoder could not be added once the
    // trailer has completed the file.
    void end()
    {
        send(nullptr);
        check(av_write_trailer(format), "trailer");
    }
};

} // namespace

const std::vector<SampleGenerator::Variant>& SampleGenerator::variants()
{
    static const std::vector<Variant> all {
        {"free", "mp3", 1, 10, 64000},
        {"paid/20s", "mp3", 2, 20, 96000},
        {"paid/20sHD", "mp3", 2, 20, 192000},
        {"aac/mono/10s", "m4a", 1, 10, 48000},
        {"aac/stereo/10s", "m4a", 2, 10, 96000},
        {"aac/mono/15s", "m4a", 1, 15, 48000},
        {"aac/stereo/15s/SD", "m4a", 2, 15, 96000},
        {"aac/stereo/15s/HD", "m4a", 2, 15, 192000},
    };
    return all;
}

// Tone 0 is 220 Hz, tone 3 is an octave up at 440 Hz and tone 4 is about 554 Hz. The 12.0 makes
// the division one of doubles; with a plain 12, tones 0 to 2 would come out the same.
double SampleGenerator::pitch(int tone)
{
    // Four semitones apart from A3.
    return 220.0 * std::pow(2.0, tone * 4 / 12.0);
}

void SampleGenerator::writeTone(const std::filesystem::path& file, const std::string& extension, int channels,
    double seconds, double hz, int bitRate)
{
    bool mp3 = extension == "mp3";
    Output out;
    out.open(file, mp3 ? "mp3" : "mp4", mp3 ? "libmp3lame" : "aac");
    out.codec->sample_rate = 44100;
    out.codec->bit_rate = bitRate;
    av_channel_layout_default(&out.codec->ch_layout, channels);
    out.codec->sample_fmt = AV_SAMPLE_FMT_NONE;
    // Planar float wins wherever it stands in the encoder's list, and planar 16-bit is taken only
    // while nothing is chosen yet. Both keep each channel in a plane of its own, which the fill
    // loop below relies on.
    for (const AVSampleFormat* f = out.codec->codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f) {
        if (*f == AV_SAMPLE_FMT_FLTP || (*f == AV_SAMPLE_FMT_S16P && out.codec->sample_fmt == AV_SAMPLE_FMT_NONE))
            out.codec->sample_fmt = *f;
    }
    // One tick is one sample, so a frame's pts is simply the index of its first sample.
    out.codec->time_base = AVRational {1, 44100};
    out.begin(file);

    AVSampleFormat fmt = out.codec->sample_fmt;
    if (fmt != AV_SAMPLE_FMT_FLTP && fmt != AV_SAMPLE_FMT_S16P)
        throw std::runtime_error("unexpected sample format");
    // The encoder sets frame_size when it is opened, so this can be read only after begin. Zero
    // means that it takes frames of varying length.
    int frameSize = out.codec->frame_size > 0 ? out.codec->frame_size : 1024;
    auto total = static_cast<std::int64_t>(seconds * 44100);
    std::int64_t at = 0;
    while (at < total) {
        // The last frame is cut to what remains: 10 seconds are 441000 samples, which at 1024 a
        // frame make 430 full frames and one of 680.
        int n = static_cast<int>(std::min<std::int64_t>(frameSize, total - at));
        // The encoder may still hold a reference to the previous buffer, so each round lets go of
        // it and gets a new one instead of writing over it. Unreferencing also resets the frame's
        // fields, so they are set again each time.
        av_frame_unref(out.frame);
        out.frame->nb_samples = n;
        out.frame->format = fmt;
        out.frame->sample_rate = 44100;
        check(av_channel_layout_copy(&out.frame->ch_layout, &out.codec->ch_layout), "layout");
        check(av_frame_get_buffer(out.frame, 0), "frame");
        for (int c = 0; c < channels; ++c) {
            for (int i = 0; i < n; ++i) {
                // The phase comes from the sample's index in the whole file, so the wave runs on
                // without a jump between frames. The peak is half of full scale, 16383 in 16-bit
                // samples.
                double v = 0.5 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(at + i) / 44100.0);
                if (fmt == AV_SAMPLE_FMT_FLTP)
                    reinterpret_cast<float*>(out.frame->data[c])[i] = static_cast<float>(v);
                else
                    reinterpret_cast<std::int16_t*>(out.frame->data[c])[i] = static_cast<std::int16_t>(v * 32767);
            }
        }
        out.frame->pts = at;
        out.send(out.frame);
        at += n;
    }
    out.end();
}

// One second of video at 10 frames a second, in a file with no audio stream.
void SampleGenerator::writeVideoOnly(const std::filesystem::path& file)
{
    Output out;
    out.open(file, "mp4", "mpeg4");
    out.codec->width = 32;
    out.codec->height = 32;
    out.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    out.codec->time_base = AVRational {1, 10};
    out.codec->framerate = AVRational {10, 1};
    out.begin(file);
    for (int i = 0; i < 10; ++i) {
        av_frame_unref(out.frame);
        out.frame->format = AV_PIX_FMT_YUV420P;
        out.frame->width = 32;
        out.frame->height = 32;
        check(av_frame_get_buffer(out.frame, 0), "frame");
        for (int p = 0; p < 3; ++p) {
            // YUV420P halves both colour planes in each direction, to 16 by 16. Their constant 128
            // is neutral, so the picture is grey, and its brightness value climbs from 0 to 144
            // over the ten frames. Rows are linesize bytes apart, which may be more than their
            // width.
            int h = p == 0 ? 32 : 16;
            for (int y = 0; y < h; ++y)
                std::fill_n(out.frame->data[p] + y * out.frame->linesize[p], p == 0 ? 32 : 16,
                    static_cast<std::uint8_t>(p == 0 ? 16 * i : 128));
        }
        out.frame->pts = i;
        out.send(out.frame);
    }
    out.end();
}

// Each directory is made before it is written to, since opening a file does not create its folder.
// A full run writes 48 files: 8 variants of 5 tones, 3 under long and 5 covers.
void SampleGenerator::writeAll(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    av_log_set_level(AV_LOG_ERROR);
    for (const auto& v : variants()) {
        fs::path dir = folder / "samples" / v.dir;
        fs::create_directories(dir);
        for (int k = 0; k < TONES; ++k)
            writeTone(dir / ("tone" + std::to_string(k) + "." + v.extension), v.extension, v.channels, v.seconds,
                pitch(k), v.bitRate);
    }
    fs::path longDir = folder / "samples" / "long";
    fs::create_directories(longDir);
    writeTone(longDir / "long.mp3", "mp3", 2, 30, 440, 128000);
    writeTone(longDir / "long.m4a", "m4a", 2, 30, 440, 128000);
    writeVideoOnly(longDir / "noaudio.mp4");

    fs::path albums = folder / "albums";
    fs::create_directories(albums);
    for (int k = 0; k < TONES; ++k)
        writeCover(albums / ("cover" + std::to_string(k) + ".png"), k);
}

// The picture is painted straight into the frame's buffer and encoded to one packet. That packet
// is already a complete PNG file, so no muxer is involved.
void SampleGenerator::writeCover(const std::filesystem::path& file, int tone)
{
    const AVCodec* c = avcodec_find_encoder(AV_CODEC_ID_PNG);
    if (!c)
        throw std::runtime_error("no PNG encoder");
    Output out; // only its codec, frame and packet
    out.codec = avcodec_alloc_context3(c);
    out.frame = av_frame_alloc();
    out.packet = av_packet_alloc();
    if (!out.codec || !out.frame || !out.packet)
        throw std::runtime_error("out of memory");
    constexpr int side = COVER_SIDE;
    out.codec->width = side;
    out.codec->height = side;
    out.codec->pix_fmt = AV_PIX_FMT_RGB24;
    out.codec->time_base = AVRational {1, 1};
    check(avcodec_open2(out.codec, c, nullptr), "PNG encoder");
    out.frame->format = AV_PIX_FMT_RGB24;
    out.frame->width = side;
    out.frame->height = side;
    check(av_frame_get_buffer(out.frame, 0), "frame");
    // The house look of a cover: a rounded square in a palette colour picked by a hash of the
    // cover's number, on the screen background, with a white note; the same number always gives
    // the same picture. The pages show a cover through a frame about 93 of its pixels wide, centred
    // in some and from its top edge in others: the margin keeps the whole square in every such
    // frame.
    static constexpr std::uint32_t palette[]
        = {0x00A1D6, 0x116785, 0x92C709, 0xE5484D, 0xFDC83D, 0x2B1B4A, 0x188FCD, 0x4C626D};
    // The product wraps at 32 bits and its upper half picks the colour: tone 0 gives index 0, and
    // tone 1 gives 40503 % 8 = 7.
    const std::uint32_t fill = palette[(static_cast<std::uint32_t>(tone) * 2654435761u >> 16) % std::size(palette)];
    // In hundredths of the side.
    auto at = [](double hundredths) { return hundredths * side / 100; };
    // lo and hi bound the centres of the corner circles, 25 and 75 for a side of 100. Only the
    // distance beyond them counts, so the radius test bites in the corners alone. At (8, 8) both
    // distances are 17, and 578 is more than 18 squared, 324, so the point is outside.
    auto inRoundedSquare = [&](double x, double y) {
        const double inset = at(7), radius = at(18), lo = inset + radius, hi = side - inset - radius;
        if (x < inset || y < inset || x > side - inset || y > side - inset)
            return false;
        double dx = x < lo ? lo - x : (x > hi ? x - hi : 0);
        double dy = y < lo ? lo - y : (y > hi ? y - hi : 0);
        return dx * dx + dy * dy <= radius * radius;
    };
    // A round head, a stem rising from its right side and a flag going right from the stem's top;
    // y grows downwards.
    auto inNote = [&](double x, double y) {
        double hx = x - at(42), hy = y - at(65);
        bool head = hx * hx + hy * hy <= at(12.5) * at(12.5);
        bool stem = x >= at(49) && x <= at(55) && y >= at(25) && y <= at(65);
        bool flag = x >= at(55) && x <= at(69) && y >= at(25) && y <= at(33);
        return head || stem || flag;
    };
    // Each pixel is the mean of a grid of samples inside it: soft edges, which look less jagged
    // where a page shows the cover enlarged without smoothing.
    constexpr int samples = 4;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            double sum[3] {};
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    // With 4 samples a side the points lie 0.125, 0.375, 0.625 and 0.875 into the
                    // pixel, evenly about its centre.
                    const double px = x + (sx + 0.5) / samples, py = y + (sy + 0.5) / samples;
                    const std::uint32_t rgb = !inRoundedSquare(px, py) ? 0xE8F0F4 : (inNote(px, py) ? 0xFFFFFF : fill);
                    for (int c = 0; c < 3; ++c)
                        sum[c] += (rgb >> (16 - 8 * c)) & 0xFF;
                }
            }
            std::uint8_t* p = out.frame->data[0] + y * out.frame->linesize[0] + x * 3;
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<std::uint8_t>(std::lround(sum[c] / (samples * samples)));
        }
    }
    check(avcodec_send_frame(out.codec, out.frame), "encode cover");
    check(avcodec_receive_packet(out.codec, out.packet), "encode cover");
    std::ofstream f(file, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.packet->data), out.packet->size);
    if (!f)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace brimble
