/*
 * Turns a 21-byte password field from plain text into a salted PBKDF2 digest in place, and checks
 * a password against either form, told apart by the first byte.
 */
#include "db/c2dbPassword.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstring>

#include "corekit/xRandom.h"

namespace {

// Mark, salt and digest fill the field exactly (1 + 4 + 16 = 21 bytes), leaving no terminator.
constexpr int kSaltSize = 4;
constexpr int kDigestSize = 16;

bool Derive(const char* password, size_t length, const unsigned char* salt, unsigned char out[kDigestSize])
{
    return PKCS5_PBKDF2_HMAC(password, static_cast<int>(length), salt, kSaltSize, kPasswordIterations, EVP_sha256(),
                             kDigestSize, out) == 1;
}

} // namespace

bool xIsPasswordDigest(const char field[21])
{
    return static_cast<unsigned char>(field[0]) == kPasswordDigestMark;
}

bool xDigestPasswordField(char field[21])
{
    // Digesting twice would make the password unmatchable, so a repeated call changes nothing.
    if (xIsPasswordDigest(field))
        return true;
    size_t length = strnlen(field, 21);
    unsigned char salt[kSaltSize];
    uint32_t random = xRand32();
    std::memcpy(salt, &random, kSaltSize);
    unsigned char digest[kDigestSize];
    if (!Derive(field, length, salt, digest))
        return false;
    // The field is touched only after the derivation succeeds; a failure leaves the plain text
    // intact.
    field[0] = static_cast<char>(kPasswordDigestMark);
    std::memcpy(field + 1, salt, kSaltSize);
    std::memcpy(field + 1 + kSaltSize, digest, kDigestSize);
    OPENSSL_cleanse(digest, sizeof(digest));
    return true;
}

bool xCheckPassword(const char field[21], const char* password)
{
    if (!password)
        return false;
    // The length test keeps strcmp from running past a field without a terminator, which matches
    // nothing.
    if (!xIsPasswordDigest(field))
        return strnlen(field, 21) < 21 && std::strcmp(field, password) == 0;
    unsigned char digest[kDigestSize];
    if (!Derive(password, std::strlen(password), reinterpret_cast<const unsigned char*>(field + 1), digest))
        return false;
    bool same = CRYPTO_memcmp(digest, field + 1 + kSaltSize, kDigestSize) == 0;
    OPENSSL_cleanse(digest, sizeof(digest));
    return same;
}
