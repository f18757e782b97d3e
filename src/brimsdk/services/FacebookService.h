#pragma once

#include <memory>

namespace brim {

class IFacebook;

// The social-network profile service, over the social-network interface of the device registry.
class FacebookService {
public:
    explicit FacebookService(std::shared_ptr<IFacebook> facebook)
        : _facebook(std::move(facebook))
    {
    }

    const std::shared_ptr<IFacebook>& facebook() const { return _facebook; }

private:
    std::shared_ptr<IFacebook> _facebook;
};

} // namespace brim
