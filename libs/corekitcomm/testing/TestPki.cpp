/*
 * Builds a two-certificate chain in memory with OpenSSL: MakeTestPki generates both keys, NewCert
 * fills in unsigned certificates, and the CA key signs its own certificate first and then the
 * server's. A single ok flag carries failure through the extensions and signatures, so the PEM
 * texts are written only when both certificates are complete. CertPem and KeyPem pass their memory
 * BIO to Pem, which copies the text out and frees it.
 */
#include "corekitcomm/testing/TestPki.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

bool AddExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    // "hash" digests the subject's key and "keyid" copies the issuer's key identifier, so the CA
    // needs its own identifier before the server certificate gets its extensions.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        return false;
    bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

X509* NewCert(EVP_PKEY* key, long serial, const char* commonName)
{
    X509* cert = X509_new();
    // The field counts from zero: 2 means X.509 v3, the version that may carry extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 7 * 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    return cert;
}

std::string Pem(BIO* out)
{
    char* data = nullptr;
    long length = BIO_get_mem_data(out, &data);
    // data points into the BIO's own buffer, so the text is copied before the BIO is freed.
    std::string text(data, static_cast<size_t>(length));
    BIO_free(out);
    return text;
}

std::string CertPem(X509* cert)
{
    BIO* out = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(out, cert);
    return Pem(out);
}

std::string KeyPem(EVP_PKEY* key)
{
    BIO* out = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    return Pem(out);
}

} // namespace

TTestPki MakeTestPki(const char* caName)
{
    TTestPki pki;
    EVP_PKEY* caKey = EVP_EC_gen("P-256");
    EVP_PKEY* serverKey = EVP_EC_gen("P-256");
    X509* ca = caKey ? NewCert(caKey, 1, caName) : nullptr;
    X509* server = serverKey ? NewCert(serverKey, 2, "localhost") : nullptr;
    bool ok = ca && server;
    if (ok) {
        X509_set_issuer_name(ca, X509_get_subject_name(ca));
        // Extensions come before the signature, which covers them. X509_sign returns the
        // signature's length, hence the test for above zero.
        ok = AddExtension(ca, ca, NID_basic_constraints, "critical,CA:TRUE")
            && AddExtension(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign")
            && AddExtension(ca, ca, NID_subject_key_identifier, "hash") && X509_sign(ca, caKey, EVP_sha256()) > 0;
    }
    if (ok) {
        X509_set_issuer_name(server, X509_get_subject_name(ca));
        ok = AddExtension(server, ca, NID_basic_constraints, "critical,CA:FALSE")
            && AddExtension(server, ca, NID_key_usage, "critical,digitalSignature")
            && AddExtension(server, ca, NID_ext_key_usage, "serverAuth")
            && AddExtension(server, ca, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1")
            && AddExtension(server, ca, NID_authority_key_identifier, "keyid")
            && X509_sign(server, caKey, EVP_sha256()) > 0;
    }
    if (ok) {
        pki.caPem = CertPem(ca);
        pki.serverCertPem = CertPem(server);
        pki.serverKeyPem = KeyPem(serverKey);
    }
    // The free functions accept null, so this cleanup serves the failure paths too.
    X509_free(ca);
    X509_free(server);
    EVP_PKEY_free(caKey);
    EVP_PKEY_free(serverKey);
    return pki;
}
