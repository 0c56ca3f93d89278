#include "CommTestSupport.h"

#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "corekit/win/SGlobals.h"
#include "corekitcomm/xComm.h"

namespace {

void AddExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    ASSERT_NE(ext, nullptr) << "extension " << value;
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

X509* NewCert(EVP_PKEY* key, long serial, const char* commonName)
{
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 7 * 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                               0);
    return cert;
}

std::string CertPem(X509* cert)
{
    BIO* out = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(out, cert);
    char* data = nullptr;
    long length = BIO_get_mem_data(out, &data);
    std::string text(data, static_cast<size_t>(length));
    BIO_free(out);
    return text;
}

std::string KeyPem(EVP_PKEY* key)
{
    BIO* out = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    long length = BIO_get_mem_data(out, &data);
    std::string text(data, static_cast<size_t>(length));
    BIO_free(out);
    return text;
}

} // namespace

TTestPki MakeTestPki(const char* caName)
{
    TTestPki pki;
    EVP_PKEY* caKey = EVP_EC_gen("P-256");
    EVP_PKEY* serverKey = EVP_EC_gen("P-256");
    if (!caKey || !serverKey) {
        ADD_FAILURE() << "no test keys";
        EVP_PKEY_free(caKey);
        EVP_PKEY_free(serverKey);
        return pki;
    }
    X509* ca = NewCert(caKey, 1, caName);
    X509_set_issuer_name(ca, X509_get_subject_name(ca));
    AddExtension(ca, ca, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(ca, ca, NID_subject_key_identifier, "hash");
    X509_sign(ca, caKey, EVP_sha256());

    X509* server = NewCert(serverKey, 2, "localhost");
    X509_set_issuer_name(server, X509_get_subject_name(ca));
    AddExtension(server, ca, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(server, ca, NID_key_usage, "critical,digitalSignature");
    AddExtension(server, ca, NID_ext_key_usage, "serverAuth");
    AddExtension(server, ca, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    AddExtension(server, ca, NID_authority_key_identifier, "keyid");
    X509_sign(server, caKey, EVP_sha256());

    pki.caPem = CertPem(ca);
    pki.serverCertPem = CertPem(server);
    pki.serverKeyPem = KeyPem(serverKey);
    X509_free(ca);
    X509_free(server);
    EVP_PKEY_free(caKey);
    EVP_PKEY_free(serverKey);
    return pki;
}

void CCommTest::SetUp()
{
    CGlobalsTest::SetUp();
    ASSERT_EQ(xCommStartup(glb, sglb), 1);
    m_pki = MakeTestPki();
    ASSERT_FALSE(m_pki.caPem.empty());
    ASSERT_EQ(xCommSetTrustPem(m_pki.caPem.c_str()), 1);
    ASSERT_EQ(xCommSetServerCertificatePem(m_pki.serverCertPem.c_str(), m_pki.serverKeyPem.c_str()), 1);
}

void CCommTest::TearDown()
{
    xCommClosedown();
    xCommSetTrustPem(nullptr);
    CGlobalsTest::TearDown();
}

bool PumpUntil(const std::function<bool()>& step, int maxPasses, int waitMs)
{
    for (int i = 0; i < maxPasses; ++i) {
        if (step())
            return true;
        if (waitMs > 0)
            poll(nullptr, 0, waitMs);
    }
    return false;
}

uint16_t FreeLoopbackPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    uint16_t port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
        socklen_t length = sizeof(address);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

// --- CForkedPeer -------------------------------------------------------------------

CForkedPeer::~CForkedPeer()
{
    Kill();
    if (m_read >= 0)
        close(m_read);
    if (m_write >= 0)
        close(m_write);
}

bool CForkedPeer::Start(const std::function<int(CForkedPeer&)>& body)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    m_pid = fork();
    if (m_pid < 0)
        return false;
    if (m_pid == 0) {
        close(fds[0]);
        m_read = -1;
        m_write = fds[1];
        int code = body(*this);
        // No exit handlers: the parent's test state is not the child's.
        _exit(code);
    }
    close(fds[1]);
    m_read = fds[0];
    return true;
}

void CForkedPeer::Send(uint32_t value)
{
    if (m_write >= 0 && write(m_write, &value, sizeof(value)) != sizeof(value))
        _exit(90);
}

bool CForkedPeer::Receive(uint32_t* value, int timeoutMs)
{
    pollfd p { m_read, POLLIN, 0 };
    if (poll(&p, 1, timeoutMs) != 1)
        return false;
    return read(m_read, value, sizeof(*value)) == sizeof(*value);
}

int CForkedPeer::Wait(int timeoutMs)
{
    if (m_pid <= 0)
        return -1;
    for (int waited = 0; waited <= timeoutMs; waited += 5) {
        int status = 0;
        pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        poll(nullptr, 0, 5);
    }
    Kill();
    return -1;
}

void CForkedPeer::Kill()
{
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
}
