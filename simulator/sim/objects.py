"""Object items: the classes that travel by name, and their numbering.

An object item is 0xDA 0x0C and a 32-bit reference: 0 for null, 0xFFFFFFFF
for a new object (a 16-bit name length, the class name, the body), any other
k for the k-th object completed earlier in the same payload. Objects are
numbered when their body ends, so the objects nested in a body get the lower
numbers.

    decoder = PayloadDecoder(payload, version=2295007)
    action = decoder.read_object("action")
    decoder.finish()       # reports bytes left after the last item

A decoder is made for one payload and used by one thread. Nesting is
bounded (an action holds commands, a command at most an attribute), so a
hostile payload cannot recurse deeply.
"""

from . import attributes, commands
from .items import DecodeError, ItemReader

NEW_OBJECT = 0xFFFFFFFF
MAX_DEPTH = 8


def kind_of(class_name):
    if attributes.is_attribute_class(class_name):
        return "attribute"
    if class_name in commands.COMMANDS:
        return "command"
    if class_name in commands.ACTIONS:
        return "action"
    return None


class PayloadDecoder:
    """Decodes one payload; `checks` collects canonical-encoding reports."""

    def __init__(self, payload, version=2, checks=None):
        self.reader = ItemReader(payload, checks)
        self.version = version
        self.completed = []
        self.depth = 0

    @property
    def checks(self):
        return self.reader.checks

    def read_object(self, wanted):
        """Reads an object item whose class must be of the kind `wanted`
        ("attribute", "command", "action", or "any"). Returns None for a
        null reference and {"class", "back_reference"} for a back-reference."""
        reference = self.reader.object_reference()
        if reference == 0:
            return None
        if reference != NEW_OBJECT:
            if not 1 <= reference <= len(self.completed):
                raise DecodeError("Bad object index")
            earlier = self.completed[reference - 1]
            self._require(earlier["class"], wanted)
            return {"class": earlier["class"], "back_reference": reference}
        name = self.reader.class_name()
        kind = self._require(name, wanted)
        if self.depth >= MAX_DEPTH:
            raise DecodeError("objects nested deeper than %d" % MAX_DEPTH)
        self.depth += 1
        try:
            body = self._read_body(kind, name)
        finally:
            self.depth -= 1
        self.completed.append(body)
        return body

    def _require(self, name, wanted):
        kind = kind_of(name)
        if kind is None:
            raise DecodeError("Can't find class " + name)
        if wanted != "any" and kind != wanted:
            raise DecodeError("%s is no %s" % (name, wanted))
        return kind

    def _read_body(self, kind, name):
        if kind == "attribute":
            return attributes.read_body(self.reader, name)
        if kind == "command":
            return commands.read_command_body(self, name)
        return commands.read_action_body(self, name)

    def finish(self):
        """Reports bytes after the last item: a writer leaves none."""
        left = self.reader.remaining()
        if left:
            self.reader.check("%d bytes after the last item" % left)


def decode_items(payload, read, version=2):
    """Runs `read(decoder)` over a whole payload. Returns (result, checks,
    error text or None); a payload that fails keeps the checks found so far."""
    decoder = PayloadDecoder(payload, version)
    try:
        result = read(decoder)
    except DecodeError as failure:
        return None, decoder.checks, str(failure)
    decoder.finish()
    return result, decoder.checks, None

