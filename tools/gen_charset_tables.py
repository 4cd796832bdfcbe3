#!/usr/bin/env python3
"""Generates base/charset_data.cpp, the tables of the 8-bit character sets
(declared in base/charset_tables.h), from Python's codecs.

  tools/gen_charset_tables.py [--check]

--check compares the committed file with what would be generated.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_table_writer as writer  # noqa: E402

OUTPUT = "base/charset_data.cpp"
BMP = 0x10000

# (charset id, name in the generated code, codec), in id order.
CHARSETS = [
    (4, "Iso8859_1", "iso8859_1"), (5, "Iso8859_2", "iso8859_2"),
    (6, "Iso8859_3", "iso8859_3"), (7, "Iso8859_4", "iso8859_4"),
    (8, "Iso8859_5", "iso8859_5"), (9, "Iso8859_6", "iso8859_6"),
    (10, "Iso8859_7", "iso8859_7"), (11, "Iso8859_8", "iso8859_8"),
    (12, "Iso8859_9", "iso8859_9"), (13, "Iso8859_10", "iso8859_10"),
    (14, "Iso8859_13", "iso8859_13"), (15, "Iso8859_14", "iso8859_14"),
    (16, "Iso8859_15", "iso8859_15"), (17, "Windows1250", "cp1250"),
    (18, "Windows1252", "cp1252"), (19, "Cp850", "cp850"), (20, "Cp852", "cp852"),
    (21, "MacCe", "mac_latin2"), (22, "MacL2", "mac_latin2"),
    (23, "Windows1251", "cp1251"),
]
MACCE_ID = 21

# ISO 8859-7 as it was before its 2003 additions, which Python's codec has.
REMOVED_LATER_ADDITIONS = {10: {0xA4: 0x20AC, 0xA5: 0x20AF, 0xAA: 0x037A}}
# Control characters the MACCE encoder has no byte for.
MACCE_UNENCODED = set(range(0x01, 0x20)) | {0x7F}


def codec_decode(codec):
    """byte -> unit for 0x00 to 0xFF, 0 where the codec has no character."""
    units = []
    for byte in range(256):
        try:
            text = bytes([byte]).decode(codec)
        except UnicodeDecodeError:
            text = "\0"
        assert len(text) == 1 and ord(text) < BMP, (codec, byte)
        units.append(ord(text))
    return units


def decode_table(charset_id, codec):
    units = codec_decode(codec)
    assert units[:0x80] == list(range(0x80)), codec
    assert all(u == 0 or u >= 0x80 for u in units[0x80:]), codec
    for byte, later in REMOVED_LATER_ADDITIONS.get(charset_id, {}).items():
        assert units[byte] == later, (codec, hex(byte))
        units[byte] = 0
    return units


def encode_table(charset_id, units):
    """unit -> byte, 0 where the unit has no byte."""
    encode = [0] * BMP
    for byte, unit in enumerate(units):
        if unit != 0:
            assert encode[unit] == 0, "two bytes for U+%04X" % unit
            encode[unit] = byte
    if charset_id == MACCE_ID:
        for unit in MACCE_UNENCODED:
            encode[unit] = 0
    return encode


def check_against_codec(charset_id, codec, encode):
    """The encoder agrees with the codec's but for the particulars above."""
    particular = set(REMOVED_LATER_ADDITIONS.get(charset_id, {}).values()) | {0}
    if charset_id == MACCE_ID:
        particular |= MACCE_UNENCODED
    for unit in range(BMP):
        if unit in particular:
            continue
        try:
            expected = chr(unit).encode(codec)[0]
        except UnicodeEncodeError:
            expected = 0
        assert encode[unit] == expected, (codec, hex(unit))


CASES = [  # (charset id, byte, unit)
    (18, 0x80, 0x20AC), (16, 0xA4, 0x20AC), (8, 0xB6, 0x0416), (4, 0xE9, 0x00E9),
    (4, 0x80, 0x0080), (10, 0xA1, 0x2018), (21, 0x80, 0x00C4), (22, 0x80, 0x00C4),
    (19, 0x80, 0x00C7), (20, 0x80, 0x00C7), (17, 0x8A, 0x0160), (23, 0xC0, 0x0410),
]
UNDECODED = [(10, 0xA4), (10, 0xA5), (10, 0xAA), (18, 0x81), (23, 0x98)]
UNENCODED = [(4, 0x20AC), (10, 0x20AC), (21, 0x0007), (4, 0x0000), (21, 0x0000)]


def check(decodes, encodes):
    for charset_id, byte, unit in CASES:
        assert decodes[charset_id][byte] == unit, (charset_id, hex(byte))
        assert encodes[charset_id][unit] == byte, (charset_id, hex(unit))
    for charset_id, byte in UNDECODED:
        assert decodes[charset_id][byte] == 0, (charset_id, hex(byte))
    for charset_id, unit in UNENCODED:
        assert encodes[charset_id][unit] == 0, (charset_id, hex(unit))
    assert encodes[22][0x0007] == 0x07


def source_text(decodes, encodes):
    lines = [writer.banner("gen_charset_tables.py") + '#include "base/charset_tables.h"', ""]
    decode_names = {}
    for charset_id, name, codec in CHARSETS:
        high = tuple(decodes[charset_id][0x80:])
        if high in decode_names:
            continue  # ids that share a decode table (MACCE, MACL2) emit it once
        decode_names[high] = "kDecode%s" % name
        lines.append("const wchar_t %s[128] = {" % decode_names[high])
        lines += writer.number_lines(list(high), writer.hex4, 8)
        lines += ["};", ""]

    pool = writer.PagePool()
    empty = (0,) * writer.PAGE_SIZE
    slots = {charset_id: [None if page == empty else pool.index(page)
                          for page in writer.split_pages(encodes[charset_id])]
             for charset_id, _, _ in CHARSETS}
    lines += pool.definition("uint8_t", "kEncodePages", lambda v: "0x%02X" % v, 16) + [""]
    for charset_id, name, _ in CHARSETS:
        entries = ["nullptr" if s is None else "kEncodePages[%d]" % s for s in slots[charset_id]]
        lines += writer.pointer_array("const uint8_t* const kEncode%s[256]" % name, entries, 8)
        lines.append("")

    lines.append("const NBXCharsetTable NBXCharsetTable::kTables[kLastId - kFirstId + 1] = {")
    for charset_id, name, _ in CHARSETS:
        high = tuple(decodes[charset_id][0x80:])
        lines.append("  {%s, kEncode%s},  // %d" % (decode_names[high], name, charset_id))
    lines += ["};", ""]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only compare with the committed file")
    args = parser.parse_args()
    decodes, encodes = {}, {}
    for charset_id, _, codec in CHARSETS:
        decodes[charset_id] = decode_table(charset_id, codec)
        encodes[charset_id] = encode_table(charset_id, decodes[charset_id])
        check_against_codec(charset_id, codec, encodes[charset_id])
    check(decodes, encodes)
    return 0 if writer.write_or_check(OUTPUT, source_text(decodes, encodes), args.check) else 1


if __name__ == "__main__":
    sys.exit(main())
