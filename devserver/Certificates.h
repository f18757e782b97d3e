#pragma once

#include <filesystem>

namespace devserver {

// The files of the test certificate authority and of the server certificate it signed.
struct TlsFiles {
    std::filesystem::path caCert;
    std::filesystem::path caKey;
    std::filesystem::path serverCert;
    std::filesystem::path serverKey;
};

// Makes sure `dir` holds a usable test CA and a server certificate for localhost, *.localhost,
// *.apps.localhost (the other apps' hosts) and 127.0.0.1 signed by it: files left by an earlier start are reused when
// they load, match and stay valid for at least another day; whatever is missing or unusable is made anew (a new CA also
// means a new server certificate). Keys are written readable by the owner only. Throws std::runtime_error when the
// files cannot be made.
TlsFiles ensureCertificates(const std::filesystem::path& dir);

} // namespace devserver
