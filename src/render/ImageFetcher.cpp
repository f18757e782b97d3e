/*
 * Gives the Loader a function that fetches one address through a URLStream and reports back
 * through callbacks. Each call makes a Transfer shared by the stream's listeners; completion, an
 * error, the overall deadline and the caller's cancel all finish it through `end()`. Whichever
 * comes first empties `stream`, and a handler that comes later finds the transfer not running and
 * reports nothing. Times are read from the loop that was current when the fetch began.
 */
#include "render/ImageFetcher.h"

#include "runtime/loop/Event.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/ProgressEvent.h"
#include "runtime/net/HTTPStatusEvent.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLStream.h"
#include "runtime/values/ByteArray.h"

#include <exception>

namespace brimble {

namespace {

std::string whole(double ms)
{
    return std::to_string(static_cast<long long>(ms));
}

// One picture's transfer. The stream's listeners hold it, and it holds the stream, until the
// transfer ends one way or another: then it lets go of both, and nothing more is reported.
struct Transfer {
    std::shared_ptr<rt::URLStream> stream;
    rt::Loop* loop {nullptr};
    // Lets `end()` see whether the loop still exists, which the bare pointer above cannot tell.
    std::weak_ptr<const void> loopAlive;
    rt::TimerId deadline {0};
    // When the stream was last heard from, on the loop's clock.
    double heard {0};

    bool running() const { return stream != nullptr; }
    void end()
    {
        // The member is emptied before the close, so an event raised by `close()` already finds
        // the transfer not running.
        if (auto s = std::exchange(stream, nullptr))
            s->close();
        if (deadline && !loopAlive.expired())
            loop->clearTimer(deadline);
        deadline = 0;
    }
};

} // namespace

rt::Loader::Fetcher ImageFetcher::fetcher()
{
    return [](const std::string& url, std::function<void(std::vector<std::uint8_t>)> done,
               std::function<void(std::string)> failed,
               std::function<void(std::uint64_t, std::uint64_t)> progress) -> rt::Loader::Cancel {
        std::string notFound = "Error #2035: URL Not Found. URL: " + url;
        std::string neverCompleted = "Error #2036: Load Never Completed. URL: " + url;
        auto transfer = std::make_shared<Transfer>();
        transfer->stream = rt::URLStream::create();
        transfer->loop = &rt::Loop::current();
        transfer->loopAlive = transfer->loop->lifetime();
        transfer->heard = transfer->loop->elapsed();
        auto& stream = *transfer->stream;
        stream.addEventListener(
            rt::HTTPStatusEvent::HTTP_STATUS, [transfer] { transfer->heard = transfer->loop->elapsed(); });
        stream.addEventListener(rt::ProgressEvent::PROGRESS, [transfer, progress](rt::ProgressEvent& e) {
            transfer->heard = transfer->loop->elapsed();
            if (progress)
                progress(std::uint64_t(e.bytesLoaded()), std::uint64_t(e.bytesTotal()));
        });
        stream.addEventListener(rt::Event::COMPLETE, [transfer, done] {
            if (!transfer->running())
                return;
            rt::ByteArray bytes;
            // The body is taken out before `end()`, which closes the stream and lets go of it.
            if (transfer->stream->bytesAvailable() > 0)
                transfer->stream->readBytes(bytes, 0, transfer->stream->bytesAvailable());
            transfer->end();
            done(bytes.bytes());
        });
        stream.addEventListener(rt::IOErrorEvent::IO_ERROR, [transfer, failed, notFound, neverCompleted] {
            if (!transfer->running())
                return;
            // The stream's own idle time-out fails it as any broken transfer: tell it apart by the silence.
            bool silent = transfer->loop->elapsed() - transfer->heard >= IDLE_TIMEOUT_MS;
            transfer->end();
            failed(silent ? neverCompleted + " (nothing received for " + whole(IDLE_TIMEOUT_MS) + " ms)" : notFound);
        });
        // The timer holds the transfer weakly, so a pending deadline does not keep it and its
        // stream in memory.
        std::weak_ptr<Transfer> weak = transfer;
        transfer->deadline = transfer->loop->setTimeout(
            [weak, failed, neverCompleted] {
                auto t = weak.lock();
                if (!t || !t->running())
                    return;
                // This timer has already fired, so its id is forgotten and `end()` has nothing to
                // clear.
                t->deadline = 0;
                t->end();
                failed(neverCompleted + " (not complete after " + whole(LOAD_TIMEOUT_MS) + " ms)");
            },
            LOAD_TIMEOUT_MS);
        try {
            rt::URLRequest request(url);
            request.setIdleTimeout(IDLE_TIMEOUT_MS);
            stream.load(request);
        } catch (const std::exception&) {
            transfer->end();
            // Reported on a later turn, because the caller does not hold its cancel function until
            // this call returns.
            rt::Loop::current().postTask([failed, notFound] { failed(notFound); });
        }
        // Cancelling calls neither `done` nor `failed`; once the transfer has ended or is gone it
        // does nothing.
        return [weak] {
            if (auto t = weak.lock())
                t->end();
        };
    };
}

} // namespace brimble
