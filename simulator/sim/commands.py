"""Commands and actions: what the client asks the graphics server to do.

An action (packet 0) is one object item: "QVImmediateAction" or
"QVChannelAction", whose body is the marker, a uint32 count, one object item
per command and, for a channel action, the channel as an int32. Each command
body is the marker and then its fields in the order of the table below (the
order differs from command to command, so it is spelled out per class).

A decoded command is a dict of its fields with its class name, plus the
describe text that the client's debug trace shows for it ("describe"), when
this program knows that text:

    {"class": "QVDeleteNodeCommand", "target": "a/b", "describe": "DeleteNode a/b"}

The body readers take a `decoder` (objects.PayloadDecoder) for the item
reader, the nested objects and the version code. Stateless otherwise.
"""

from . import animation, attributes, items, zones

# Field kinds: "s" string (code 11), "w" wide string written as code 14,
# "b" boolean, "i32", "i64", "f" float, "value" an attribute object,
# "options" and "animation" written in place, "zones" a zone table,
# "title_node" the load-scene command's optional leading pair.
COMMANDS = {
    "QVSetProjectCommand": [("project", "s")],
    "QVSetAttributeCommand": [("target", "s"), ("attribute", "s"), ("value", "value")],
    "QVCreateNodeCommand": [("node_type", "s"), ("node_name", "s"), ("target", "s")],
    "QVCopyNodeCommand": [("source", "s"), ("node_name", "s"), ("parent", "s")],
    "QVCreateEffectCommand": [("effect_type", "s"), ("effect_name", "s"), ("target", "s")],
    "QVRenameTargetCommand": [("target", "s"), ("new_name", "s")],
    "QVDeleteNodeCommand": [("target", "s")],
    "QVActivateEffectCommand": [("target", "s")],
    "QVDeleteEffectCommand": [("target", "s")],
    "QVPreloadCommand": [("target", "s")],
    "QVLoadSceneCommand": [("title_node", "title_node"), ("scene", "s"), ("target", "s"),
                           ("node_name", "s")],
    "QVActivateActionCommand": [("action", "s"), ("zone", "s"), ("flag", "b"), ("target", "s")],
    "QVActivateAnimationCommand": [("target", "s"), ("options", "options"),
                                   ("animation_name", "s")],
    "QVActivateClientAnimationCommand": [("target", "s"), ("options", "options"),
                                         ("animation", "animation")],
    "QVStopAnimationCommand": [("animation_name", "s"), ("target", "s"), ("time", "i64")],
    "QVAccelerateAnimationCommand": [("animation_name", "s"), ("target", "s"), ("factor", "f"),
                                     ("time", "i64")],
    "QVStoreLocalAnimationCommand": [("animation_name", "s"), ("target", "s"),
                                     ("animation", "animation")],
    "QVRemoveLocalAnimationCommand": [("animation_name", "s"), ("target", "s")],
    "QVTransactionBeginCommand": [("name", "s"), ("flag", "b")],
    "QVTransactionStopCommand": [("name", "s")],
    "QVTransactionRollCommand": [("name", "s")],
    "QVTransactionEndCommand": [],
    "QVSetZoneStateCommand": [("zones", "zones")],
    "QVCallbackCommand": [("id", "i32")],
    "QVMessageCommand": [("text", "w")],
    "QVWaitCommand": [("value", "i32")],
    "QVPreviewCommand": [("preview_id", "i32"), ("mode", "i32"), ("further_1", "i32"),
                         ("further_2", "i32")],
}

# Action classes: name -> whether a channel item follows the command list.
ACTIONS = {"QVImmediateAction": False, "QVChannelAction": True}

LOAD_SCENE_TITLE_TAG = 2


def _animate(command):
    return "Animate target=%s, opts=(%s)" % (command["target"],
                                            animation.options_text(command["options"]))


def _set_text(command):
    value = attributes.value_text(command["value"])
    return None if value is None else "Set %s:%s=%s" % (command["target"],
                                                        command["attribute"], value)


DESCRIBE = {
    "QVSetProjectCommand": lambda c: "SetProject %s" % c["project"],
    "QVSetAttributeCommand": _set_text,
    "QVCreateNodeCommand": lambda c: "Create node %s as %s/%s" % (
        c["node_type"], c["target"], c["node_name"]),
    "QVCopyNodeCommand": lambda c: "CopyNode %s to %s/%s" % (
        c["source"], c["parent"], c["node_name"]),
    "QVCreateEffectCommand": lambda c: "Create effect %s as %s/%s" % (
        c["effect_type"], c["target"], c["effect_name"]),
    "QVRenameTargetCommand": lambda c: "Rename %s to %s" % (c["target"], c["new_name"]),
    "QVDeleteNodeCommand": lambda c: "DeleteNode %s" % c["target"],
    "QVActivateEffectCommand": lambda c: "ActivateEffect %s" % c["target"],
    "QVDeleteEffectCommand": lambda c: "DeleteEffect %s" % c["target"],
    "QVPreloadCommand": lambda c: "PreloadCommand %s" % c["target"],
    "QVLoadSceneCommand": lambda c: "LoadScene %s to parent %s" % (c["scene"], c["target"]),
    "QVActivateActionCommand": lambda c: "ActivateAction %s on %s" % (c["action"], c["target"]),
    "QVActivateAnimationCommand": lambda c: _animate(c) + ", Name=%s" % c["animation_name"],
    "QVActivateClientAnimationCommand": lambda c: _animate(c) + ", Obj",
    "QVStopAnimationCommand": lambda c: "StopAnimation %s on %s" % (
        c["animation_name"], c["target"]),
    "QVAccelerateAnimationCommand": lambda c: "AccelerateAnimation %s on %s" % (
        c["animation_name"], c["target"]),
    "QVStoreLocalAnimationCommand": lambda c: "StoreLocalAnimation %s on %s" % (
        c["animation_name"], c["target"]),
    "QVRemoveLocalAnimationCommand": lambda c: "RemoveLocalAnimation %s on %s" % (
        c["animation_name"], c["target"]),
    "QVTransactionBeginCommand": lambda c: "TransactionBegin %s" % c["name"],
    "QVTransactionStopCommand": lambda c: "TransactionStop %s" % c["name"],
    "QVTransactionRollCommand": lambda c: "TransactionRoll %s" % c["name"],
    "QVTransactionEndCommand": lambda c: "TransactionEnd",
    "QVSetZoneStateCommand": lambda c: "SetZone",
    "QVCallbackCommand": lambda c: "Callback %d" % c["id"],
    "QVWaitCommand": lambda c: "Wait %d" % c["value"],
    "QVPreviewCommand": lambda c: "Preview %d type %d" % (c["preview_id"], c["mode"]),
}


def read_command_body(decoder, name):
    reader = decoder.reader
    reader.marker()
    command = {"class": name}
    for field, kind in COMMANDS[name]:
        command[field] = _read_field(decoder, name, field, kind)
    describe = DESCRIBE.get(name)
    if describe is not None:
        command["describe"] = describe(command)
    return command


def _read_field(decoder, name, field, kind):
    reader = decoder.reader
    label = "%s %s" % (name, field)
    if kind == "s":
        return reader.string(items.STRING, field=label)
    if kind == "w":
        return reader.string(items.WSTRING, field=label)
    if kind == "b":
        return reader.boolean(label)
    if kind == "i32":
        return reader.int32()
    if kind == "i64":
        return reader.int64()
    if kind == "f":
        return reader.float32()
    if kind == "value":
        value = decoder.read_object("attribute")
        if value is None:
            raise items.DecodeError("Null pointer to Attribute")
        return value
    if kind == "options":
        return animation.read_options(reader, decoder.version)
    if kind == "animation":
        return animation.read_animation(reader, decoder.version)
    if kind == "zones":
        return zones.read_zones(reader)
    return _read_title_node(reader)


def _read_title_node(reader):
    """An int8 item of value 2 and the title node address, written only when
    that address is not empty."""
    if reader.peek_type() != items.INT8:
        return ""
    tag = reader.int8()
    if tag != LOAD_SCENE_TITLE_TAG:
        reader.check("load-scene title tag %d, expected %d" % (tag, LOAD_SCENE_TITLE_TAG))
    title_node = reader.string(field="QVLoadSceneCommand title node")
    if title_node == "":
        reader.check("load-scene empty title node written")
    return title_node


def read_action_body(decoder, name):
    reader = decoder.reader
    reader.marker()
    count = reader.uint32()
    commands = []
    for index in range(count):
        command = decoder.read_object("command")
        if command is None:
            reader.check("action entry %d is a null command" % index)
        elif "back_reference" in command:
            reader.check("action entry %d written as a back-reference" % index)
        commands.append(command)
    action = {"class": name, "commands": commands}
    if ACTIONS[name]:
        action["channel"] = reader.int32()
    return action
