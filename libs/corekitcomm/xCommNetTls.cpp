// TLS of the communication library over OpenSSL (see xCommNet.h). Sessions
// run over a memory pair: OpenSSL never touches a socket.
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cstring>

#include "corekitcomm/xCommNet.h"

// Runs TLS 1.3 sessions wholly in memory. A context carries the trust or the identity and serves
// any number of sessions; a session ties an SSL object to one half of a BIO pair, and the caller
// moves encrypted bytes through the other half. Plain bytes enter by xTlsWrite and leave encrypted
// by xTlsTakeCipher; received bytes enter by xTlsPutCipher and leave decrypted by xTlsRead. When a
// handshake, read or write answers Again, ciphertext has to be moved before the call is repeated.
struct STlsContext {
    SSL_CTX* ctx = nullptr;
};

struct STlsSession {
    SSL* ssl = nullptr;
    BIO* network = nullptr; // our side of the pair: encrypted bytes in and out
};

namespace {

// Room of each direction of the memory pair. The session takes a record in
// pieces when it does not fit at once, so one record's worth is enough; every
// link holds two of them for its whole life.
constexpr size_t kPairBuffer = 17 * 1024;

// Adds the oldest queued OpenSSL error to the text, if there is one, then empties the queue so
// that leftovers are not blamed on a later failure.
std::string OpenSslText(const char* what)
{
    std::string text = what;
    unsigned long code = ERR_get_error();
    if (code) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof(buffer));
        text += ": ";
        text += buffer;
    }
    ERR_clear_error();
    return text;
}

SSL_CTX* NewContext(bool client, std::string& error)
{
    SSL_CTX* ctx = SSL_CTX_new(client ? TLS_client_method() : TLS_server_method());
    if (!ctx) {
        error = OpenSslText("cannot make a TLS context");
        return nullptr;
    }
    // Both ends of the range are pinned, so a peer that cannot speak TLS 1.3 fails the handshake
    // instead of falling back to an older version.
    if (SSL_CTX_set_min_proto_version(ctx, TLS1_3_VERSION) != 1
        || SSL_CTX_set_max_proto_version(ctx, TLS1_3_VERSION) != 1) {
        error = OpenSslText("cannot limit the context to TLS 1.3");
        SSL_CTX_free(ctx);
        return nullptr;
    }
    // An idle link gives its record buffers back.
    SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER | SSL_MODE_RELEASE_BUFFERS);
    // Tickets and resumption bring nothing to long-lived links.
    SSL_CTX_set_options(ctx, SSL_OP_NO_TICKET);
    // Under TLS 1.3 the option above only changes the kind of ticket a server sends; a count of
    // zero stops the sending.
    SSL_CTX_set_num_tickets(ctx, 0);
    return ctx;
}

// Adds certificates until the reader finds no further one. A single added certificate is enough
// for success; a text that yields none is an error.
bool AddTrustPem(SSL_CTX* ctx, const std::string& pem, std::string& error)
{
    BIO* in = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (!in) {
        error = OpenSslText("out of memory for the trust store");
        return false;
    }
    X509_STORE* store = SSL_CTX_get_cert_store(ctx);
    int added = 0;
    while (X509* cert = PEM_read_bio_X509(in, nullptr, nullptr, nullptr)) {
        if (X509_STORE_add_cert(store, cert) == 1)
            ++added;
        // The store takes its own reference, so ours is dropped whether or not the certificate was
        // added.
        X509_free(cert);
    }
    ERR_clear_error(); // the end of the text reads as an error
    BIO_free(in);
    if (added == 0) {
        error = "the trust store holds no certificate";
        return false;
    }
    return true;
}

// Turns a failed SSL call into a status. It has to run directly after that call on the same
// thread, because SSL_get_error looks at the error queue as well as at rc.
ENetStatus SslStatus(SSL* ssl, int rc, const char* what, std::string& error)
{
    int code = SSL_get_error(ssl, rc);
    switch (code) {
    // Neither is a fault, so error stays untouched: the session either needs more bytes from
    // xTlsPutCipher or needs xTlsTakeCipher to make room in the pair.
    case SSL_ERROR_WANT_READ:
    case SSL_ERROR_WANT_WRITE:
        return ENetStatus::Again;
    case SSL_ERROR_ZERO_RETURN:
        error = "the peer ended the TLS session";
        return ENetStatus::Closed;
    default:
        break;
    }
    // Checked before the general text, so that a refused certificate is reported with the reason
    // for its refusal.
    long verify = SSL_get_verify_result(ssl);
    if (verify != X509_V_OK) {
        error = std::string(what) + ": the certificate is not trusted (" + X509_verify_cert_error_string(verify) + ")";
        ERR_clear_error();
        return ENetStatus::Failed;
    }
    error = OpenSslText(what);
    return ENetStatus::Failed;
}

// One SSL_read_ex or SSL_write_ex (call) from a cleared error queue: the
// bytes moved on success, else the status its failure means.
template <class TCall>
ENetStatus SslTransfer(STlsSession* session, size_t* moved, const char* what, std::string& error, TCall call)
{
    // An old entry left in the queue could make SSL_get_error report a plain wait for bytes as a
    // failure.
    ERR_clear_error();
    size_t done = 0;
    int rc = call(&done);
    if (rc != 1)
        return SslStatus(session->ssl, rc, what, error);
    *moved = done;
    return ENetStatus::Done;
}

} // namespace

// Takes exactly one source of trust: the PEM text, else the file, else the system's store. With
// both text and file given, the file is not read.
STlsContext* xTlsNewClientContext(const TTlsTrust& trust, std::string& error)
{
    SSL_CTX* ctx = NewContext(true, error);
    if (!ctx)
        return nullptr;
    // With this set, a client handshake fails when the server's chain does not verify; the
    // expected name is set for each session in xTlsNewSession.
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    bool ok = true;
    if (!trust.pem.empty()) {
        ok = AddTrustPem(ctx, trust.pem, error);
    } else if (!trust.file.empty()) {
        if (SSL_CTX_load_verify_locations(ctx, trust.file.c_str(), nullptr) != 1) {
            error = OpenSslText(("cannot read the trust store \"" + trust.file + "\"").c_str());
            ok = false;
        }
    } else if (SSL_CTX_set_default_verify_paths(ctx) != 1) {
        error = OpenSslText("cannot load the system's trust store");
        ok = false;
    }
    if (!ok) {
        SSL_CTX_free(ctx);
        return nullptr;
    }
    STlsContext* context = new STlsContext;
    context->ctx = ctx;
    return context;
}

// Loads the certificate, then the key, then checks that they belong together. The first failure
// clears ok and the later steps are skipped, so error keeps the first reason. A PEM text wins over
// a file for each of the two.
STlsContext* xTlsNewServerContext(const TTlsIdentity& identity, std::string& error)
{
    SSL_CTX* ctx = NewContext(false, error);
    if (!ctx)
        return nullptr;
    bool ok = true;
    if (!identity.certPem.empty()) {
        BIO* in = BIO_new_mem_buf(identity.certPem.data(), static_cast<int>(identity.certPem.size()));
        X509* cert = in ? PEM_read_bio_X509(in, nullptr, nullptr, nullptr) : nullptr;
        // The context takes its own reference to the certificate, which is why ours is still freed
        // below.
        ok = cert && SSL_CTX_use_certificate(ctx, cert) == 1;
        // The rest of the text is the chain, if any.
        while (ok && in) {
            X509* extra = PEM_read_bio_X509(in, nullptr, nullptr, nullptr);
            if (!extra)
                break;
            // On success the context takes over this reference without adding one, so only a
            // refused certificate is freed here.
            if (SSL_CTX_add0_chain_cert(ctx, extra) != 1) {
                X509_free(extra);
                ok = false;
            }
        }
        // Reading past the last certificate queues an error even when all went well; it must not
        // show up in a later message.
        ERR_clear_error();
        X509_free(cert);
        BIO_free(in);
        if (!ok)
            error = "the server certificate does not read";
    } else if (!identity.certFile.empty()) {
        ok = SSL_CTX_use_certificate_chain_file(ctx, identity.certFile.c_str()) == 1;
        if (!ok)
            error = OpenSslText(("cannot read the server certificate \"" + identity.certFile + "\"").c_str());
    } else {
        ok = false;
        error = "the server has no certificate";
    }
    if (ok && !identity.keyPem.empty()) {
        BIO* in = BIO_new_mem_buf(identity.keyPem.data(), static_cast<int>(identity.keyPem.size()));
        EVP_PKEY* key = in ? PEM_read_bio_PrivateKey(in, nullptr, nullptr, nullptr) : nullptr;
        ok = key && SSL_CTX_use_PrivateKey(ctx, key) == 1;
        EVP_PKEY_free(key);
        BIO_free(in);
        if (!ok)
            error = OpenSslText("the server key does not read");
    } else if (ok && !identity.keyFile.empty()) {
        ok = SSL_CTX_use_PrivateKey_file(ctx, identity.keyFile.c_str(), SSL_FILETYPE_PEM) == 1;
        if (!ok)
            error = OpenSslText(("cannot read the server key \"" + identity.keyFile + "\"").c_str());
    } else if (ok) {
        ok = false;
        error = "the server has no private key";
    }
    if (ok && SSL_CTX_check_private_key(ctx) != 1) {
        ok = false;
        error = OpenSslText("the server key does not match its certificate");
    }
    if (!ok) {
        SSL_CTX_free(ctx);
        return nullptr;
    }
    STlsContext* context = new STlsContext;
    context->ctx = ctx;
    return context;
}

// Sessions hold their own reference to the SSL_CTX, so those already made keep working after this
// call.
void xTlsFreeContext(STlsContext* context)
{
    if (!context)
        return;
    SSL_CTX_free(context->ctx);
    delete context;
}

STlsSession* xTlsNewSession(STlsContext* context, bool client, const char* peerName, std::string& error)
{
    if (!context) {
        error = "no TLS context";
        return nullptr;
    }
    SSL* ssl = SSL_new(context->ctx);
    if (!ssl) {
        error = OpenSslText("cannot make a TLS session");
        return nullptr;
    }
    BIO* inner = nullptr;
    BIO* network = nullptr;
    if (BIO_new_bio_pair(&inner, kPairBuffer, &network, kPairBuffer) != 1) {
        error = OpenSslText("cannot make the TLS buffers");
        SSL_free(ssl);
        return nullptr;
    }
    // From here the SSL owns the inner half, while the network half stays ours; a failure below
    // therefore has to free both.
    SSL_set_bio(ssl, inner, inner);
    if (client) {
        SSL_set_connect_state(ssl);
        if (peerName && *peerName) {
            X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
            // A numeric address must be in the certificate's addresses, a
            // name in its names.
            if (X509_VERIFY_PARAM_set1_ip_asc(param, peerName) != 1) {
                // A host name is no numeric address, so the attempt above failed and left an error
                // behind. A real address skips this block and sends no server name, since that
                // extension carries host names only.
                ERR_clear_error();
                // A wildcard must stand for a whole label: "*" in the leftmost place can match,
                // "w*" cannot.
                X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
                if (X509_VERIFY_PARAM_set1_host(param, peerName, 0) != 1
                    || SSL_set_tlsext_host_name(ssl, peerName) != 1) {
                    error = OpenSslText("cannot set the expected server name");
                    BIO_free(network);
                    SSL_free(ssl);
                    return nullptr;
                }
            }
        }
    } else {
        SSL_set_accept_state(ssl);
    }
    STlsSession* session = new STlsSession;
    session->ssl = ssl;
    session->network = network;
    return session;
}

void xTlsFreeSession(STlsSession* session)
{
    if (!session)
        return;
    SSL_free(session->ssl); // frees the inner half of the pair
    BIO_free(session->network);
    delete session;
}

// Called again after each exchange of ciphertext until it returns Done or Failed.
ENetStatus xTlsHandshake(STlsSession* session, std::string& error)
{
    ERR_clear_error();
    int rc = SSL_do_handshake(session->ssl);
    if (rc == 1)
        return ENetStatus::Done;
    ENetStatus status = SslStatus(session->ssl, rc, "TLS handshake", error);
    // A peer that closes during the handshake never gave a usable session, so callers see a
    // failure and not an orderly end.
    return status == ENetStatus::Closed ? ENetStatus::Failed : status;
}

// May take only part of the data, as partial writes are on; the caller goes on from *written.
// After Again the same bytes must be offered once more, though they may have moved to another
// address.
ENetStatus xTlsWrite(STlsSession* session, const void* data, size_t length, size_t* written, std::string& error)
{
    *written = 0;
    if (length == 0)
        return ENetStatus::Done;
    return SslTransfer(session, written, "TLS write", error,
                       [&](size_t* done) { return SSL_write_ex(session->ssl, data, length, done); });
}

ENetStatus xTlsRead(STlsSession* session, void* buffer, size_t capacity, size_t* received, std::string& error)
{
    *received = 0;
    return SslTransfer(session, received, "TLS read", error,
                       [&](size_t* done) { return SSL_read_ex(session->ssl, buffer, capacity, done); });
}

// Hands out at most capacity bytes, and zero when nothing waits. With 5000 bytes pending and a
// capacity of 4096, the first call gives 4096 and the next 904.
size_t xTlsTakeCipher(STlsSession* session, void* buffer, size_t capacity)
{
    size_t pending = BIO_ctrl_pending(session->network);
    if (pending == 0)
        return 0;
    if (pending > capacity)
        pending = capacity;
    int n = BIO_read(session->network, buffer, static_cast<int>(pending));
    return n > 0 ? static_cast<size_t>(n) : 0;
}

// Takes no more than the pair has room for and returns how much that was. Of 20000 bytes offered
// to an empty pair of 17408, 2592 stay with the caller until the session has read some.
size_t xTlsPutCipher(STlsSession* session, const void* data, size_t length)
{
    size_t room = BIO_ctrl_get_write_guarantee(session->network);
    if (room == 0 || length == 0)
        return 0;
    if (length > room)
        length = room;
    int n = BIO_write(session->network, data, static_cast<int>(length));
    return n > 0 ? static_cast<size_t>(n) : 0;
}

// Adds ciphertext the session has not yet read to decrypted bytes not yet fetched. The sum tells
// whether input is left, not how many plain bytes xTlsRead will give.
size_t xTlsBufferedInput(STlsSession* session)
{
    return BIO_ctrl_wpending(session->network) + static_cast<size_t>(SSL_pending(session->ssl));
}

// Only places the closing alert in the pair; xTlsTakeCipher must still carry it out. The peer's
// own alert is not awaited, and the result is ignored.
void xTlsShutdown(STlsSession* session)
{
    ERR_clear_error();
    SSL_shutdown(session->ssl);
    ERR_clear_error();
}
