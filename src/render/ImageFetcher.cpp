#include "render/ImageFetcher.h"

#include "runtime/loop/Event.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/ProgressEvent.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLStream.h"
#include "runtime/values/ByteArray.h"

#include <exception>

namespace brimble {

rt::Loader::Fetcher ImageFetcher::fetcher()
{
    return [](const std::string& url, std::function<void(std::vector<std::uint8_t>)> done,
               std::function<void(std::string)> failed, std::function<void(std::uint64_t, std::uint64_t)> progress) {
        std::string error = "Error #2035: URL Not Found. URL: " + url;
        auto stream = rt::URLStream::create();
        // The stream keeps itself alive through this holder until it ends.
        auto holder = std::make_shared<std::shared_ptr<rt::URLStream>>(stream);
        stream->addEventListener(rt::ProgressEvent::PROGRESS, [progress](rt::ProgressEvent& e) {
            if (progress)
                progress(std::uint64_t(e.bytesLoaded()), std::uint64_t(e.bytesTotal()));
        });
        stream->addEventListener(rt::Event::COMPLETE, [holder, done] {
            auto s = *holder;
            if (!s)
                return;
            rt::ByteArray bytes;
            if (s->bytesAvailable() > 0)
                s->readBytes(bytes, 0, s->bytesAvailable());
            holder->reset();
            done(bytes.bytes());
        });
        stream->addEventListener(rt::IOErrorEvent::IO_ERROR, [holder, failed, error] {
            if (!*holder)
                return;
            holder->reset();
            failed(error);
        });
        try {
            stream->load(rt::URLRequest(url));
        } catch (const std::exception&) {
            holder->reset();
            rt::Loop::current().postTask([failed, error] { failed(error); });
        }
    };
}

} // namespace brimble
