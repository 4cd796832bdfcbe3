"""What each packet type carries, in both directions.

Client packets are decoded into a readable dict with the canonical-encoding
checks found on the way; server packets are built from a dict of fields (the form
that scripts and pushes use) and can be decoded back for the record:

    decode_client(0, payload, version=2295007)   # -> Decoded
    build_server({"type": 16, "text": "hello"})  # -> (16, payload bytes)

Raw payloads (the version reply, the authentication packets) are bytes, not
items. Stateless: safe from any thread.
"""

import struct

from . import frames, items, objects, roa, zones

EMPTY_REQUESTS = (frames.VERSION_REQUEST, frames.ERRLOG_INTEREST_ON,
                  frames.ERRLOG_INTEREST_OFF, frames.AUTH_REQUEST)
VERSION_WORDS = 5
ERRLOG_ERROR = 4
ROA_VERSION = 2
TEXT_ITEM_OVERHEAD = 6  # header and count of a string item


class Decoded:
    """A decoded payload: `fields` (a dict, or None when decoding failed),
    `checks` (canonical-encoding reports), `error` (text or None)."""

    def __init__(self, fields, checks=(), error=None):
        self.fields = fields
        self.checks = list(checks)
        self.error = error


def _items(payload, read, version):
    fields, checks, error = objects.decode_items(payload, read, version)
    return Decoded(fields, checks, error)


# -- client to server -------------------------------------------------------

def decode_client(packet_type, payload, version):
    if packet_type in EMPTY_REQUESTS:
        checks = ["%d payload bytes in a packet that carries none" % len(payload)] if payload else []
        return Decoded({}, checks)
    if packet_type == frames.ACTION:
        return _items(payload, lambda d: {"action": d.read_object("action")}, version)
    if packet_type in (frames.ZONE_STATE_SET, frames.ZONE_STATE_GET):
        return _items(payload, lambda d: {"zones": zones.read_zones(d.reader)}, version)
    if packet_type in (frames.ZONE_INTEREST_ADD, frames.ZONE_INTEREST_REMOVE):
        return _items(payload, lambda d: {"zone": d.reader.string(field="zone name")}, version)
    if packet_type == frames.ROA_REQUEST:
        return _items(payload, roa.read_request, ROA_VERSION)
    if packet_type == frames.AUTH_ANSWER:
        return Decoded({"answer_length": len(payload)})
    return Decoded({"length": len(payload)},
                   ["packet type %d is not sent by a client" % packet_type])


# -- server to client -------------------------------------------------------

def version_words(major, minor, build, sub, debug=False, word0=0):
    return [word0, major, minor, (build & 0x3FFFFFFF) | (0x40000000 if debug else 0), sub]


def version_code(words):
    """build x 1000 + (sub + 100 for a release sub 0..100, else sub - 100)."""
    build, sub = words[3] & 0x3FFFFFFF, _signed(words[4])
    code = build * 1000 + (sub + 100 if sub < 101 else sub - 100)
    return _signed(code)


def _signed(value):
    value &= 0xFFFFFFFF
    return value - (1 << 32) if value & 0x80000000 else value


def text_payload(text, code=items.STRING, pad_to_length=None):
    if pad_to_length is not None:
        units = (pad_to_length - TEXT_ITEM_OVERHEAD) // 2
        if units < 0 or units * 2 + TEXT_ITEM_OVERHEAD != pad_to_length:
            raise ValueError("a text payload has an even length of at least 6 bytes")
        seed = text or "x"
        text = (seed * (units // len(seed) + 1))[:units]
    return items.ItemWriter().string(text, code).getvalue()


def errlog_payload(fields):
    writer = items.ItemWriter()
    writer.int32(fields.get("level", ERRLOG_ERROR))
    writer.string(fields.get("area", ""))
    for part in fields.get("timestamp", [1, 1, 2024, 12, 0, 0, 0]):
        writer.int32(part)
    writer.string(fields.get("file", ""))
    writer.int32(fields.get("line", 0))
    writer.string(fields.get("message", ""))
    return writer.getvalue()


def build_server(fields):
    """(type, payload) of a server packet fields; "hex" gives raw bytes."""
    packet_type = fields["type"]
    if "hex" in fields:
        return packet_type, bytes.fromhex(fields["hex"])
    if packet_type == frames.VERSION_REPLY:
        return packet_type, struct.pack(">5I", *[w & 0xFFFFFFFF for w in fields["words"]])
    if packet_type == frames.ZONE_STATE:
        writer = items.ItemWriter()
        zones.write_zones(writer, fields.get("zones", {}))
        return packet_type, writer.getvalue()
    if packet_type == frames.ERRLOG_EVENT:
        return packet_type, errlog_payload(fields)
    if packet_type == frames.COMMAND_CALLBACK:
        return packet_type, items.ItemWriter().int32(fields["id"]).getvalue()
    if packet_type in (frames.PICK_RESULT, frames.SERVER_MESSAGE):
        return packet_type, text_payload(fields.get("text", ""), fields.get("code", items.STRING),
                                         fields.get("pad_to_length"))
    if packet_type == frames.ROA_REPLY:
        return packet_type, roa.write_reply(fields.get("kind", "VOID"), fields.get("values", []))
    raise ValueError("packet type %d needs a \"hex\" payload" % packet_type)


def _read_errlog(decoder):
    reader = decoder.reader
    event = {"level": reader.int32(), "area": reader.string()}
    event["timestamp"] = [reader.int32() for _ in range(7)]
    event["file"] = reader.string()
    event["line"] = reader.int32()
    event["message"] = reader.string()
    return event


def decode_server(packet_type, payload):
    """The readable form of a server packet, as the client would read it."""
    if packet_type == frames.VERSION_REPLY:
        if len(payload) < 4 * VERSION_WORDS:
            return Decoded({"length": len(payload)}, error="version reply of %d bytes" % len(payload))
        words = list(struct.unpack(">5I", payload[:4 * VERSION_WORDS]))
        return Decoded({"words": words, "build": words[3] & 0x3FFFFFFF,
                        "debug": bool(words[3] & 0x40000000), "sub": words[4],
                        "code": version_code(words)})
    readers = {
        frames.ZONE_STATE: lambda d: {"zones": zones.read_zones(d.reader)},
        frames.ERRLOG_EVENT: _read_errlog,
        frames.COMMAND_CALLBACK: lambda d: {"id": d.reader.int32()},
        frames.PICK_RESULT: lambda d: {"text": d.reader.string(None)},
        frames.SERVER_MESSAGE: lambda d: {"text": d.reader.string(None)},
        frames.ROA_REPLY: roa.read_reply,
    }
    if packet_type in readers:
        return _items(payload, readers[packet_type], ROA_VERSION)
    return Decoded({"length": len(payload)})
