#include "runtime/display/Loader.h"

#include "runtime/display/Bitmap.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/IoChannel.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/ProgressEvent.h"

#include <thread>

namespace rt {

namespace {
Loader::Decoder& decoder()
{
    static Loader::Decoder d;
    return d;
}
Loader::PixelDecoder& pixelDecoder()
{
    static Loader::PixelDecoder d;
    return d;
}
Loader::Fetcher& fetcher()
{
    static Loader::Fetcher f;
    return f;
}
} // namespace

std::shared_ptr<Loader> Loader::create()
{
    return std::shared_ptr<Loader>(new Loader());
}

Loader::~Loader()
{
    if (_channel)
        _channel->detach();
}

void Loader::setDecoder(Decoder d)
{
    decoder() = std::move(d);
}
void Loader::setPixelDecoder(PixelDecoder d)
{
    pixelDecoder() = std::move(d);
}
void Loader::setFetcher(Fetcher f)
{
    fetcher() = std::move(f);
}

std::shared_ptr<BitmapData> Loader::decodePixels(const std::vector<std::uint8_t>& bytes)
{
    try {
        if (pixelDecoder())
            return pixelDecoder()(bytes);
        if (decoder()) {
            auto bitmap = std::dynamic_pointer_cast<Bitmap>(decoder()(bytes));
            return bitmap ? bitmap->bitmapData() : nullptr;
        }
    } catch (...) {
        // Whatever went wrong, these bytes are no picture.
    }
    return nullptr;
}

void Loader::loadBytes(std::vector<std::uint8_t> bytes)
{
    std::uint64_t generation = ++_generation;
    std::weak_ptr<Loader> weak = std::static_pointer_cast<Loader>(sharedDisplayObject());
    auto data = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
    postTask([weak, generation, data] {
        if (auto self = weak.lock())
            self->finish(generation, *data);
    });
}

void Loader::load(const std::string& url)
{
    std::uint64_t generation = ++_generation;
    _info->_url = url;
    std::weak_ptr<Loader> weak = std::static_pointer_cast<Loader>(sharedDisplayObject());
    if (!fetcher()) {
        postTask([weak, generation, url] {
            if (auto self = weak.lock())
                self->fail(generation, "Error #2035: URL Not Found. URL: " + url, 2035);
        });
        return;
    }
    fetcher()(
        url,
        [weak, generation](std::vector<std::uint8_t> bytes) {
            if (auto self = weak.lock())
                self->finish(generation, bytes);
        },
        [weak, generation](std::string text) {
            if (auto self = weak.lock())
                self->fail(generation, text, 2035);
        },
        [weak, generation](std::uint64_t loaded, std::uint64_t total) {
            if (auto self = weak.lock())
                self->progress(generation, loaded, total);
        });
}

void Loader::finish(std::uint64_t generation, const std::vector<std::uint8_t>& bytes)
{
    if (generation != _generation)
        return;
    if (bytes.size() > MAX_BYTES) {
        fail(generation,
            "Error #2124: Loaded file is too large: " + std::to_string(bytes.size()) + " bytes, at most "
                + std::to_string(MAX_BYTES) + ".",
            2124);
        return;
    }
    if (pixelDecoder()) {
        if (!_channel) {
            _channel = IoChannel::create();
            _channel->attachCurrentLoop();
        }
        std::weak_ptr<Loader> weak = std::static_pointer_cast<Loader>(sharedDisplayObject());
        std::thread([decode = pixelDecoder(), data = bytes, channel = _channel, weak, generation]() mutable {
            std::shared_ptr<BitmapData> pixels;
            try {
                pixels = decode(data);
            } catch (...) {
                // Whatever went wrong, these bytes are no image.
            }
            channel->post([weak, generation, pixels, data = std::move(data)]() mutable {
                if (auto self = weak.lock())
                    self->show(generation, pixels ? Bitmap::create(pixels) : nullptr, std::move(data));
            });
        }).detach();
        return;
    }
    show(generation, decoder() ? decoder()(bytes) : nullptr, bytes);
}

void Loader::show(std::uint64_t generation, std::shared_ptr<DisplayObject> content, std::vector<std::uint8_t> bytes)
{
    if (generation != _generation)
        return;
    if (!content) {
        fail(generation, "Error #2124: Loaded file is an unknown type.", 2124);
        return;
    }
    if (_content && _content->parent().get() == this)
        removeChild(_content);
    _content = content;
    addChild(content);
    _info->_content = content;
    _info->_bytesLoaded = _info->_bytesTotal = bytes.size();
    _info->_bytes = std::move(bytes);
    auto b = content->getBounds(content.get());
    _info->_width = b.width;
    _info->_height = b.height;
    _info->dispatchEvent(Event::INIT);
    _info->dispatchEvent(Event::COMPLETE);
}

void Loader::fail(std::uint64_t generation, const std::string& text, int errorID)
{
    if (generation != _generation)
        return;
    _info->dispatchEvent(std::make_shared<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false, text, errorID));
}

void Loader::progress(std::uint64_t generation, std::uint64_t loaded, std::uint64_t total)
{
    if (generation != _generation)
        return;
    _info->_bytesLoaded = loaded;
    _info->_bytesTotal = total;
    _info->dispatchEvent(
        std::make_shared<ProgressEvent>(ProgressEvent::PROGRESS, false, false, double(loaded), double(total)));
}

void Loader::close()
{
    ++_generation;
}

void Loader::unload()
{
    ++_generation;
    if (!_content)
        return;
    if (_content->parent().get() == this)
        removeChild(_content);
    _content.reset();
    _info->_content.reset();
    _info->dispatchEvent(Event::UNLOAD);
}

} // namespace rt
