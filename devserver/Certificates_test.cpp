/*
 * Runs ensureCertificates on a fresh temporary directory per test and judges the files it leaves.
 * One test reads the certificates back through OpenSSL and checks chain, names and key
 * permissions; the other calls it repeatedly, damaging files in between, and compares file
 * contents to see what was kept. Each new certificate has a random serial and key, so equal
 * contents mean reuse and different ones mean a remake.
 */
#include "Certificates.h"

#include <gtest/gtest.h>

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace devserver {
namespace {

// An unreadable file gives an empty text, not an error.
std::string contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The caller owns the result and frees it with X509_free; null means that the file is missing or
// holds no PEM certificate.
X509* readCert(const std::filesystem::path& path)
{
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return nullptr;
    X509* cert = PEM_read_X509(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    return cert;
}

class CertificatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place, so the pattern needs a writable buffer, and
        // afterwards it holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "devserver-certs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(CertificatesTest, ServerCertificateVerifiesUnderTheCaForLocalNames)
{
    TlsFiles files = ensureCertificates(dir);
    X509* ca = readCert(files.caCert);
    X509* server = readCert(files.serverCert);
    // Fatal, as the OpenSSL calls below would otherwise work on null pointers.
    ASSERT_TRUE(ca && server);

    X509_STORE* store = X509_STORE_new();
    // The store takes its own reference to the CA, which is why ca is still freed separately at
    // the end.
    X509_STORE_add_cert(store, ca);
    X509_STORE_CTX* context = X509_STORE_CTX_new();
    X509_STORE_CTX_init(context, store, server, nullptr);
    // Strict mode also enforces the standard's rules on extensions, so a certificate lacking a
    // required one fails here even when its signature is right.
    X509_VERIFY_PARAM_set_flags(X509_STORE_CTX_get0_param(context), X509_V_FLAG_X509_STRICT);
    EXPECT_EQ(X509_verify_cert(context), 1) << X509_verify_cert_error_string(X509_STORE_CTX_get_error(context));
    X509_STORE_CTX_free(context);
    X509_STORE_free(store);

    EXPECT_EQ(X509_check_host(server, "localhost", 0, 0, nullptr), 1);
    EXPECT_EQ(X509_check_host(server, "flickory.apps.localhost", 0, 0, nullptr), 1);
    // Host names compare without regard to case, so capitals must match the wildcard as well.
    EXPECT_EQ(X509_check_host(server, "0A1B2C3D.realtime.localhost", 0, 0, nullptr), 1);
    EXPECT_EQ(X509_check_ip_asc(server, "127.0.0.1", 0), 1);
    // Compared with 1 rather than 0, because the function can also return negative values for
    // errors.
    EXPECT_NE(X509_check_host(server, "example.com", 0, 0, nullptr), 1);
    X509_free(ca);
    X509_free(server);

    for (const auto& key : {files.caKey, files.serverKey}) {
        struct stat info { };
        ASSERT_EQ(stat(key.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << key;
    }
}

TEST_F(CertificatesTest, LaterStartsReuseTheFilesAndRemakeOnlyWhatIsUnusable)
{
    TlsFiles first = ensureCertificates(dir);
    std::string ca = contents(first.caCert);
    std::string server = contents(first.serverCert);
    ensureCertificates(dir);
    EXPECT_EQ(contents(first.caCert), ca);
    EXPECT_EQ(contents(first.serverCert), server);

    // A broken server certificate is remade under the same CA.
    std::ofstream(first.serverCert) << "not a certificate";
    ensureCertificates(dir);
    EXPECT_EQ(contents(first.caCert), ca);
    EXPECT_NE(contents(first.serverCert), server);
    // The remade certificate becomes the new reference for the last step.
    server = contents(first.serverCert);

    // A lost CA key means a new CA, and so a new server certificate.
    std::filesystem::remove(first.caKey);
    ensureCertificates(dir);
    EXPECT_NE(contents(first.caCert), ca);
    EXPECT_NE(contents(first.serverCert), server);
}

} // namespace
} // namespace devserver
