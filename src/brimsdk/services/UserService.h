#pragma once

namespace brim {

// The platform's user records; built by the facade when it is configured.
class UserService {
public:
    UserService() = default;
};

} // namespace brim
