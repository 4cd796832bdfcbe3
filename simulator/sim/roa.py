"""Remote object access: requests (packet 9), replies (packet 10), and the
simulator's store of remote objects that answers them.

Request payload: string item (object name), int32 kind, uint32 count, then
that many object items (attribute and method names as NBXAttributeString).
Reply payload: int32 kind, uint32 count, the values as object items. Both are
written at the stream's default version 2.

    store = RemoteObjects(features=3)
    reply = store.answer(request)       # None for asynchronous kinds

The store starts with the objects that the COM client calls by name
("::Preview", "::Pick", "::CameraManager", "::Control") and takes more from
the script. It is shared by all connections and guarded by its own lock.
"""

import threading

from . import attributes, items
from .items import DecodeError

KINDS = {0: "NULL", 1: "SET_ATTR", 2: "GET_ATTR", 3: "INVOKE", 4: "WATCH_ATTR",
         5: "ENUM_PROPS", 6: "GET_MULTI_ATTR", 7: "FEATURES", 256: "NULL_ASYNC",
         257: "SET_ATTR_ASYNC"}
SET_ATTR, GET_ATTR, INVOKE, ENUM_PROPS, GET_MULTI_ATTR, FEATURES = 1, 2, 3, 5, 6, 7
SET_ATTR_ASYNC = 257
ASYNC_FROM = 256

REPLY_KINDS = {0: "VOID", 1: "EXCEPTION", 2: "VALUE", 3: "PROPS"}
REPLY_CODES = {name: code for code, name in REPLY_KINDS.items()}

FEATURE_ASYNC_SET = 1
FEATURE_MULTI_GET = 2
WANTED_FEATURES = 3
OBJECT_ITEM_MIN_SIZE = 6
TEXT = "NBXAttributeString"


def text_value(text):
    return {"class": TEXT, "defined": True, "value": text}


def int32_value(number):
    return {"class": "NBXAttributeInt32", "defined": True, "value": number}


# -- wire forms -------------------------------------------------------------

def _read_objects(decoder):
    count = decoder.reader.uint32()
    if count * OBJECT_ITEM_MIN_SIZE > decoder.reader.remaining():
        raise DecodeError("Incorrect data length")
    return [decoder.read_object("any") for _ in range(count)]


def read_request(decoder):
    reader = decoder.reader
    request = {"object": reader.string(field="request object name")}
    request["kind"] = reader.int32()
    request["kind_name"] = KINDS.get(request["kind"], "?")
    request["arguments"] = _read_objects(decoder)
    _check_request(reader, request)
    return request


def read_reply(decoder):
    kind = decoder.reader.int32()
    return {"kind": kind, "kind_name": REPLY_KINDS.get(kind, "?"),
            "values": _read_objects(decoder)}


def write_reply(kind_name, values):
    writer = items.ItemWriter()
    writer.int32(REPLY_CODES[kind_name])
    writer.uint32(len(values))
    for value in values:
        attributes.write_attribute(writer, value)
    return writer.getvalue()


def _is_text(value):
    return value is not None and value.get("class") == TEXT


NAMED_KINDS = (SET_ATTR, SET_ATTR_ASYNC, GET_ATTR, INVOKE)
ARGUMENT_COUNTS = {SET_ATTR: 2, SET_ATTR_ASYNC: 2, GET_ATTR: 1}


def _check_request(reader, request):
    """What the client's request builders always produce for each kind."""
    kind, arguments, label = request["kind"], request["arguments"], request["kind_name"]
    if kind in NAMED_KINDS and not (arguments and _is_text(arguments[0])):
        reader.check("%s request without a name argument" % label)
    if kind in ARGUMENT_COUNTS and len(arguments) != ARGUMENT_COUNTS[kind]:
        reader.check("%s request with %d arguments" % (label, len(arguments)))
    if kind == GET_MULTI_ATTR and (len(arguments) % 2 or not all(map(_is_text, arguments))):
        reader.check("GET_MULTI_ATTR arguments are not pairs of names")
    if kind in (GET_MULTI_ATTR, FEATURES) and request["object"]:
        reader.check("%s request names an object" % label)
    if kind == FEATURES and (len(arguments) != 1 or arguments[0] is None
                             or arguments[0].get("value") != WANTED_FEATURES):
        reader.check("FEATURES request does not ask for the mask 3")


# -- the store --------------------------------------------------------------

def _builtin_objects():
    void = {"kind": "VOID"}
    return {
        "::Preview": {"methods": {"generateID": {"counter": 1},
                                  "getStillImageFile": void,
                                  "getSequenceImageFile": {"kind": "VALUE",
                                                           "values": [int32_value(1)]}}},
        "::Pick": {"methods": {"sendRequest": {"kind": "VOID", "pick": True}}},
        "::CameraManager": {"methods": {"switchCamera": void}},
        "::Control": {"methods": {"writePicture": void, "writeScene": void}},
    }


class Reply:
    """A reply to send (kind name and values) and the pick results to push
    after it."""

    def __init__(self, kind, values=(), picks=0):
        self.kind = kind
        self.values = list(values)
        self.picks = picks

    def payload(self):
        return write_reply(self.kind, self.values)


def _exception(text):
    return Reply("EXCEPTION", [text_value(text)])


class RemoteObjects:
    """Remote objects with attributes and scripted methods."""

    def __init__(self, features=WANTED_FEATURES, objects=None):
        self.features = features       # a mask, or "exception"
        self.lock = threading.Lock()
        self.objects = _builtin_objects()
        for name, entry in (objects or {}).items():
            target = self.objects.setdefault(name, {})
            target.setdefault("attributes", {}).update(entry.get("attributes", {}))
            target.setdefault("methods", {}).update(entry.get("methods", {}))

    def has_feature(self, bit):
        return isinstance(self.features, int) and bool(self.features & bit)

    def answer(self, request):
        """The Reply to a decoded request, or None for an asynchronous kind."""
        kind = request["kind"]
        with self.lock:
            if kind >= ASYNC_FROM:
                if kind == SET_ATTR_ASYNC:
                    self._set(request)
                return None
            handler = {FEATURES: self._features, SET_ATTR: self._set,
                       GET_ATTR: self._get, INVOKE: self._invoke,
                       ENUM_PROPS: self._props, GET_MULTI_ATTR: self._multi_get}.get(kind)
            return handler(request) if handler else _exception("Bad ROA request")

    def _features(self, request):
        if self.features == "exception":
            return _exception("Bad ROA request")
        return Reply("VALUE", [int32_value(self.features)])

    @staticmethod
    def _name(request, index=0):
        arguments = request["arguments"]
        if len(arguments) <= index or not _is_text(arguments[index]):
            return None
        return arguments[index]["value"]

    def _set(self, request):
        name = self._name(request)
        if name is None or len(request["arguments"]) < 2:
            return _exception("Bad ROA request")
        entry = self.objects.setdefault(request["object"], {})
        entry.setdefault("attributes", {})[name] = request["arguments"][1]
        return Reply("VOID")

    def _lookup(self, object_name, attribute):
        entry = self.objects.get(object_name)
        if entry is None:
            return None, "object %s not found!" % object_name
        values = entry.get("attributes", {})
        if attribute not in values:
            return None, "Attribute %s not found!" % attribute
        return values[attribute], None

    def _get(self, request):
        value, failure = self._lookup(request["object"], self._name(request))
        return _exception(failure) if failure else Reply("VALUE", [value])

    def _multi_get(self, request):
        arguments = request["arguments"]
        values = []
        for index in range(0, len(arguments) - 1, 2):
            value, _ = self._lookup(self._name(request, index), self._name(request, index + 1))
            values.append(value)
        return Reply("VALUE", values)

    def _props(self, request):
        entry = self.objects.get(request["object"])
        if entry is None:
            return _exception("object %s not found!" % request["object"])
        pairs = []
        for name, value in entry.get("attributes", {}).items():
            pairs += [text_value(name), text_value(value["class"] if value else TEXT)]
        return Reply("PROPS", pairs)

    def _invoke(self, request):
        method = self._name(request)
        entry = self.objects.get(request["object"])
        if entry is None:
            return _exception("object %s not found!" % request["object"])
        script = entry.get("methods", {}).get(method)
        if script is None:
            return _exception("Method %s not found!" % method)
        if "counter" in script:
            value = script["counter"]
            script["counter"] = value + 1
            return Reply("VALUE", [int32_value(value)])
        if script.get("kind", "VALUE") == "EXCEPTION":
            return _exception(script.get("text", ""))
        if "class" in script:
            return Reply("VALUE", [script])
        return Reply(script.get("kind", "VOID"), script.get("values", []),
                     picks=1 if script.get("pick") else 0)
