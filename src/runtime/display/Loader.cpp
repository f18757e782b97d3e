/*
 * Turns a url or a block of bytes into content shown under the Loader and reports the outcome as
 * events on its LoaderInfo. load hands the url to the installed fetcher, whose bytes reach finish;
 * loadBytes gets there through a posted task. finish decodes on the calling thread with the plain
 * decoder, or queues a job on the shared DecodePool when a pixel decoder is set, and the worker
 * posts its result through the IoChannel to show or fail. Each load, close and unload raises
 * _generation, and a callback carrying an older number is dropped, which is how superseded work is
 * silenced.
 */
#include "runtime/display/Loader.h"

#include "runtime/display/Bitmap.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/IoChannel.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/ProgressEvent.h"
#include "runtime/values/Error.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

namespace rt {

namespace {
// A static inside a function is built on first use, so a decoder can be installed from another
// file's static initialiser whatever order the files are initialised in.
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

constexpr int UNKNOWN_TYPE_ID = 2124;
const std::string UNKNOWN_TYPE = "Error #2124: Loaded file is an unknown type.";

// The size comes as text because progress may know just a lower bound and then passes "at least
// 4194305".
std::string tooLarge(const std::string& size)
{
    return "Error #2124: Loaded file is too large: " + size + " bytes, at most " + std::to_string(Loader::MAX_BYTES)
        + ".";
}

// The id an error text starts with ("Error #2036: ..."), else `otherwise`.
int errorIdOf(const std::string& text, int otherwise)
{
    constexpr std::string_view PREFIX = "Error #";
    if (text.rfind(PREFIX, 0) != 0)
        return otherwise;
    // "Error #2036: x" has its digits from index 7 and gives 2036; "Error #: x" has none there and
    // gives `otherwise`. At most six digits are read, so the id cannot overflow an int.
    int id = 0;
    std::size_t i = PREFIX.size();
    for (; i < text.size() && i < PREFIX.size() + 6 && text[i] >= '0' && text[i] <= '9'; ++i)
        id = id * 10 + (text[i] - '0');
    return i > PREFIX.size() ? id : otherwise;
}

// What a decoder made of the bytes: pixels or content, or the error it named.
template<typename T> struct Decoded {
    std::shared_ptr<T> result;
    std::string error;
    int errorID {UNKNOWN_TYPE_ID};
};

// Exceptions end here: one that left a worker's thread function would terminate the process. When
// result is null, error holds a text that fail can report.
template<typename T, typename F>
Decoded<T> decodeWith(const F& decode, const std::vector<std::uint8_t>& bytes, int side)
{
    Decoded<T> out;
    try {
        out.result = decode(bytes, side);
    } catch (const Error& e) {
        out.error = e.what();
        // An Error with id 0 names no id, so the default 2124 stays.
        if (e.errorID() != 0)
            out.errorID = e.errorID();
    } catch (...) {
        // Whatever else went wrong, these bytes are no picture.
    }
    if (!out.result && out.error.empty())
        out.error = UNKNOWN_TYPE;
    return out;
}

// The few threads every Loader's pixel decoding shares, so that a screen of many pictures starts
// no more threads than this and holds no more undecoded files than the Loader's bounds. The
// threads start with the first picture and are joined when the process ends.
class DecodePool {
public:
    struct Job {
        std::size_t bytes {0};
        std::function<void()> run;
        // Tells the job's Loader that it will not run.
        std::function<void()> drop;
    };

    DecodePool() = default;
    DecodePool(const DecodePool&) = delete;
    DecodePool& operator=(const DecodePool&) = delete;
    ~DecodePool()
    {
        {
            // Jobs still waiting are discarded without a call to their drop; a job already running
            // finishes before join returns.
            std::lock_guard lock(_mutex);
            _stopping = true;
            _waiting.clear();
            _waitingBytes = 0;
        }
        _wake.notify_all();
        for (auto& worker : _workers)
            worker.join();
    }

    // False, and the job is not kept, when it would pass the bounds of what waits.
    bool submit(Job job)
    {
        {
            std::lock_guard lock(_mutex);
            // The offered job counts too: seven waiting files of 4194304 bytes leave room for an
            // eighth, which makes exactly 33554432, and a ninth is refused. Jobs a worker has
            // taken no longer count.
            if (_waiting.size() >= Loader::MAX_WAITING_DECODES || _waitingBytes + job.bytes > Loader::MAX_WAITING_BYTES)
                return false;
            _waitingBytes += job.bytes;
            _waiting.push_back(std::move(job));
            // Fills up on the first accepted job and does nothing later, since workers stay until
            // the destructor.
            while (_workers.size() < static_cast<std::size_t>(Loader::DECODE_THREADS))
                _workers.emplace_back([this] { work(); });
        }
        _wake.notify_one();
        return true;
    }

    // Drops the waiting jobs (each told so) and waits until none runs.
    void settle()
    {
        std::deque<Job> dropped;
        {
            std::unique_lock lock(_mutex);
            // The queue is emptied before the wait, so a worker that finishes its job finds none
            // of these to take. The wait releases _mutex, which that worker needs to lower
            // _running.
            dropped.swap(_waiting);
            _waitingBytes = 0;
            _idle.wait(lock, [this] { return _running == 0; });
        }
        for (auto& job : dropped)
            job.drop();
    }

private:
    void work()
    {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stopping || !_waiting.empty(); });
            if (_stopping)
                return;
            Job job = std::move(_waiting.front());
            _waiting.pop_front();
            _waitingBytes -= job.bytes;
            ++_running;
            // Decoding runs unlocked, so other workers can take jobs and submit is not held up by
            // a slow picture.
            lock.unlock();
            job.run();
            // The job's captures, its copy of the decoder among them, are destroyed before
            // _running falls, so settle cannot return while a worker still holds them.
            job = {};
            lock.lock();
            if (--_running == 0)
                _idle.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Job> _waiting;
    std::size_t _waitingBytes {0};
    std::vector<std::thread> _workers;
    int _running {0};
    bool _stopping {false};
};

DecodePool& decodePool()
{
    static DecodePool pool;
    return pool;
}
} // namespace

std::shared_ptr<Loader> Loader::create()
{
    // The constructor is private, which rules out make_shared.
    return std::shared_ptr<Loader>(new Loader());
}

Loader::~Loader()
{
    cancelTransfer();
    if (_channel)
        _channel->detach();
}

void Loader::setDecoder(Decoder d)
{
    decoder() = std::move(d);
}
void Loader::setPixelDecoder(PixelDecoder d)
{
    // Settling comes first, so no queued or running job uses the old decoder once it is replaced.
    // This blocks the caller until running decodes end; a decoder that waits for this same thread
    // would deadlock here.
    decodePool().settle();
    pixelDecoder() = std::move(d);
}
void Loader::setFetcher(Fetcher f)
{
    fetcher() = std::move(f);
}

void Loader::setMaxSide(int side)
{
    // 0 becomes 1 and 9000 becomes 8191. finish reads the value when it starts a decode.
    _maxSide = std::clamp(side, 1, MAX_SIDE);
}

std::shared_ptr<BitmapData> Loader::decodePixels(const std::vector<std::uint8_t>& bytes, int maxSide)
{
    // Just the result is kept, so a decoder's error text is lost and the caller sees null.
    if (pixelDecoder())
        return decodeWith<BitmapData>(pixelDecoder(), bytes, maxSide).result;
    if (decoder()) {
        // The plain decoder may return any display object; one that is not a Bitmap has no pixels
        // to hand out and gives null.
        auto bitmap = std::dynamic_pointer_cast<Bitmap>(decodeWith<DisplayObject>(decoder(), bytes, maxSide).result);
        return bitmap ? bitmap->bitmapData() : nullptr;
    }
    return nullptr;
}

void Loader::cancelTransfer()
{
    // _cancel is emptied before the call, so a second or nested cancelTransfer finds nothing to
    // stop.
    if (auto cancel = std::exchange(_cancel, nullptr))
        cancel();
}

void Loader::loadBytes(std::vector<std::uint8_t> bytes)
{
    cancelTransfer();
    std::uint64_t generation = ++_generation;
    // The task holds the Loader weakly: a pending load does not keep it alive, and does nothing
    // once it is gone.
    std::weak_ptr<Loader> weak = std::static_pointer_cast<Loader>(sharedDisplayObject());
    auto data = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
    postTask([weak, generation, data] {
        if (auto self = weak.lock())
            self->finish(generation, *data);
    });
}

void Loader::load(const std::string& url)
{
    cancelTransfer();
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
    // The transfer has ended once either of these comes: its stop is then let go of.
    auto ended = [](Loader& self, std::uint64_t generation) {
        // A late end of an earlier transfer must not clear the stop that belongs to the current
        // one.
        if (generation == self._generation)
            self._cancel = nullptr;
    };
    _cancel = fetcher()(
        url,
        [weak, generation, ended](std::vector<std::uint8_t> bytes) {
            if (auto self = weak.lock()) {
                ended(*self, generation);
                self->finish(generation, bytes);
            }
        },
        [weak, generation, ended](std::string text) {
            if (auto self = weak.lock()) {
                ended(*self, generation);
                self->fail(generation, text, errorIdOf(text, 2035));
            }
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
        fail(generation, tooLarge(std::to_string(bytes.size())), 2124);
        return;
    }
    // Without a pixel decoder the work happens right here, and the events are sent before finish
    // returns.
    if (!pixelDecoder()) {
        if (!decoder()) {
            fail(generation, UNKNOWN_TYPE, UNKNOWN_TYPE_ID);
            return;
        }
        auto decoded = decodeWith<DisplayObject>(decoder(), bytes, _maxSide);
        if (!decoded.result) {
            fail(generation, decoded.error, decoded.errorID);
            return;
        }
        show(generation, std::move(decoded.result), bytes);
        return;
    }
    // Made on the first pixel decode and reused by later ones; it is attached to the loop of the
    // thread running finish, where the results must arrive.
    if (!_channel) {
        _channel = IoChannel::create();
        _channel->attachCurrentLoop();
    }
    std::weak_ptr<Loader> weak = std::static_pointer_cast<Loader>(sharedDisplayObject());
    // `bytes` belongs to the caller and ends with its callback, so the worker gets a copy of its
    // own.
    auto data = std::make_shared<std::vector<std::uint8_t>>(bytes);
    DecodePool::Job job;
    job.bytes = data->size();
    // Only the channel and the weak Loader cross to the worker, and the worker only tests the
    // weak one: the Loader is locked, shown and let go of on the script thread alone.
    job.run = [decode = pixelDecoder(), data, channel = _channel, weak, generation, side = _maxSide] {
        // Skips a decode whose Loader has gone. A load that was merely superseded is still
        // decoded, and the generation check drops its result.
        if (weak.expired())
            return;
        auto decoded = std::make_shared<Decoded<BitmapData>>(decodeWith<BitmapData>(decode, *data, side));
        channel->post([weak, generation, decoded, data] {
            auto self = weak.lock();
            if (!self)
                return;
            if (!decoded->result)
                self->fail(generation, decoded->error, decoded->errorID);
            else
                self->show(generation, Bitmap::create(decoded->result), std::move(*data));
        });
    };
    job.drop = [channel = _channel, weak, generation] {
        channel->post([weak, generation] {
            if (auto self = weak.lock())
                self->fail(generation, "Error #2124: Loaded file was not decoded: decoding stopped.", 2124);
        });
    };
    // A refused job is destroyed without its drop being called, so the failure is reported here,
    // and just once.
    if (!decodePool().submit(std::move(job)))
        fail(generation,
            "Error #2124: Loaded file was not decoded: too many pictures are waiting to be decoded already.", 2124);
}

void Loader::show(std::uint64_t generation, std::shared_ptr<DisplayObject> content, std::vector<std::uint8_t> bytes)
{
    if (generation != _generation)
        return;
    // The game may have moved the old content to another parent; it is then left there.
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
    // The info is filled in before either event, so listeners can already read size, bytes and
    // content.
    _info->dispatchEvent(Event::INIT);
    _info->dispatchEvent(Event::COMPLETE);
}

void Loader::fail(std::uint64_t generation, const std::string& text, int errorID)
{
    if (generation != _generation)
        return;
    // Content shown by an earlier load stays in place when a later one fails.
    _info->dispatchEvent(std::make_shared<IOErrorEvent>(IOErrorEvent::IO_ERROR, false, false, text, errorID));
}

void Loader::progress(std::uint64_t generation, std::uint64_t loaded, std::uint64_t total)
{
    if (generation != _generation)
        return;
    // A file over the limit is refused whatever it holds: its transfer stops here instead of
    // running to the end of a body that may be any size.
    if (loaded > MAX_BYTES || total > MAX_BYTES) {
        cancelTransfer();
        // Whatever of the stopped transfer might still be on its way is stale from here.
        std::uint64_t now = ++_generation;
        // fail compares against _generation, so it needs the new number. If load 3 passes the
        // limit, the counter becomes 4, this error is sent under 4, and bytes still arriving under
        // 3 are ignored by finish.
        fail(now, tooLarge(total > MAX_BYTES ? std::to_string(total) : "at least " + std::to_string(loaded)), 2124);
        return;
    }
    _info->_bytesLoaded = loaded;
    _info->_bytesTotal = total;
    _info->dispatchEvent(
        std::make_shared<ProgressEvent>(ProgressEvent::PROGRESS, false, false, double(loaded), double(total)));
}

void Loader::close()
{
    cancelTransfer();
    // Covers what cancelTransfer cannot reach: a posted task or a decode under way still ends, but
    // with a stale number. Content already shown stays.
    ++_generation;
}

void Loader::unload()
{
    cancelTransfer();
    ++_generation;
    // "unload" is sent just when there was content to remove; a load in progress has been stopped
    // by now either way.
    if (!_content)
        return;
    if (_content->parent().get() == this)
        removeChild(_content);
    // Cleared before the event, so a listener already finds content() null.
    _content.reset();
    _info->_content.reset();
    _info->dispatchEvent(Event::UNLOAD);
}

} // namespace rt
