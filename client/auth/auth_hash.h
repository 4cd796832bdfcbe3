// QVAuthHash: the SHA-1 message digest of FIPS 180-1, written here so that
// the client needs no crypto library. The challenge answer of the server
// login takes its key from one such digest (client/auth/auth_key.h).
//
//   QVAuthDigest digest = QVAuthHash("abc", 3);
//   QVAuthHashHex(digest);   // "a9993e364706816aba3e25717850c26c9cd0d89d"
//
// Threads: pure functions, any thread.
#ifndef CLIENT_AUTH_AUTH_HASH_H
#define CLIENT_AUTH_AUTH_HASH_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

using QVAuthDigest = std::array<uint8_t, 20>;

// The digest of length bytes: five 32-bit words, each big-endian.
QVAuthDigest QVAuthHash(const void* bytes, size_t length);

// 40 lower-case hexadecimal digits.
std::string QVAuthHashHex(const QVAuthDigest& digest);

#endif
