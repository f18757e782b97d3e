#pragma once

namespace brim {

// Reached through Brim; only one instance exists.
class DuoService {
public:
    static DuoService& instance();
    // Throws "ContactService is a singleton, use .instance" when the instance exists already.
    DuoService();
    DuoService(const DuoService&) = delete;
    DuoService& operator=(const DuoService&) = delete;

    static void resetForTesting();
};

} // namespace brim
