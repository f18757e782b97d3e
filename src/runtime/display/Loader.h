#pragma once

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/loop/EventDispatcher.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace rt {

class BitmapData;
class IoChannel;
class Loader;

// What a Loader reports its progress on: "open", "progress", "init", "complete", "ioError", "unload".
class LoaderInfo : public EventDispatcher {
public:
    std::shared_ptr<DisplayObject> content() const { return _content.lock(); }
    std::uint64_t bytesLoaded() const { return _bytesLoaded; }
    std::uint64_t bytesTotal() const { return _bytesTotal; }
    const std::string& url() const { return _url; }
    double width() const { return _width; }
    double height() const { return _height; }
    // The bytes the content was made from (empty until a load has completed).
    const std::vector<std::uint8_t>& bytes() const { return _bytes; }
    // There is no cross-domain sandbox here: loaded content is always open to the game.
    bool childAllowsParent() const { return true; }

private:
    friend class Loader;
    std::vector<std::uint8_t> _bytes;
    std::weak_ptr<DisplayObject> _content;
    std::uint64_t _bytesLoaded {0};
    std::uint64_t _bytesTotal {0};
    std::string _url;
    double _width {0};
    double _height {0};
};

// Loads an image into the display list. Fetching and decoding plug in: setFetcher, and setDecoder
// or setPixelDecoder. Without a decoder every load ends, on a later loop turn, in "ioError"
// ("Error #2124: Loaded file is an unknown type.").
class Loader : public DisplayObjectContainer {
    using Bytes = std::vector<std::uint8_t>;
    template<typename F>
    static constexpr bool BytesOnly
        = std::is_invocable_v<F&, const Bytes&> && !std::is_invocable_v<F&, const Bytes&, int>;

public:
    // Turns bytes into a display object (null: not an image it knows). A picture wider or higher
    // than `maxSide` is refused, from the file's header, before it is decoded. A decoder that
    // refuses for a reason it can name throws an rt::Error: its message and id become the load's
    // "ioError".
    using Decoder = std::function<std::shared_ptr<DisplayObject>(const std::vector<std::uint8_t>& bytes, int maxSide)>;

    // Bigger files end in "ioError" without being decoded: pictures are the only content. A
    // transfer is stopped as soon as it declares or delivers more.
    static constexpr std::size_t MAX_BYTES = 4u * 1024 * 1024;
    // The widest and highest picture a load accepts unless told less (setMaxSide): the largest
    // BitmapData.
    static constexpr int MAX_SIDE = 8191;
    // Pixel decoders run on this many worker threads, shared by every Loader; at most
    // MAX_WAITING_DECODES files of MAX_WAITING_BYTES in all wait for one, and a load that would
    // pass either ends in "ioError".
    static constexpr int DECODE_THREADS = 3;
    static constexpr std::size_t MAX_WAITING_DECODES = 256;
    static constexpr std::size_t MAX_WAITING_BYTES = 8 * MAX_BYTES;

    static std::shared_ptr<Loader> create();
    ~Loader() override;
    const ClassInfo& classInfo() const override;

    std::shared_ptr<DisplayObject> content() const { return _content; }
    const std::shared_ptr<LoaderInfo>& contentLoaderInfo() const { return _info; }
    void loadBytes(std::vector<std::uint8_t> bytes);
    // Only the decoder's fetch (when it has one) can load from a url; see setFetcher.
    void load(const std::string& url);
    // Stops a load in progress, its transfer included: nothing more is reported for it.
    void close();
    // Removes the content and sends "unload".
    void unload();
    // The widest and highest picture this Loader's later loads accept (1..MAX_SIDE); a larger one
    // ends in "ioError" without being decoded.
    void setMaxSide(int side);
    int maxSide() const { return _maxSide; }

    static void setDecoder(Decoder decoder);
    // A decoder that takes the bytes alone is not told the side limit: it is for pictures of
    // known origin.
    template<typename F>
    requires BytesOnly<F>
    static void setDecoder(F decoder)
    {
        setDecoder(Decoder([decoder = std::move(decoder)](const Bytes& bytes, int) mutable { return decoder(bytes); }));
    }
    // Turns bytes into pixels (null: not an image it knows), under the same rules as a Decoder.
    // It runs on a decoding thread, so it touches nothing but its input; the pixels are then shown
    // in a Bitmap on the script thread. When set, it is used instead of the decoder. Setting one
    // (null included) first drops the pictures waiting to be decoded (their loads end in "ioError")
    // and waits for those being decoded: the decoder it replaces runs no more once this returns.
    using PixelDecoder
        = std::function<std::shared_ptr<BitmapData>(const std::vector<std::uint8_t>& bytes, int maxSide)>;
    static void setPixelDecoder(PixelDecoder decoder);
    template<typename F>
    requires BytesOnly<F>
    static void setPixelDecoder(F decoder)
    {
        setPixelDecoder(
            PixelDecoder([decoder = std::move(decoder)](const Bytes& bytes, int) mutable { return decoder(bytes); }));
    }
    // Fetches a url's bytes, calling back with them or with an error text (whose "Error #N" gives
    // the "ioError"'s id; 2035 without one), and with the bytes loaded and expected (0: unknown) as
    // they arrive. It returns what stops the transfer: after that call nothing more of it is
    // reported (a call once it has ended does nothing).
    using Cancel = std::function<void()>;
    using Fetcher = std::function<Cancel(const std::string& url, std::function<void(std::vector<std::uint8_t>)> done,
        std::function<void(std::string)> failed,
        std::function<void(std::uint64_t loaded, std::uint64_t total)> progress)>;
    static void setFetcher(Fetcher fetcher);
    // Decodes a picture at once, on this thread, with the installed decoder (the pixel decoder
    // when set): the pixels, or null without a decoder or for bytes that are no picture it knows
    // or are larger than `maxSide`.
    static std::shared_ptr<BitmapData> decodePixels(const std::vector<std::uint8_t>& bytes, int maxSide = MAX_SIDE);

private:
    Loader() = default;
    void finish(std::uint64_t generation, const std::vector<std::uint8_t>& bytes);
    void show(std::uint64_t generation, std::shared_ptr<DisplayObject> content, std::vector<std::uint8_t> bytes);
    void fail(std::uint64_t generation, const std::string& text, int errorID);
    void progress(std::uint64_t generation, std::uint64_t loaded, std::uint64_t total);
    void cancelTransfer();

    std::shared_ptr<DisplayObject> _content;
    std::shared_ptr<LoaderInfo> _info {std::make_shared<LoaderInfo>()};
    std::uint64_t _generation {0};
    int _maxSide {MAX_SIDE};
    // Stops the fetch under way; empty when none is.
    Cancel _cancel;
    // Where decoding workers post their pixels; detached when the Loader goes.
    std::shared_ptr<IoChannel> _channel;
};

} // namespace rt
