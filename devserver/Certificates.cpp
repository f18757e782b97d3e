/*
 * Loads a CA and a server certificate with their keys from one directory and remakes whichever
 * pair can't be used. ensureCertificates settles the CA first, because the server certificate is
 * checked against the CA's key and signed with it. The read helpers turn a missing or unreadable
 * file into a null pointer, which counts as unusable; failures while making or writing end in
 * fail, which throws. Each new certificate goes through the same order: fields and public key,
 * issuer name, extensions, signature, then the files.
 */
#include "Certificates.h"

#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace devserver {

namespace {

// The deleters let unique_ptr release OpenSSL objects on each way out, including the exceptions
// that fail throws halfway through building a certificate.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

// Lifetimes in days, counted from the moment of making.
constexpr long caDays = 3650;
constexpr long serverDays = 825;

// Takes the oldest entry of OpenSSL's error queue for the message and drops the rest, so that a
// later failure doesn't report a stale cause. With an empty queue the message is just the given
// text.
[[noreturn]] void fail(const std::string& what)
{
    std::string message = "certificates: " + what;
    unsigned long code = ERR_get_error();
    if (code) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        message += ": ";
        message += text;
    }
    ERR_clear_error();
    throw std::runtime_error(message);
}

Key newKey()
{
    Key key(EVP_EC_gen("P-256"));
    if (!key)
        fail("cannot generate a key");
    return key;
}

// The context carries both certificates because some values are computed from them: "hash" digests
// the public key of cert, and "keyid" copies the subject key identifier of issuer. So cert needs
// its public key, and issuer its own identifier, before such a call. For a self-signed certificate
// both arguments are the same object.
void addExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        fail("cannot build extension " + std::string(OBJ_nid2sn(nid)));
    // X509_add_ext stores a copy, so the extension built here is freed whether or not adding
    // worked.
    int added = X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
    if (!added)
        fail("cannot add extension");
}

// Fills in what the CA and the server certificate have in common. The issuer, the extensions and
// the signature are left to the caller.
Cert newCertificate(EVP_PKEY* key, const char* commonName, long days)
{
    Cert cert(X509_new());
    // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
    if (!cert || !X509_set_version(cert.get(), 2))
        fail("cannot make a certificate");
    // A random serial of up to 120 bits keeps remade certificates of the same issuer apart without
    // a stored counter.
    BIGNUM* serial = BN_new();
    if (!serial || !BN_rand(serial, 120, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY)
        || !BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(cert.get()))) {
        BN_free(serial);
        fail("cannot set a serial number");
    }
    BN_free(serial);
    // Backdated an hour so a clock that differs a little between processes does not matter.
    if (!X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600)
        || !X509_gmtime_adj(X509_getm_notAfter(cert.get()), days * 24 * 3600))
        fail("cannot set the validity");
    // The name returned here belongs to the certificate: entries are added to it in place and it
    // must not be freed.
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(
        name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Brimble devserver"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    if (!X509_set_pubkey(cert.get(), key))
        fail("cannot set the public key");
    return cert;
}

// Must come after all other changes to the certificate, since the signature covers its whole
// content.
void sign(X509* cert, EVP_PKEY* key)
{
    if (!X509_sign(cert, key, EVP_sha256()))
        fail("cannot sign");
}

// Written to a temporary file first and renamed, so a reader never sees half a file.
void writeFile(const std::filesystem::path& path, mode_t mode, const std::function<bool(BIO*)>& write)
{
    std::filesystem::path temporary = path;
    // The temporary file sits beside its target, so the rename stays within one file system and
    // replaces the old file in one step.
    temporary += ".tmp";
    ::unlink(temporary.c_str());
    // O_EXCL makes the call create the file itself, so mode applies from the first byte; an
    // existing file would keep its old permissions. That is also why a leftover temporary file is
    // unlinked first.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        fail("cannot create " + temporary.string());
    // With BIO_CLOSE the BIO owns the descriptor. It is closed by hand just in the branch where no
    // BIO came to be.
    Bio bio(BIO_new_fd(fd, BIO_CLOSE));
    if (!bio) {
        ::close(fd);
        fail("cannot write " + temporary.string());
    }
    bool written = write(bio.get()) && BIO_flush(bio.get()) == 1;
    // Closes the file before it is renamed or removed.
    bio.reset();
    if (!written) {
        ::unlink(temporary.c_str());
        fail("cannot write " + temporary.string());
    }
    std::error_code code;
    std::filesystem::rename(temporary, path, code);
    if (code)
        fail("cannot rename " + temporary.string() + ": " + code.message());
}

void writeKey(const std::filesystem::path& path, EVP_PKEY* key)
{
    writeFile(path, 0600,
        [key](BIO* bio) { return PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1; });
}

void writeCert(const std::filesystem::path& path, X509* cert)
{
    writeFile(path, 0644, [cert](BIO* bio) { return PEM_write_bio_X509(bio, cert) == 1; });
}

// Null stands for a missing file as well as for one that doesn't parse. The error queue is cleared
// because neither is a failure here, and fail would otherwise quote it later.
Key readKey(const std::filesystem::path& path)
{
    Bio bio(BIO_new_file(path.c_str(), "r"));
    Key key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    ERR_clear_error();
    return key;
}

Cert readCert(const std::filesystem::path& path)
{
    Bio bio(BIO_new_file(path.c_str(), "r"));
    Cert cert(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    ERR_clear_error();
    return cert;
}

// Usable: loads, matches its key, and stays valid for at least another day.
bool usable(X509* cert, EVP_PKEY* key)
{
    if (!cert || !key || X509_check_private_key(cert, key) != 1) {
        ERR_clear_error();
        return false;
    }
    time_t tomorrow = time(nullptr) + 24 * 3600;
    // Both ends are tested: the start must lie in the past and the end more than 24 hours ahead,
    // so a certificate with 23 hours left is remade.
    time_t now = time(nullptr);
    return X509_cmp_time(X509_get0_notBefore(cert), &now) < 0 && X509_cmp_time(X509_get0_notAfter(cert), &tomorrow) > 0;
}

} // namespace

TlsFiles ensureCertificates(const std::filesystem::path& dir)
{
    TlsFiles files {dir / "ca.pem", dir / "ca-key.pem", dir / "server.pem", dir / "server-key.pem"};

    Key caKey = readKey(files.caKey);
    Cert ca = readCert(files.caCert);
    bool newCa = false;
    if (!usable(ca.get(), caKey.get())) {
        caKey = newKey();
        ca = newCertificate(caKey.get(), "Brimble devserver test CA", caDays);
        // Issuer and subject are the same name, which makes the CA self-signed.
        X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
        addExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
        addExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
        addExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
        sign(ca.get(), caKey.get());
        // Key first, then certificate. If the process stops between the two, the new key no longer
        // matches the old certificate, and usable refuses the pair at the next start.
        writeKey(files.caKey, caKey.get());
        writeCert(files.caCert, ca.get());
        newCa = true;
    }

    Key serverKey = readKey(files.serverKey);
    Cert server = readCert(files.serverCert);
    // Compares the signature with the CA key itself, so a server certificate left from another CA
    // of the same name is not kept.
    bool signedByCa = server && X509_verify(server.get(), caKey.get()) == 1;
    ERR_clear_error();
    // The hosts of the other apps are names under apps.localhost, which "*.localhost" does not
    // cover (a wildcard matches one label): a certificate made before they existed is replaced.
    bool namesAppHosts = server && X509_check_host(server.get(), "flickory.apps.localhost", 0, 0, nullptr) == 1;
    ERR_clear_error();
    // So are the publish/subscribe service's request hosts, names under realtime.localhost.
    bool namesRealtimeHosts
        = server && X509_check_host(server.get(), "0a1b2c3d.realtime.localhost", 0, 0, nullptr) == 1;
    ERR_clear_error();
    // One failed condition replaces key and certificate together. A null certificate or key needs
    // no test of its own, as usable refuses both.
    if (newCa || !signedByCa || !namesAppHosts || !namesRealtimeHosts || !usable(server.get(), serverKey.get())) {
        serverKey = newKey();
        server = newCertificate(serverKey.get(), "localhost", serverDays);
        X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
        addExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
        addExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature");
        addExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
        // The bare "localhost" is listed beside the wildcards because a wildcard needs a label in
        // its place and doesn't match the name alone.
        addExtension(server.get(), ca.get(), NID_subject_alt_name,
            "DNS:localhost,DNS:*.localhost,DNS:*.apps.localhost,DNS:*.realtime.localhost,IP:127.0.0.1");
        addExtension(server.get(), ca.get(), NID_subject_key_identifier, "hash");
        addExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
        sign(server.get(), caKey.get());
        writeKey(files.serverKey, serverKey.get());
        writeCert(files.serverCert, server.get());
    }
    return files;
}

} // namespace devserver
