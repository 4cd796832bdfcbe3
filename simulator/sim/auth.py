"""The challenge answer: AES-128 of one block under a key made with SHA-1.

The server sends a challenge; a challenge of fewer than 16 bytes is answered
with itself, a longer one with the AES-128 encryption (FIPS-197) of its first
16 bytes. The key is the first 16 bytes of the SHA-1 digest of the first 20
bytes of (password bytes + the 20-byte protocol constant):

    key = auth_key(b"secret", constant)
    expected = expected_answer(challenge, b"secret", constant)

AES is written out here (Python's standard library has none); the S-box is
built from its definition (the multiplicative inverse in GF(2^8) followed
by the affine transform), so no table is copied in. Only encryption is
needed.

Pure functions: safe from any thread. Nothing here logs a password or a key.
"""

import hashlib

CONSTANT_SIZE = 20
BLOCK = 16
ROUNDS = 10


def _xtime(value):
    value <<= 1
    return (value ^ 0x1B) & 0xFF if value & 0x100 else value


def _multiply(a, b):
    product = 0
    while b:
        if b & 1:
            product ^= a
        a = _xtime(a)
        b >>= 1
    return product


def _build_sbox():
    inverse = [0] * 256
    for a in range(1, 256):
        for b in range(1, 256):
            if _multiply(a, b) == 1:
                inverse[a] = b
                break
    sbox = []
    for a in range(256):
        b = inverse[a]
        s = b
        for shift in range(1, 5):
            s ^= ((b << shift) | (b >> (8 - shift))) & 0xFF
        sbox.append(s ^ 0x63)
    return bytes(sbox)


SBOX = _build_sbox()


def _expand_key(key):
    """The 11 round keys as 44 four-byte words."""
    words = [list(key[i:i + 4]) for i in range(0, BLOCK, 4)]
    rcon = 1
    for i in range(4, 4 * (ROUNDS + 1)):
        word = list(words[i - 1])
        if i % 4 == 0:
            word = [SBOX[b] for b in word[1:] + word[:1]]
            word[0] ^= rcon
            rcon = _xtime(rcon)
        words.append([a ^ b for a, b in zip(words[i - 4], word)])
    return words


def _add_round_key(state, words, round_number):
    for column in range(4):
        for row in range(4):
            state[4 * column + row] ^= words[4 * round_number + column][row]


def _shift_rows(state):
    # Byte i of the block is row i % 4 of column i // 4; row r moves left by r.
    return [state[4 * ((column + row) % 4) + row] for column in range(4) for row in range(4)]


def _mix_columns(state):
    mixed = []
    for column in range(4):
        a = state[4 * column:4 * column + 4]
        for row in range(4):
            mixed.append(_multiply(a[row], 2) ^ _multiply(a[(row + 1) % 4], 3)
                         ^ a[(row + 2) % 4] ^ a[(row + 3) % 4])
    return mixed


def aes128_encrypt(block, key):
    if len(block) != BLOCK or len(key) != BLOCK:
        raise ValueError("AES-128 takes a 16-byte block and a 16-byte key")
    words = _expand_key(key)
    state = list(block)
    _add_round_key(state, words, 0)
    for round_number in range(1, ROUNDS + 1):
        state = _shift_rows([SBOX[b] for b in state])
        if round_number != ROUNDS:
            state = _mix_columns(state)
        _add_round_key(state, words, round_number)
    return bytes(state)


def password_bytes(text):
    """The password's 8-bit characters up to its first NUL; the client's
    text is in its ANSI code page (windows-1252 in the test prefix)."""
    return text.encode("cp1252").split(b"\0", 1)[0]


def auth_key(password, constant):
    if len(constant) != CONSTANT_SIZE:
        raise ValueError("the protocol constant has 20 bytes")
    return hashlib.sha1((password + constant)[:CONSTANT_SIZE]).digest()[:BLOCK]


def expected_answer(challenge, password, constant):
    if len(challenge) < BLOCK:
        return bytes(challenge)
    return aes128_encrypt(challenge[:BLOCK], auth_key(password, constant))
