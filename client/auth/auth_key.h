// The challenge answer of the server login: the key made from the password
// and the 20-byte protocol constant, and the answer to one challenge.
//
//   NBXBuffer answer = QVAuthAnswer(challenge, password);
//
// The key is the first 16 bytes of the SHA-1 digest of the first 20 bytes of
// password + constant: a password of 20 bytes or more is cut to 20 and the
// constant does not enter; an empty password gives the digest of the
// constant alone. Only the password's bytes up to its first NUL count.
//
// The protocol constant must equal the server's. It is the setting
// QV2AUTHCONST (40 hexadecimal digits), read at each login; unset or empty,
// it is the built-in value. Neither the password, the constant nor the key
// is ever written to a log or a trace.
//
// Threads: pure functions apart from reading the environment, any thread.
#ifndef CLIENT_AUTH_AUTH_KEY_H
#define CLIENT_AUTH_AUTH_KEY_H

#include "client/auth/auth_cipher.h"

#include <array>
#include <cstdint>

class NBXBuffer;
class NBXString;

using QVAuthConstant = std::array<uint8_t, 20>;

// The environment variable that replaces the built-in constant.
constexpr char kQVAuthConstantVariable[] = "QV2AUTHCONST";

// The built-in value.
QVAuthConstant QVAuthDefaultConstant();
// The setting when it is set and not empty, else the built-in value. A value
// that is not 40 hexadecimal digits raises NBXIllegalArgumentException
// (whose text does not show the value).
QVAuthConstant QVAuthProtocolConstant();

QVAuthBlock QVAuthKey(const NBXString& password, const QVAuthConstant& constant);
// With the configured constant.
QVAuthBlock QVAuthKey(const NBXString& password);

// A challenge shorter than 16 bytes is its own answer. Otherwise the answer
// is the AES-128 encryption of its first 16 bytes under the key; later bytes
// are not used.
NBXBuffer QVAuthAnswer(const NBXBuffer& challenge, const NBXString& password);

#endif
