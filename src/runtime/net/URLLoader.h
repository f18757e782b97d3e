#pragma once

#include "runtime/loop/EventDispatcher.h"
#include "runtime/net/URLLoaderDataFormat.h"
#include "runtime/net/URLStream.h"
#include "runtime/values/Value.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {

class URLRequest;
class URLVariables;

// A whole download: the same events as URLStream ("open", "httpStatus", "progress", then
// "complete" or "ioError"), with the body kept as `data` once it is all in: text (UTF-8; a
// body that is not UTF-8 ends in "ioError"), a ByteArray, or form variables. A reply with a
// status of 400 or more sets `data` to its body and ends in "ioError".
class URLLoader : public EventDispatcher, public std::enable_shared_from_this<URLLoader>, private URLStream::Owner {
public:
    static std::shared_ptr<URLLoader> create();
    ~URLLoader() override;

    void load(const URLRequest& request);
    void close();

    std::string_view dataFormat() const { return _dataFormat; }
    // "text", "binary" or "variables"; throws rt::ArgumentError otherwise.
    void setDataFormat(std::string_view format);

    // A string (text), a ByteArray (binary) or undefined before the body is in.
    const Value& data() const { return _data; }
    // The decoded body of the "variables" format.
    const std::shared_ptr<URLVariables>& variables() const { return _variables; }
    double bytesLoaded() const { return _bytesLoaded; }
    double bytesTotal() const { return _bytesTotal; }

private:
    URLLoader() = default;
    // What the stream every load goes through tells, passed on as the loader's own events.
    void streamOpened() override;
    void streamStatus(int status, const std::string& url) override;
    void streamProgress(double loaded, double total) override;
    void streamComplete() override;
    void streamFailed(const std::string& text) override;
    // Sets `data` from the body; false when the body cannot be read in the data format.
    bool takeBody();

    std::string _dataFormat {URLLoaderDataFormat::TEXT};
    Value _data;
    std::shared_ptr<URLVariables> _variables;
    std::string _url;
    double _bytesLoaded {0};
    double _bytesTotal {0};
    std::shared_ptr<URLStream> _stream;
};

} // namespace rt
