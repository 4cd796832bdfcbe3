#include "client/auth/auth_cipher.h"

namespace {

constexpr int kRounds = 10;

// Multiplication by x in GF(2^8), reduced by the standard's polynomial.
uint8_t times2(uint8_t value) {
  return static_cast<uint8_t>((value << 1) ^ ((value & 0x80) ? 0x1B : 0x00));
}

uint8_t multiply(uint8_t a, uint8_t b) {
  uint8_t product = 0;
  for (; b; b >>= 1, a = times2(a)) {
    if (b & 1) product ^= a;
  }
  return product;
}

uint8_t rotateLeft(uint8_t value, int bits) {
  return static_cast<uint8_t>((value << bits) | (value >> (8 - bits)));
}

// The S-box from its definition (the multiplicative inverse, then the affine
// map), so that no table of 256 numbers has to be copied without a typo.
struct SubstitutionBox {
  uint8_t table[256];

  SubstitutionBox() {
    for (int value = 0; value < 256; ++value) {
      uint8_t inverse = 0;
      for (int candidate = 1; value && candidate < 256; ++candidate) {
        if (multiply(static_cast<uint8_t>(value), static_cast<uint8_t>(candidate)) == 1) {
          inverse = static_cast<uint8_t>(candidate);
          break;
        }
      }
      table[value] = inverse ^ rotateLeft(inverse, 1) ^ rotateLeft(inverse, 2) ^
                     rotateLeft(inverse, 3) ^ rotateLeft(inverse, 4) ^ 0x63;
    }
  }
};

const uint8_t* sbox() {
  static const SubstitutionBox box;
  return box.table;
}

using RoundKeys = uint8_t[kRounds + 1][16];

void expandKey(const QVAuthBlock& key, RoundKeys& keys) {
  const uint8_t* s = sbox();
  for (int i = 0; i < 16; ++i) keys[0][i] = key[i];
  uint8_t roundConstant = 0x01;
  for (int round = 1; round <= kRounds; ++round) {
    const uint8_t* previous = keys[round - 1];
    uint8_t* next = keys[round];
    // The first word: the previous round's last word rotated, substituted
    // and given the round constant.
    uint8_t word[4] = {s[previous[13]], s[previous[14]], s[previous[15]], s[previous[12]]};
    word[0] ^= roundConstant;
    roundConstant = times2(roundConstant);
    for (int i = 0; i < 4; ++i) next[i] = previous[i] ^ word[i];
    for (int i = 4; i < 16; ++i) next[i] = previous[i] ^ next[i - 4];
  }
}

void addRoundKey(uint8_t state[16], const uint8_t key[16]) {
  for (int i = 0; i < 16; ++i) state[i] ^= key[i];
}

void subBytes(uint8_t state[16]) {
  const uint8_t* s = sbox();
  for (int i = 0; i < 16; ++i) state[i] = s[state[i]];
}

// Row r (bytes r, r + 4, r + 8, r + 12) moves r columns to the left.
void shiftRows(uint8_t state[16]) {
  uint8_t shifted[16];
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) shifted[4 * column + row] = state[4 * ((column + row) % 4) + row];
  }
  for (int i = 0; i < 16; ++i) state[i] = shifted[i];
}

void mixColumns(uint8_t state[16]) {
  for (int column = 0; column < 4; ++column) {
    uint8_t* c = state + 4 * column;
    uint8_t a0 = c[0], a1 = c[1], a2 = c[2], a3 = c[3];
    c[0] = times2(a0) ^ (times2(a1) ^ a1) ^ a2 ^ a3;
    c[1] = a0 ^ times2(a1) ^ (times2(a2) ^ a2) ^ a3;
    c[2] = a0 ^ a1 ^ times2(a2) ^ (times2(a3) ^ a3);
    c[3] = (times2(a0) ^ a0) ^ a1 ^ a2 ^ times2(a3);
  }
}

}  // namespace

QVAuthBlock QVAuthCipher(const QVAuthBlock& block, const QVAuthBlock& key) {
  RoundKeys keys;
  expandKey(key, keys);
  uint8_t state[16];
  for (int i = 0; i < 16; ++i) state[i] = block[i];

  addRoundKey(state, keys[0]);
  for (int round = 1; round < kRounds; ++round) {
    subBytes(state);
    shiftRows(state);
    mixColumns(state);
    addRoundKey(state, keys[round]);
  }
  subBytes(state);
  shiftRows(state);
  addRoundKey(state, keys[kRounds]);

  QVAuthBlock out;
  for (int i = 0; i < 16; ++i) out[i] = state[i];
  return out;
}
