"""Packet frames: a 12-byte header, then the payload.

The header is three big-endian 32-bit words: the magic 0x51565001 ('Q', 'V',
'P', 1), the packet type and the payload length, at most 10,000,000. There
is no trailer.

    frame(16, payload)                      # header + payload, one buffer
    FrameReader(sock, waiter).read_frame()  # (type, payload) or None at EOF

The reader checks the header before it reads a payload byte: a wrong magic
or a length over the limit is a FrameError and the payload is never
allocated; the payload then arrives in chunks, so memory follows what was
received. Each read waits through `waiter`, which bounds every wait (see
server.Session). A reader belongs to one connection's thread.
"""

import struct

MAGIC = 0x51565001
BAD_MAGIC = 0x51565002
HEADER_SIZE = 12
MAX_LENGTH = 10_000_000
CHUNK = 65536

PACKET_NAMES = {
    0: "ACTION", 2: "ZONE_STATE_SET", 3: "ZONE_STATE_GET", 4: "ZONE_STATE",
    5: "VERSION_REQUEST", 6: "VERSION_REPLY", 7: "ZONE_INTEREST_ADD",
    8: "ZONE_INTEREST_REMOVE", 9: "ROA_REQUEST", 10: "ROA_REPLY",
    11: "ERRLOG_INTEREST_ON", 12: "ERRLOG_INTEREST_OFF", 13: "ERRLOG_EVENT",
    14: "COMMAND_CALLBACK", 15: "PICK_RESULT", 16: "SERVER_MESSAGE",
    17: "AUTH_REQUEST", 18: "AUTH_CHALLENGE", 19: "AUTH_ANSWER", 20: "AUTH_RESULT",
}

(ACTION, ZONE_STATE_SET, ZONE_STATE_GET, ZONE_STATE, VERSION_REQUEST, VERSION_REPLY,
 ZONE_INTEREST_ADD, ZONE_INTEREST_REMOVE, ROA_REQUEST, ROA_REPLY, ERRLOG_INTEREST_ON,
 ERRLOG_INTEREST_OFF, ERRLOG_EVENT, COMMAND_CALLBACK, PICK_RESULT, SERVER_MESSAGE,
 AUTH_REQUEST, AUTH_CHALLENGE, AUTH_ANSWER, AUTH_RESULT) = (
    0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20)


def packet_name(packet_type):
    return PACKET_NAMES.get(packet_type, "UNKNOWN")


def header(packet_type, length, magic=MAGIC):
    return struct.pack(">III", magic, packet_type & 0xFFFFFFFF, length & 0xFFFFFFFF)


def frame(packet_type, payload=b""):
    return header(packet_type, len(payload)) + bytes(payload)


class FrameError(Exception):
    """A header that cannot be followed: the rest of the stream is lost."""


class ConnectionClosed(Exception):
    """The peer closed; `inside` tells whether a frame was cut."""

    def __init__(self, inside):
        super().__init__("connection closed inside a packet" if inside else "connection closed")
        self.inside = inside


class FrameReader:
    """Reads whole frames from a socket. `waiter()` blocks until the socket
    is readable and raises to end the connection (time limit, stop)."""

    def __init__(self, sock, waiter):
        self.sock = sock
        self.waiter = waiter

    def read_exact(self, count, inside):
        data = bytearray()
        while len(data) < count:
            self.waiter()
            chunk = self.sock.recv(min(CHUNK, count - len(data)))
            if not chunk:
                raise ConnectionClosed(inside or bool(data))
            data += chunk
        return bytes(data)

    def read_frame(self):
        """Returns (type, payload), or None when the peer closed between
        frames. Raises FrameError for a header that cannot be followed."""
        try:
            head = self.read_exact(HEADER_SIZE, inside=False)
        except ConnectionClosed as closed:
            if closed.inside:
                raise
            return None
        magic, packet_type, length = struct.unpack(">III", head)
        if magic != MAGIC:
            raise FrameError("bad magic 0x%08x in packet header" % magic)
        if length > MAX_LENGTH:
            raise FrameError("declared packet length %d over the limit of %d, packet type %d"
                             % (length, MAX_LENGTH, packet_type))
        return packet_type, self.read_exact(length, inside=True)
