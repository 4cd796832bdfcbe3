"""Attribute bodies: the typed values that commands and remote calls carry.

Every attribute travels as an object item named by its class; its body is the
body marker, the defined flag (uint8) or channel mask (uint32), then the value.
A decoded attribute is a plain dict, also the form that scripts use to give
values to the simulator:

    {"class": "NBXAttributeInt32", "defined": True, "value": 5}
    {"class": "NBXAttributeVec3f", "mask": 5, "value": [1.0, 0.0, 3.0]}

`read_body` decodes a body (the class name was read by the caller),
`write_attribute` encodes a whole object item from such a dict, and
`value_text` gives the attribute's text form as the client shows it in its
describe texts ("<undefined>", "%d", "[1, , 3]" ...), or None where this
program cannot know it (enumeration names).

Stateless: safe from any thread.
"""

from . import items
from .items import DecodeError

_UNDEFINED = "<undefined>"

# Single-channel classes: class -> (value item code, canonical string code).
_SINGLE = {
    "NBXAttributeBool": (items.UINT8, None),
    "NBXAttributeInt32": (items.INT32, None),
    "NBXAttributeInt64": (items.INT64, None),
    "NBXAttributeFloat": (items.FLOAT, None),
    "NBXAttributeDouble": (items.DOUBLE, None),
    "NBXAttributeString": (items.STRING, items.STRING),
    "NBXAttributeWString": (items.STRING, items.WSTRING),
    "NBXAttributeDate": (items.STRING, items.STRING),
    "NBXAttributeTime": (items.STRING, items.STRING),
    "NBXAttributeTimestamp": (items.STRING, items.STRING),
    "NBXAttributeBuffer": (items.BINARY, None),
}

# Fixed-size many-channel classes: class -> (channel item code, channel count).
_VECTORS = {
    "NBXAttributeVec2f": (items.FLOAT, 2),
    "NBXAttributeVec3f": (items.FLOAT, 3),
    "NBXAttributeVec4f": (items.FLOAT, 4),
    "NBXAttributeColor": (items.FLOAT, 4),
    "NBXAttributeVec2s": (items.INT32, 2),
}

# Enumeration attributes: the animation model's three, and the base class,
# which no reader can create by name.
_ENUMS = ("QVActivateAnimationOptionsPlayModeEnum", "QVChannelBeyondEnum",
          "QVChannelInterpolationEnum", "NBXAttributeEnum")

VECNF = "NBXAttributeVecNf"
MATRIX = "NBXAttributeBoolMatrix16"
MATRIX_WORDS = 16
FLOAT_ITEM_SIZE = 6


def is_attribute_class(name):
    return name in _SINGLE or name in _VECTORS or name in _ENUMS or name in (VECNF, MATRIX)


def channel_defined(mask, channel):
    """Channels from 31 upwards share bit 31 of the mask."""
    return bool(mask & (1 << min(channel, 31)))


def full_mask(count):
    mask = 0
    for channel in range(count):
        mask |= 1 << min(channel, 31)
    return mask


# -- decoding ---------------------------------------------------------------

def read_body(reader, name):
    reader.marker()
    if name in _SINGLE:
        return _read_single(reader, name)
    if name in _VECTORS:
        code, count = _VECTORS[name]
        mask = reader.uint32()
        return {"class": name, "mask": mask,
                "value": [reader.fixed(code) for _ in range(count)]}
    if name == VECNF:
        return _read_vecnf(reader)
    if name == MATRIX:
        return _read_matrix(reader)
    if name in _ENUMS:
        if name == "NBXAttributeEnum":
            reader.check("the abstract class NBXAttributeEnum sent by name")
        defined = reader.boolean("defined flag")
        enum = reader.string(field="enumeration name")
        return {"class": name, "defined": defined, "enum": enum, "value": reader.int32()}
    raise DecodeError("Can't find class " + name)


def _read_single(reader, name):
    code, canonical = _SINGLE[name]
    defined = reader.boolean("defined flag")
    if code == items.STRING:
        value = reader.string(canonical, field="%s value" % name)
    elif code == items.BINARY:
        value = reader.binary().hex()
    elif name == "NBXAttributeBool":
        value = reader.boolean("boolean value")
    else:
        value = reader.fixed(code)
    return {"class": name, "defined": defined, "value": value}


def _read_vecnf(reader):
    mask = reader.uint32()
    count = reader.uint32()
    if count * FLOAT_ITEM_SIZE > reader.remaining():
        raise DecodeError("Incorrect data length")
    return {"class": VECNF, "mask": mask, "value": [reader.float32() for _ in range(count)]}


def _read_matrix(reader):
    if reader.int32() != MATRIX_WORDS:
        raise DecodeError("Matrix size mismatch")
    words = [reader.int32() for _ in range(MATRIX_WORDS)]
    if any(word & ~0xFFFF for word in words):
        reader.check("matrix word with bits above bit 15")
    return {"class": MATRIX, "value": [word & 0xFFFF for word in words]}


# -- encoding ---------------------------------------------------------------

def write_attribute(writer, fields):
    """Writes a whole object item (or a null reference for None)."""
    if fields is None:
        writer.null_object()
        return
    name = fields["class"]
    if not is_attribute_class(name):
        raise ValueError("not an attribute class: %s" % name)
    writer.new_object(name).marker()
    value = fields.get("value")
    if name in _SINGLE:
        _write_single(writer, name, fields.get("defined", True), value)
    elif name in _VECTORS:
        code, count = _VECTORS[name]
        values = _channel_list(value, count)
        writer.uint32(fields.get("mask", full_mask(count)))
        for channel in values:
            writer.fixed(code, channel)
    elif name == VECNF:
        writer.uint32(fields.get("mask", full_mask(len(value))))
        writer.uint32(len(value))
        for channel in value:
            writer.float32(channel)
    elif name == MATRIX:
        words = [1 << k for k in range(MATRIX_WORDS)] if value == "I" else value
        writer.int32(MATRIX_WORDS)
        for word in _channel_list(words, MATRIX_WORDS):
            writer.int32(word)
    else:
        writer.boolean(fields.get("defined", True))
        writer.string(fields["enum"])
        writer.int32(value)


def _write_single(writer, name, defined, value):
    code, canonical = _SINGLE[name]
    writer.boolean(defined)
    if code == items.STRING:
        writer.string(value, canonical)
    elif code == items.BINARY:
        writer.binary(bytes.fromhex(value))
    elif name == "NBXAttributeBool":
        writer.boolean(value)
    else:
        writer.fixed(code, value)


def _channel_list(value, count):
    if not isinstance(value, list) or len(value) != count:
        raise ValueError("expected a list of %d values" % count)
    return value


# -- text forms -------------------------------------------------------------

def is_defined(attribute):
    if "defined" in attribute:
        return attribute["defined"]
    if "mask" in attribute:
        return attribute["mask"] != 0
    return True  # the matrix is fully defined once read


def value_text(attribute):
    """The client's text form of a decoded attribute, None when unknown."""
    if attribute is None:
        return None
    name = attribute["class"]
    if name in _ENUMS:
        return None
    if not is_defined(attribute):
        return _UNDEFINED
    value = attribute["value"]
    if name == "NBXAttributeBool":
        return "True" if value else "False"
    if name in ("NBXAttributeInt32", "NBXAttributeInt64"):
        return "%d" % value
    if name in ("NBXAttributeFloat", "NBXAttributeDouble"):
        return "%f" % value
    if name == "NBXAttributeBuffer":
        return buffer_text(bytes.fromhex(value))
    if name == MATRIX:
        return matrix_text(value)
    if name in _VECTORS or name == VECNF:
        return "[" + ", ".join("%g" % channel if channel_defined(attribute["mask"], i) else ""
                               for i, channel in enumerate(value)) + "]"
    return value


def buffer_text(data):
    """Upper-case hex with a blank after every four bytes, in brackets."""
    groups = [data[i:i + 4].hex().upper() for i in range(0, len(data), 4)]
    return "[" + " ".join(groups) + "]"


def matrix_text(words):
    if words == [1 << k for k in range(MATRIX_WORDS)]:
        return "I"
    return " ".join("%d_%d" % (bit + 1, word + 1)
                    for word in range(MATRIX_WORDS) for bit in range(16)
                    if words[word] & (1 << bit))
