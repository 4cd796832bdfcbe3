/*
 * Turns a server challenge and a password into the login answer. QVAuthAnswer takes the first
 * block of the challenge, has QVAuthKey derive the key and passes both to QVAuthCipher. The
 * constant is fetched again for each answer and nothing is cached, so a malformed setting raises
 * out of QVAuthAnswer itself.
 */
#include "client/auth/auth_key.h"

#include "base/buffer.h"
#include "base/exception.h"
#include "base/string.h"
#include "client/auth/auth_hash.h"
#include "client/setting.h"

#include <cstring>

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length is tested first, so text[2 * i + 1] stays inside the string. The digits "3C" give
// high 3 and low 12, hence 60. The first bad digit ends the loop.
QVAuthConstant parseConstant(const char* text) {
  QVAuthConstant constant;
  bool wellFormed = std::strlen(text) == 2 * constant.size();
  for (size_t i = 0; wellFormed && i < constant.size(); ++i) {
    int high = hexValue(text[2 * i]);
    int low = hexValue(text[2 * i + 1]);
    wellFormed = high >= 0 && low >= 0;
    constant[i] = static_cast<uint8_t>(high << 4 | low);
  }
  if (!wellFormed) {
    throw NBXIllegalArgumentException("QV2AUTHCONST must be 40 hexadecimal digits");
  }
  return constant;
}

}  // namespace

QVAuthConstant QVAuthDefaultConstant() {
  return {0x51, 0x56, 0x32, 0xA7, 0x3C, 0xE1, 0x58, 0x0D, 0x94, 0x6B,
          0x2F, 0xC8, 0x71, 0x1E, 0xB3, 0x45, 0xD9, 0x60, 0x8A, 0xF2};
}

QVAuthConstant QVAuthProtocolConstant() {
  std::optional<NBXString> setting = QVSetting(kQVAuthConstantVariable);
  if (!setting || setting->isEmpty()) return QVAuthDefaultConstant();
  return parseConstant(setting->c_str());
}

QVAuthBlock QVAuthKey(const NBXString& password, const QVAuthConstant& constant) {
  uint8_t material[20];
  size_t used = std::strlen(password.c_str());
  if (used > sizeof material) used = sizeof material;
  std::memcpy(material, password.c_str(), used);
  // A 6-byte password leaves room for the first 14 bytes of the constant; with 20 bytes this copy
  // has length zero.
  std::memcpy(material + used, constant.data(), sizeof material - used);

  QVAuthDigest digest = QVAuthHash(material, sizeof material);
  QVAuthBlock key;
  for (size_t i = 0; i < key.size(); ++i) key[i] = digest[i];
  return key;
}

QVAuthBlock QVAuthKey(const NBXString& password) {
  return QVAuthKey(password, QVAuthProtocolConstant());
}

NBXBuffer QVAuthAnswer(const NBXBuffer& challenge, const NBXString& password) {
  QVAuthBlock block;
  // Returning here keeps copyOut within the challenge; neither the password nor the setting is
  // read on this path.
  if (challenge.getSize() < block.size()) return challenge;
  challenge.copyOut(block.data(), block.size());
  QVAuthBlock answer = QVAuthCipher(block, QVAuthKey(password));
  return NBXBuffer(answer.data(), static_cast<int32_t>(answer.size()));
}
