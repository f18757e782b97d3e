#pragma once

namespace brim {

// Reached through Brim; only one instance exists.
class LoginService {
public:
    static LoginService& instance();
    // Throws "LoginService should only be accessed via Brim.loginService" when the instance exists already.
    LoginService();
    LoginService(const LoginService&) = delete;
    LoginService& operator=(const LoginService&) = delete;

    static void resetForTesting();
};

} // namespace brim
