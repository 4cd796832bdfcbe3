"""Animation start options and client-built animations, written in place.

The animation commands write these forms right after their own fields, not as
object items. Four items are optional and written only from a version code
on; a reader finds them by the type of the next item, so this decoder reads
them the same way and then checks that the client's writer applied the gates
of the version code that this simulator announced:

    name                 version code > 2,000,000
    watchID              watchID != 0 and version code >= 2,293,006
    speed                version code >= 2,294,011
    keyframe weights     version code >= 2,294,017

Times are signed 64-bit microsecond counts; INF (the largest one) is an open
end. `time_text` and `options_text` give the client's text forms of them.

Stateless: safe from any thread.
"""

from . import items

INF = 0x7FFFFFFFFFFFFFFF

NAME_GATE = 2_000_000           # written when the code is above it
WATCH_ID_GATE = 2_293_006
SPEED_GATE = 2_294_011
WEIGHTS_GATE = 2_294_017

PLAY_MODES = ("FIRST", "FORWARD", "BACKWARD", "LAST", "DEMAND", "STOP")


def _gate_check(reader, present, wanted, what, version):
    if present and not wanted:
        reader.check("%s written at version code %d, below its gate" % (what, version))
    elif wanted and not present:
        reader.check("%s missing at version code %d" % (what, version))


# -- start options ----------------------------------------------------------

def read_options(reader, version):
    options = {"name": ""}
    has_name = reader.peek_type() == items.STRING
    if has_name:
        options["name"] = reader.string(field="options name")
    _gate_check(reader, has_name, version > NAME_GATE, "options name", version)
    options["offset"] = reader.int64()
    options["skip"] = reader.int64()
    options["end"] = reader.int64()
    options["play_mode"] = reader.int32()
    options["watch_id"] = 0
    if reader.peek_type() == items.INT32:
        options["watch_id"] = reader.int32()
        if options["watch_id"] == 0:
            reader.check("options watchID 0 written")
        if version < WATCH_ID_GATE:
            reader.check("options watchID written at version code %d, below its gate" % version)
    options["speed"] = 1.0
    has_speed = reader.peek_type() == items.FLOAT
    if has_speed:
        options["speed"] = reader.float32()
    _gate_check(reader, has_speed, version >= SPEED_GATE, "options speed", version)
    options["enable_finish"] = reader.boolean("enableFinish")
    return options


# -- animations -------------------------------------------------------------

def read_animation(reader, version):
    if reader.string(field="animation lead text") != "":
        reader.check("animation lead text is not empty")
    count = reader.int32()
    if count < 0:
        reader.check("animation channel count %d" % count)
    channels = []
    for _ in range(max(count, 0)):
        channels.append(read_channel(reader, version))
    return {"channels": channels}


def read_channel(reader, version):
    channel = {
        "target": reader.string(field="channel target"),
        "message": reader.string(field="channel message"),
        "channel": reader.string(field="channel name"),
        "before": reader.int32(),
        "after": reader.int32(),
    }
    count = reader.uint32()
    keyframes = []
    for _ in range(count):
        keyframes.append(_read_keyframe(reader, version))
    channel["keyframes"] = keyframes
    return channel


def _read_keyframe(reader, version):
    key = {"time": reader.int64(), "value": reader.float32(),
           "in_tangent": [reader.float32(), reader.float32()]}
    weights = reader.peek_type() == items.FLOAT
    _gate_check(reader, weights, version >= WEIGHTS_GATE, "keyframe weights", version)
    key["in_weight"] = reader.float32() if weights else 1.0
    key["in_interpolation"] = reader.int32()
    key["out_tangent"] = [reader.float32(), reader.float32()]
    key["out_weight"] = reader.float32() if weights else 1.0
    key["out_interpolation"] = reader.int32()
    return key


# -- text forms -------------------------------------------------------------

def _int32(value):
    value &= 0xFFFFFFFF
    return value - (1 << 32) if value & 0x80000000 else value


def time_text(microseconds):
    """Seconds with six decimals, each part passed on as a 32-bit number."""
    sign = "-" if microseconds < 0 else ""
    t = abs(microseconds)
    return "%s%d.%06d" % (sign, _int32(t // 1_000_000), _int32(t % 1_000_000))


def options_text(options):
    mode = options["play_mode"]
    play_mode = PLAY_MODES[mode] if 0 <= mode < len(PLAY_MODES) else "<unknown>"
    end = "INF" if options["end"] == INF else time_text(options["end"])
    return ("offset=%s,skip=%s,end=%s,playMode=%s,enableFinish=%s,name=%s,speed=%g"
            % (time_text(options["offset"]), time_text(options["skip"]), end, play_mode,
               "true" if options["enable_finish"] else "false", options["name"],
               options["speed"]))

