#pragma once

#include "platform/net/FilePart.h"
#include "runtime/loop/EventDispatcher.h"
#include "runtime/net/URLRequestHeader.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class ByteArray;
class Event;
class URLLoader;
} // namespace rt

namespace brimble {

// Sends named text fields and files in one multipart/form-data POST. The whole body is built when
// load() is called, from the fields as they are then; the inner loader's events are dispatched
// again here, and the answer is read from `loader()`.
class MultipartURLLoader : public rt::EventDispatcher {
public:
    static constexpr std::string_view SECURITY_ERROR = "securityError";

    MultipartURLLoader();
    ~MultipartURLLoader() override;
    MultipartURLLoader(const MultipartURLLoader&) = delete;
    MultipartURLLoader& operator=(const MultipartURLLoader&) = delete;

    // A known name keeps its place and takes the new value.
    void addVariable(const std::string& name, const std::string& value = "");
    // Files are keyed by file name: a known name keeps its place and takes the new part.
    void addFile(std::shared_ptr<rt::ByteArray> fileContent, const std::string& fileName,
        const std::string& dataField = "Filedata", const std::string& contentType = "application/octet-stream");
    void clearVariables();
    void clearFiles();

    // Throws rt::IllegalOperationError for an empty path; nothing is sent then.
    void load(const std::string& path);
    // Silences the transfer; never throws.
    void close();
    // Detaches from and closes the inner loader and drops every field; the object is finished.
    void dispose();

    // 32 letters "a" to "y", made on first use and kept until dispose().
    const std::string& getBoundary();

    std::string_view dataFormat() const;
    // "text", "binary" or "variables"; throws rt::IllegalOperationError otherwise.
    void setDataFormat(std::string_view format);

    const std::shared_ptr<rt::URLLoader>& loader() const { return _loader; }
    // The target and the body of the last send.
    const std::string& path() const { return _path; }
    const std::shared_ptr<rt::ByteArray>& data() const { return _data; }

    // Sent after the content type on every request.
    std::vector<rt::URLRequestHeader> requestHeaders;

private:
    std::shared_ptr<rt::ByteArray> constructPostData();
    void constructVariablesPart(rt::ByteArray& postData);
    void constructFilesPart(rt::ByteArray& postData);
    void getFilePartHeader(rt::ByteArray& postData, const FilePart& part);
    void getFilePartData(rt::ByteArray& postData, const FilePart& part);
    void closeFilePartsData(rt::ByteArray& postData);
    void closeDataObject(rt::ByteArray& postData);
    void doSend();
    void addListener();
    void removeListener();
    void forward(const rt::Event& event, bool finished);

    rt::ByteArray& BOUNDARY(rt::ByteArray& bytes);
    static rt::ByteArray& LINEBREAK(rt::ByteArray& bytes);
    static rt::ByteArray& QUOTATIONMARK(rt::ByteArray& bytes);
    static rt::ByteArray& DOUBLEDASH(rt::ByteArray& bytes);

    std::shared_ptr<rt::URLLoader> _loader;
    std::optional<std::string> _boundary;
    std::vector<std::string> _variableNames;
    std::map<std::string, std::string> _variables;
    std::vector<std::string> _fileNames;
    std::map<std::string, std::shared_ptr<FilePart>> _files;
    std::string _path;
    std::shared_ptr<rt::ByteArray> _data;
    std::vector<rt::ListenerId> _listeners;
    // Declared last so that it goes first: the inner loader's listeners test it.
    std::shared_ptr<int> _alive {std::make_shared<int>(0)};
};

} // namespace brimble
