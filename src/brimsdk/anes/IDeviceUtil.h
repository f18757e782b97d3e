#pragma once

#include <string>

namespace brim {

class IDeviceUtil {
public:
    virtual ~IDeviceUtil() = default;

    // The hardware model name ("iPhone7,2", "Nexus 5", "Amazon Kindle Fire").
    virtual std::string getDeviceModel() = 0;
};

} // namespace brim
