// QVAuthCipher: AES-128 encryption of one 16-byte block as FIPS-197
// specifies it, written here so that the client needs no crypto library.
// The challenge answer of the server login is one such block. There is no
// decryption, no mode of operation and no padding: nothing else needs them.
//
//   QVAuthBlock out = QVAuthCipher(plain, key);
//
// Bytes are in the standard's order: byte i of a block is state byte i,
// filled column by column.
//
// Threads: a pure function, any thread (its tables are built once, by the
// first call, under the language's guard for local statics).
#ifndef CLIENT_AUTH_AUTH_CIPHER_H
#define CLIENT_AUTH_AUTH_CIPHER_H

#include <array>
#include <cstdint>

using QVAuthBlock = std::array<uint8_t, 16>;

QVAuthBlock QVAuthCipher(const QVAuthBlock& block, const QVAuthBlock& key);

#endif
