#pragma once

namespace brim {

// The platform's shop catalogue; built by the facade when it is configured.
class ShopService {
public:
    ShopService() = default;
};

} // namespace brim
