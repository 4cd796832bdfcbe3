"""Typed stream items: the encoding of every payload between client and server.

An item is a two-byte header (0xDA, then the type code) and a payload whose
layout the type fixes; numbers are big-endian, text is UTF-16 code units.

    reader = ItemReader(bytes.fromhex("DA0500000001"))
    reader.int32()          # 1
    reader.at_end()         # True

The reader never trusts a count: a string or binary length is checked against
the bytes that are left before anything is sliced, so a hostile count is a
DecodeError ("Incorrect data length"), never an allocation. Deviations that a
tolerant reader accepts but a correct writer never produces (a boolean byte of
2, a string of the other string code, a negative count) are collected as
canonical-encoding checks in `reader.checks`.

One reader belongs to one thread; it holds no lock.
"""

import struct

HEADER_MAGIC = 0xDA

INT8, UINT8, INT16, UINT16, INT32, UINT32, INT64, UINT64 = 1, 2, 3, 4, 5, 6, 7, 8
FLOAT, DOUBLE, STRING, OBJECT, BINARY, WSTRING, MARKER = 9, 10, 11, 12, 13, 14, 15

# Fixed-size items: type code -> struct format of the payload.
_FIXED = {
    INT8: ">b", UINT8: ">B", INT16: ">h", UINT16: ">H", INT32: ">i",
    UINT32: ">I", INT64: ">q", UINT64: ">Q", FLOAT: ">f", DOUBLE: ">d",
}

TYPE_NAMES = {
    INT8: "int8", UINT8: "uint8", INT16: "int16", UINT16: "uint16",
    INT32: "int32", UINT32: "uint32", INT64: "int64", UINT64: "uint64",
    FLOAT: "float", DOUBLE: "double", STRING: "string", OBJECT: "object",
    BINARY: "binary", WSTRING: "wide string", MARKER: "marker",
}


class DecodeError(Exception):
    """A payload that a reader of this format must refuse; the text is the
    failure's detail, as the client's own reader words it."""


class ItemReader:
    """Reads items from one payload held in memory."""

    def __init__(self, data, checks=None):
        self.data = bytes(data)
        self.position = 0
        self.checks = checks if checks is not None else []

    # -- raw bytes -------------------------------------------------------

    def remaining(self):
        return len(self.data) - self.position

    def at_end(self):
        return self.position >= len(self.data)

    def take(self, count):
        if count < 0 or count > self.remaining():
            raise DecodeError("Incorrect data length")
        start = self.position
        self.position += count
        return self.data[start:self.position]

    def check(self, text):
        self.checks.append(text)

    # -- headers ---------------------------------------------------------

    def header(self):
        magic, code = self.take(2)
        if magic != HEADER_MAGIC:
            self.position -= 2
            raise DecodeError("Header expected")
        return code

    def expect(self, code):
        got = self.header()
        if got != code:
            self.position -= 2
            raise DecodeError("Bad header type (got=0x%x, exp=0x%x)" % (got, code))

    def peek_type(self):
        """The next item's type code, or 0 when no header can be read there."""
        if self.remaining() < 2 or self.data[self.position] != HEADER_MAGIC:
            return 0
        return self.data[self.position + 1]

    # -- fixed-size items ------------------------------------------------

    def fixed(self, code):
        self.expect(code)
        fmt = _FIXED[code]
        return struct.unpack(fmt, self.take(struct.calcsize(fmt)))[0]

    def int8(self):
        return self.fixed(INT8)

    def uint8(self):
        return self.fixed(UINT8)

    def int32(self):
        return self.fixed(INT32)

    def uint32(self):
        return self.fixed(UINT32)

    def int64(self):
        return self.fixed(INT64)

    def float32(self):
        return self.fixed(FLOAT)

    def double(self):
        return self.fixed(DOUBLE)

    def boolean(self, field="boolean"):
        """A uint8 item read as true when not 0; writers emit only 0 or 1."""
        value = self.uint8()
        if value not in (0, 1):
            self.check("%s written as the byte %d, not 0 or 1" % (field, value))
        return value != 0

    def marker(self):
        self.expect(MARKER)

    # -- counted items ---------------------------------------------------

    def string(self, canonical=STRING, field="string"):
        """A string item of code 11 or 14. `canonical` is the code that the
        writer of this field emits; the other code is read but reported."""
        code = self.header()
        if code not in (STRING, WSTRING):
            self.position -= 2
            raise DecodeError("Bad header type (got=0x%x, exp=string)" % code)
        if canonical is not None and code != canonical:
            self.check("%s written as %s item (code %d), expected code %d"
                       % (field, TYPE_NAMES[code], code, canonical))
        count = struct.unpack(">i", self.take(4))[0]
        if count < 0:
            self.check("%s written with the negative count %d" % (field, count))
        if count <= 0:
            return ""
        if 2 * count > self.remaining():
            raise DecodeError("Incorrect data length")
        return self.take(2 * count).decode("utf-16-be", errors="surrogatepass")

    def binary(self):
        self.expect(BINARY)
        length = struct.unpack(">i", self.take(4))[0]
        if length < 0:
            raise DecodeError("Bad binary length")
        return self.take(length)

    def object_reference(self):
        """The reference word of an object item: 0 null, 0xFFFFFFFF a new
        object (its class name follows), else a back-reference number."""
        self.expect(OBJECT)
        return struct.unpack(">I", self.take(4))[0]

    def class_name(self):
        length = struct.unpack(">H", self.take(2))[0]
        if length == 0:
            raise DecodeError("Bad object type name")
        return self.take(length).decode("latin-1")


class ItemWriter:
    """Appends items to a payload; the server side's encoder."""

    def __init__(self):
        self.parts = []

    def getvalue(self):
        return b"".join(self.parts)

    def header(self, code):
        self.parts.append(bytes((HEADER_MAGIC, code)))

    def fixed(self, code, value):
        self.header(code)
        self.parts.append(struct.pack(_FIXED[code], value))
        return self

    def int8(self, value):
        return self.fixed(INT8, value)

    def uint8(self, value):
        return self.fixed(UINT8, value)

    def int32(self, value):
        return self.fixed(INT32, value)

    def uint32(self, value):
        return self.fixed(UINT32, value)

    def int64(self, value):
        return self.fixed(INT64, value)

    def float32(self, value):
        return self.fixed(FLOAT, value)

    def double(self, value):
        return self.fixed(DOUBLE, value)

    def boolean(self, value):
        return self.uint8(1 if value else 0)

    def marker(self):
        self.header(MARKER)
        return self

    def string(self, text, code=STRING):
        units = text.encode("utf-16-be", errors="surrogatepass")
        self.header(code)
        self.parts.append(struct.pack(">i", len(units) // 2))
        self.parts.append(units)
        return self

    def binary(self, data):
        self.header(BINARY)
        self.parts.append(struct.pack(">i", len(data)))
        self.parts.append(bytes(data))
        return self

    def null_object(self):
        self.header(OBJECT)
        self.parts.append(struct.pack(">I", 0))
        return self

    def new_object(self, class_name):
        """Opens a new object item; the caller writes the body next."""
        name = class_name.encode("latin-1")
        self.header(OBJECT)
        self.parts.append(struct.pack(">IH", 0xFFFFFFFF, len(name)))
        self.parts.append(name)
        return self
