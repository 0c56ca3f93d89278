#pragma once
// Passwords of c2user.db are kept as salted digests that fit the record's
// 21-byte field: byte 0 is 0x01 (no typed password starts with it), bytes
// 1..4 a random salt, bytes 5..20 the first 16 bytes of PBKDF2-HMAC-SHA-256
// over the password and the salt. A field that does not start with 0x01 is an
// older password in clear text.

constexpr unsigned char kPasswordDigestMark = 0x01;
constexpr int kPasswordIterations = 100000;

bool xIsPasswordDigest(const char field[21]);
// Replaces a clear password in the field with its digest (new salt); a field
// already in the digest form stays as it is. False when no digest could be made.
bool xDigestPasswordField(char field[21]);
// Whether the typed password matches the stored field (digest or clear).
bool xCheckPassword(const char field[21], const char* password);
