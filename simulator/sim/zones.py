"""Zone-state tables: zone names with their on/off states.

They travel in the set-zone-state command and in the packets 2, 3 and 4 as a
uint32 count followed by a string item (name) and a uint8 item (state) per
zone. The writer's table holds each name once and its order is the table's
own, so a decoded table is a list of [name, state] pairs in wire order and a
repeated name is reported.

    write_zones(writer, {"a": True})   # DA06 00000001, DA0B ... "a", DA02 01

Stateless: safe from any thread.
"""

from .items import DecodeError

ZONE_ENTRY_MIN_SIZE = 6 + 3  # an empty string item and a uint8 item


def read_zones(reader):
    count = reader.uint32()
    if count * ZONE_ENTRY_MIN_SIZE > reader.remaining():
        raise DecodeError("Incorrect data length")
    entries = []
    seen = set()
    for _ in range(count):
        name = reader.string(field="zone name")
        state = reader.boolean("zone state")
        if name in seen:
            reader.check("zone %r written twice" % name)
        seen.add(name)
        entries.append([name, state])
    return entries


def write_zones(writer, zones):
    """`zones` is a dict or a list of (name, state) pairs."""
    pairs = list(zones.items()) if isinstance(zones, dict) else list(zones)
    writer.uint32(len(pairs))
    for name, state in pairs:
        writer.string(name)
        writer.boolean(state)
