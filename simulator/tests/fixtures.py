"""Hand-built byte fixtures, spelled from the byte layouts of the format.

Deliberately independent of the simulator's own writer, so that a fault in
the writer cannot hide the same fault in the reader:

    obj("QVDeleteNodeCommand", MARKER, string("a/b"))
"""

import struct

MARKER = bytes.fromhex("DA0F")
NULL = bytes.fromhex("DA0C00000000")


def h(text):
    """Bytes from hex digits with blanks between groups."""
    return bytes.fromhex(text)


def i8(value):
    return h("DA01") + struct.pack(">b", value)


def u8(value):
    return h("DA02") + bytes((value,))


def i32(value):
    return h("DA05") + struct.pack(">i", value)


def u32(value):
    return h("DA06") + struct.pack(">I", value)


def i64(value):
    return h("DA07") + struct.pack(">q", value)


def f32(value):
    return h("DA09") + struct.pack(">f", value)


def string(text, code=0x0B):
    units = text.encode("utf-16-be")
    return bytes((0xDA, code)) + struct.pack(">i", len(units) // 2) + units


def wstring(text):
    return string(text, 0x0E)


def obj(class_name, *body):
    name = class_name.encode("latin-1")
    return h("DA0C FFFFFFFF") + struct.pack(">H", len(name)) + name + b"".join(body)


def back(number):
    return h("DA0C") + struct.pack(">I", number)


def int32_attribute(value, defined=1):
    return obj("NBXAttributeInt32", MARKER, u8(defined), i32(value))


def text_attribute(text):
    return obj("NBXAttributeString", MARKER, u8(1), string(text))


def immediate_action(*commands):
    return obj("QVImmediateAction", MARKER, u32(len(commands)), *commands)


def frame(packet_type, payload=b"", magic=0x51565001, length=None):
    declared = len(payload) if length is None else length
    return struct.pack(">III", magic, packet_type, declared) + payload
