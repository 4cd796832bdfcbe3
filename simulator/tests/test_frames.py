import socket
import threading
import time
import unittest

from fixtures import frame, h, i32, string, u8, u32
from sim import frames, payloads

WATCHDOG = 5.0


class SocketPair:
    """A connected pair whose reading side waits at most WATCHDOG seconds."""

    def __init__(self):
        self.reading, self.writing = socket.socketpair()
        self.reading.settimeout(WATCHDOG)
        deadline = time.monotonic() + WATCHDOG

        def waiter():
            if time.monotonic() > deadline:
                raise TimeoutError("watchdog")

        self.reader = frames.FrameReader(self.reading, waiter)

    def close(self):
        self.reading.close()
        self.writing.close()


class FrameReaderTest(unittest.TestCase):
    def setUp(self):
        self.pair = SocketPair()
        self.addCleanup(self.pair.close)

    def test_frames_are_read_whole_also_when_split(self):
        data = frame(16, string("hi")) + frame(5)

        def trickle():
            for index in range(len(data)):
                self.pair.writing.sendall(data[index:index + 1])
                time.sleep(0.001)

        writer = threading.Thread(target=trickle)
        writer.start()
        self.assertEqual(self.pair.reader.read_frame(), (16, string("hi")))
        self.assertEqual(self.pair.reader.read_frame(), (5, b""))
        writer.join(WATCHDOG)

    def test_headers_that_cannot_be_followed_fail_before_the_payload(self):
        cases = [
            (frame(5, magic=0x51565002), "bad magic 0x51565002"),
            (frame(16, length=10_000_001), "declared packet length 10000001 over the limit"),
        ]
        for data, text in cases:
            with self.subTest(text=text):
                self.pair.writing.sendall(data)
                with self.assertRaisesRegex(frames.FrameError, text):
                    self.pair.reader.read_frame()

    def test_the_limit_itself_is_accepted(self):
        self.pair.writing.sendall(frame(16, length=10_000_000)[:12])
        reader = self.pair.reader
        self.pair.writing.close()
        with self.assertRaises(frames.ConnectionClosed) as caught:
            reader.read_frame()
        self.assertTrue(caught.exception.inside)

    def test_close_between_frames_is_the_end(self):
        self.pair.writing.sendall(frame(5))
        self.pair.writing.close()
        self.assertEqual(self.pair.reader.read_frame(), (5, b""))
        self.assertIsNone(self.pair.reader.read_frame())


class VersionTest(unittest.TestCase):
    def test_version_code_of_release_beta_and_debug_builds(self):
        cases = [
            ([0, 4, 1, 0x40000000 + 2295, 107], 2_295_007),
            ([0, 4, 1, 2295, 0], 2_295_100),
            ([0, 4, 1, 2295, 100], 2_295_200),
            ([0, 4, 1, 2295, 101], 2_295_001),
            ([0, 4, 1, 2295, 106], 2_295_006),
        ]
        for words, code in cases:
            with self.subTest(words=words):
                self.assertEqual(payloads.version_code(words), code)

    def test_version_reply_is_five_raw_words(self):
        words = payloads.version_words(4, 1, 2295, 107, debug=True)
        packet_type, payload = payloads.build_server({"type": 6, "words": words})
        self.assertEqual(payload, h("00000000 00000004 00000001 400008F7 0000006B"))
        decoded = payloads.decode_server(packet_type, payload)
        self.assertEqual((decoded.fields["build"], decoded.fields["debug"]), (2295, True))
        self.assertIsNotNone(payloads.decode_server(6, payload[:19]).error)


class ServerPayloadTest(unittest.TestCase):
    def test_server_packets_have_their_item_layouts(self):
        cases = [
            ({"type": 14, "id": 7}, i32(7)),
            ({"type": 16, "text": "hi"}, string("hi")),
            ({"type": 4, "zones": {"Z": True}}, u32(1) + string("Z") + u8(1)),
            ({"type": 13, "level": 3, "area": "a", "timestamp": [1, 2, 2024, 3, 4, 5, 6],
              "file": "f", "line": 9, "message": "m"},
             i32(3) + string("a") + b"".join(i32(v) for v in (1, 2, 2024, 3, 4, 5, 6))
             + string("f") + i32(9) + string("m")),
            ({"type": 10, "kind": "VOID"}, i32(0) + u32(0)),
            ({"type": 18, "hex": "0102"}, h("0102")),
        ]
        for fields, payload in cases:
            with self.subTest(fields=fields):
                self.assertEqual(payloads.build_server(fields), (fields["type"], payload))

    def test_text_padded_to_the_frame_limit(self):
        _, payload = payloads.build_server({"type": 16, "text": "ab", "pad_to_length": 10_000_000})
        self.assertEqual(len(payload), 10_000_000)
        self.assertEqual(payload[:8], h("DA0B 004C4B3D 0061"))


class ClientPayloadTest(unittest.TestCase):
    def test_empty_requests_must_be_empty(self):
        self.assertEqual(payloads.decode_client(5, b"", 100).checks, [])
        self.assertEqual(payloads.decode_client(17, b"\x00", 100).checks,
                         ["1 payload bytes in a packet that carries none"])

    def test_remote_requests_decode_with_their_arguments(self):
        text = lambda value: h("DA0C FFFFFFFF 0012") + b"NBXAttributeString" + h("DA0F") + u8(1) \
            + string(value)
        payload = string("::Obj") + i32(2) + u32(1) + text("attr")
        decoded = payloads.decode_client(9, payload, 2_295_007)
        self.assertIsNone(decoded.error)
        self.assertEqual(decoded.checks, [])
        self.assertEqual((decoded.fields["kind_name"], decoded.fields["arguments"][0]["value"]),
                         ("GET_ATTR", "attr"))
        hostile = string("::Obj") + i32(2) + u32(0xFFFFFFFF)
        self.assertEqual(payloads.decode_client(9, hostile, 2).error, "Incorrect data length")

    def test_packets_that_only_servers_send_are_reported(self):
        self.assertEqual(payloads.decode_client(6, b"", 100).checks,
                         ["packet type 6 is not sent by a client"])


if __name__ == "__main__":
    unittest.main()
