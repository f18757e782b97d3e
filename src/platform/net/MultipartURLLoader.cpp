#include "platform/net/MultipartURLLoader.h"

#include "runtime/loop/Event.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/ProgressEvent.h"
#include "runtime/net/HTTPStatusEvent.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLLoaderDataFormat.h"
#include "runtime/net/URLRequest.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"
#include "runtime/values/Random.h"
#include "runtime/values/Text.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

// Header texts, names, field names and content types go one byte per character: the low 8 bits
// of each code unit, as the peers of this format read them.
void writeLatin(rt::ByteArray& bytes, std::string_view text)
{
    std::string out;
    for (char16_t unit : rt::toUtf16(text))
        out.push_back(static_cast<char>(unit & 0xFF));
    bytes.writeUTFBytes(out);
}

} // namespace

MultipartURLLoader::MultipartURLLoader()
    : _loader(rt::URLLoader::create())
{
}

MultipartURLLoader::~MultipartURLLoader()
{
    if (_loader) {
        removeListener();
        _loader->close();
    }
}

void MultipartURLLoader::addVariable(const std::string& name, const std::string& value)
{
    if (std::find(_variableNames.begin(), _variableNames.end(), name) == _variableNames.end())
        _variableNames.push_back(name);
    _variables[name] = value;
}

void MultipartURLLoader::addFile(std::shared_ptr<rt::ByteArray> fileContent, const std::string& fileName,
    const std::string& dataField, const std::string& contentType)
{
    auto known = _files.find(fileName);
    if (known == _files.end()) {
        _fileNames.push_back(fileName);
        _files[fileName] = std::make_shared<FilePart>(std::move(fileContent), fileName, dataField, contentType);
        return;
    }
    FilePart& part = *known->second;
    part.fileContent = std::move(fileContent);
    part.fileName = fileName;
    part.dataField = dataField;
    part.contentType = contentType;
}

void MultipartURLLoader::clearVariables()
{
    _variableNames.clear();
    _variables.clear();
}

void MultipartURLLoader::clearFiles()
{
    for (auto& [name, part] : _files)
        part->dispose();
    _fileNames.clear();
    _files.clear();
}

void MultipartURLLoader::load(const std::string& path)
{
    if (path.empty())
        throw rt::IllegalOperationError("You cant load without specifing PATH");
    _path = path;
    _data = constructPostData();
    doSend();
}

void MultipartURLLoader::close()
{
    try {
        if (_loader)
            _loader->close();
    } catch (...) {
        // Closing a loader that has nothing open is no failure of the upload.
    }
}

void MultipartURLLoader::dispose()
{
    if (_loader) {
        removeListener();
        close();
    }
    _loader.reset();
    _boundary.reset();
    clearVariables();
    clearFiles();
    requestHeaders.clear();
    _data.reset();
}

const std::string& MultipartURLLoader::getBoundary()
{
    if (!_boundary) {
        std::string boundary;
        for (int i = 0; i < 32; ++i)
            boundary.push_back(static_cast<char>(97 + static_cast<int>(std::floor(rt::random() * 25))));
        _boundary = std::move(boundary);
    }
    return *_boundary;
}

std::string_view MultipartURLLoader::dataFormat() const
{
    return _loader ? _loader->dataFormat() : rt::URLLoaderDataFormat::TEXT;
}

void MultipartURLLoader::setDataFormat(std::string_view format)
{
    if (format != rt::URLLoaderDataFormat::BINARY && format != rt::URLLoaderDataFormat::TEXT
        && format != rt::URLLoaderDataFormat::VARIABLES)
        throw rt::IllegalOperationError("Illegal URLLoader Data Format");
    if (_loader)
        _loader->setDataFormat(format);
}

std::shared_ptr<rt::ByteArray> MultipartURLLoader::constructPostData()
{
    auto postData = rt::ByteArray::create();
    postData->setEndian(rt::ByteArray::Endian::Big);
    constructVariablesPart(*postData);
    constructFilesPart(*postData);
    closeDataObject(*postData);
    return postData;
}

void MultipartURLLoader::constructVariablesPart(rt::ByteArray& postData)
{
    for (const std::string& name : _variableNames) {
        BOUNDARY(postData);
        LINEBREAK(postData);
        writeLatin(postData, "Content-Disposition: form-data; name=\"");
        writeLatin(postData, name);
        QUOTATIONMARK(postData);
        LINEBREAK(postData);
        LINEBREAK(postData);
        postData.writeUTFBytes(_variables[name]);
        LINEBREAK(postData);
    }
}

void MultipartURLLoader::constructFilesPart(rt::ByteArray& postData)
{
    if (_fileNames.empty())
        return;
    for (std::size_t i = 0; i < _fileNames.size(); ++i) {
        const FilePart& part = *_files[_fileNames[i]];
        getFilePartHeader(postData, part);
        getFilePartData(postData, part);
        if (i + 1 < _fileNames.size())
            LINEBREAK(postData);
    }
    closeFilePartsData(postData);
}

void MultipartURLLoader::getFilePartHeader(rt::ByteArray& postData, const FilePart& part)
{
    const std::string fileName = part.fileName.value_or("");
    BOUNDARY(postData);
    LINEBREAK(postData);
    writeLatin(postData, "Content-Disposition: form-data; name=\"Filename\"");
    LINEBREAK(postData);
    LINEBREAK(postData);
    postData.writeUTFBytes(fileName);
    LINEBREAK(postData);

    BOUNDARY(postData);
    LINEBREAK(postData);
    writeLatin(postData, "Content-Disposition: form-data; name=\"");
    writeLatin(postData, part.dataField.value_or(""));
    writeLatin(postData, "\"; filename=\"");
    postData.writeUTFBytes(fileName);
    QUOTATIONMARK(postData);
    LINEBREAK(postData);
    writeLatin(postData, "Content-Type: ");
    writeLatin(postData, part.contentType.value_or(""));
    LINEBREAK(postData);
    LINEBREAK(postData);
}

void MultipartURLLoader::getFilePartData(rt::ByteArray& postData, const FilePart& part)
{
    if (part.fileContent && part.fileContent->length() > 0)
        postData.writeBytes(*part.fileContent, 0, part.fileContent->length());
}

void MultipartURLLoader::closeFilePartsData(rt::ByteArray& postData)
{
    LINEBREAK(postData);
    BOUNDARY(postData);
    LINEBREAK(postData);
    writeLatin(postData, "Content-Disposition: form-data; name=\"Upload\"");
    LINEBREAK(postData);
    LINEBREAK(postData);
    writeLatin(postData, "Submit Query");
    LINEBREAK(postData);
}

void MultipartURLLoader::closeDataObject(rt::ByteArray& postData)
{
    BOUNDARY(postData);
    DOUBLEDASH(postData);
}

void MultipartURLLoader::doSend()
{
    rt::URLRequest request(_path);
    request.setMethod("POST");
    request.setData(_data);
    request.requestHeaders().emplace_back("Content-type", "multipart/form-data; boundary=" + getBoundary());
    for (const auto& header : requestHeaders)
        request.requestHeaders().push_back(header);
    addListener();
    _loader->load(request);
}

void MultipartURLLoader::addListener()
{
    removeListener();
    std::weak_ptr<int> alive = _alive;
    auto on = [this, alive](std::string_view type, bool finished) {
        return _loader->addEventListener(type, [this, alive, finished](rt::Event& event) {
            if (!alive.expired())
                forward(event, finished);
        });
    };
    _listeners = {on(rt::Event::COMPLETE, true), on(rt::ProgressEvent::PROGRESS, false),
        on(rt::IOErrorEvent::IO_ERROR, true), on(rt::HTTPStatusEvent::HTTP_STATUS, false), on(SECURITY_ERROR, true)};
}

void MultipartURLLoader::removeListener()
{
    if (_loader) {
        for (rt::ListenerId id : _listeners)
            _loader->removeEventListener(id);
    }
    _listeners.clear();
}

void MultipartURLLoader::forward(const rt::Event& event, bool finished)
{
    if (finished)
        removeListener();
    dispatchEvent(event.clone());
}

rt::ByteArray& MultipartURLLoader::BOUNDARY(rt::ByteArray& bytes)
{
    DOUBLEDASH(bytes);
    writeLatin(bytes, getBoundary());
    return bytes;
}

rt::ByteArray& MultipartURLLoader::LINEBREAK(rt::ByteArray& bytes)
{
    bytes.writeByte(0x0D);
    bytes.writeByte(0x0A);
    return bytes;
}

rt::ByteArray& MultipartURLLoader::QUOTATIONMARK(rt::ByteArray& bytes)
{
    bytes.writeByte(0x22);
    return bytes;
}

rt::ByteArray& MultipartURLLoader::DOUBLEDASH(rt::ByteArray& bytes)
{
    bytes.writeByte(0x2D);
    bytes.writeByte(0x2D);
    return bytes;
}

} // namespace brimble
