import unittest

from fixtures import h
from sim import auth

ZERO_CONSTANT = bytes(20)
CHALLENGE = bytes(range(16))


class CipherTest(unittest.TestCase):
    def test_known_answers_of_the_standard(self):
        cases = [
            ("000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
             "69c4e0d86a7b0430d8cdb78070b4c55a"),
            ("2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
             "3925841d02dc09fbdc118597196a0b32"),
        ]
        for key, block, cipher in cases:
            with self.subTest(key=key):
                self.assertEqual(auth.aes128_encrypt(h(block), h(key)), h(cipher))

    def test_substitution_box_entries(self):
        self.assertEqual((auth.SBOX[0x00], auth.SBOX[0x53], auth.SBOX[0xFF]), (0x63, 0xED, 0x16))


class AnswerTest(unittest.TestCase):
    def test_answers_for_a_zero_constant(self):
        # Worked examples of the reading notes (constant of 20 zero bytes).
        cases = [
            ("", "6768033e216468247bd031a0a2d9876d", "36fb860c03d74d112f9620f7ed4f2e39"),
            ("secret", "0cb0d8ffeaaccf38672c720f00b46a08", "3a28aef952456a08e23ad8b010a2c8ee"),
            ("0123456789abcdefghijXYZ", "7c8e1dc5a4fd22f1311a7a1f3e340121",
             "2509b416a04b4c5fb7055ad23f791bcc"),
        ]
        for password, key, answer in cases:
            with self.subTest(password=password):
                secret = auth.password_bytes(password)
                self.assertEqual(auth.auth_key(secret, ZERO_CONSTANT), h(key))
                self.assertEqual(auth.expected_answer(CHALLENGE, secret, ZERO_CONSTANT), h(answer))

    def test_only_twenty_password_bytes_and_sixteen_challenge_bytes_count(self):
        constant = bytes(range(100, 120))
        long_a, long_b = b"A" * 20 + b"x", b"A" * 20 + b"y"
        self.assertEqual(auth.auth_key(long_a, constant), auth.auth_key(long_b, constant))
        self.assertEqual(auth.expected_answer(CHALLENGE + b"tail" * 4, b"pw", constant),
                         auth.expected_answer(CHALLENGE, b"pw", constant))

    def test_short_challenge_is_its_own_answer(self):
        self.assertEqual(auth.expected_answer(b"0123456789", b"pw", None), b"0123456789")

    def test_password_stops_at_its_first_nul(self):
        self.assertEqual(auth.password_bytes("ab\0cd"), b"ab")
        self.assertEqual(auth.password_bytes("\xe9"), b"\xe9")


if __name__ == "__main__":
    unittest.main()
