#pragma once

#include <memory>
#include <optional>
#include <string>

namespace rt {
class ByteArray;
}

namespace brimble {

// One file of a multipart body.
class FilePart {
public:
    FilePart(std::shared_ptr<rt::ByteArray> content, std::string name, std::string field = "Filedata",
        std::string type = "application/octet-stream")
        : fileContent(std::move(content))
        , fileName(std::move(name))
        , dataField(std::move(field))
        , contentType(std::move(type))
    {
    }

    void dispose()
    {
        fileContent.reset();
        fileName.reset();
        dataField.reset();
        contentType.reset();
    }

    std::shared_ptr<rt::ByteArray> fileContent;
    std::optional<std::string> fileName;
    std::optional<std::string> dataField;
    std::optional<std::string> contentType;
};

} // namespace brimble
