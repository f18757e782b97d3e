#pragma once

#include <functional>
#include <string>

namespace rt {
class Value;
struct Point;
} // namespace rt

namespace brim {

// Upload of chat media to cloud storage. uploadParams holds the form fields as JSON text; the
// callbacks receive what the upload reports.
class IGoogleCloudStorageUpload {
public:
    virtual ~IGoogleCloudStorageUpload() = default;

    using Callback = std::function<void(const rt::Value&)>;

    virtual void uploadImageToServer(const std::string& localURL, const std::string& uploadURL,
        const std::string& uploadParams, double maxWidth, double maxHeight, Callback callback)
        = 0;
    virtual void uploadVideoToServer(const std::string& localURL, const std::string& uploadURL,
        const std::string& uploadParams, double maxDuration, Callback callback)
        = 0;
    virtual void uploadBinaryFileToServer(
        const std::string& localURL, const std::string& uploadURL, const std::string& uploadParams, Callback callback)
        = 0;
    // The width (x) and height (y) with which a picture of the actual size is sent under the limits.
    virtual rt::Point getImageSize(double maxWidth, double maxHeight, double actualWidth, double actualHeight) = 0;
};

} // namespace brim
