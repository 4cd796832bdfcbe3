#!/usr/bin/env python3
"""What the simulator received, one readable line per packet, from its JSON
record (the --record file):

    connect
    action: Create node Group as Root/_Vm6_Title_1 | Set _Vm6_Title_1:Visible=True (Bool) | ...
    action channel 2: Set _Vm6_Title_2/text:String=Hi (WString)
    roa INVOKE ::Preview: getStillImageFile (String), 1 (Int32), still.png (String)
    ZONE_INTEREST_ADD {"zone": "Lower"}

The version exchange and the login show as one "connect" line; every
check or decode error the simulator noted follows its packet as a "CHECK"
or "ERROR" line. A lone surrogate in a text (half of a UTF-16 pair, such as
a script's "\\ud800") shows as that escape, and EXPECTED spells it so. Used
by the demo and by the script tests, which compare these lines with their
expected ones.

    record_digest.py RECORD [EXPECTED]

With EXPECTED (a file of lines, "#" lines ignored), prints a difference and
exits 1 when the lines are not exactly those.
"""

import difflib
import json
import sys

HANDSHAKE = {"VERSION_REQUEST": "connect", "AUTH_REQUEST": None, "AUTH_ANSWER": None}


def command_text(command):
    text = command.get("describe") or command["class"]
    if "zones" in command:
        text += " " + json.dumps(command["zones"])
    value = command.get("value")
    if isinstance(value, dict) and "class" in value:
        text += " (%s)" % value["class"].replace("NBXAttribute", "")
    return text


def value_text(value):
    if not isinstance(value, dict) or "class" not in value:
        return json.dumps(value)
    return "%s (%s)" % (value.get("value"), value["class"].replace("NBXAttribute", ""))


def packet_lines(entry):
    name = entry.get("name", "packet %s" % entry.get("type"))
    payload = entry.get("payload") or {}
    if name in HANDSHAKE:
        line = HANDSHAKE[name]
    elif "action" in payload:
        action = payload["action"]
        head = "action" if "channel" not in action else "action channel %d" % action["channel"]
        line = head + ": " + " | ".join(command_text(c) for c in action["commands"] if c)
    elif name == "ROA_REQUEST" and "kind_name" in payload:
        arguments = ", ".join(value_text(v) for v in payload.get("arguments", []))
        line = "roa %s %s: %s" % (payload["kind_name"], payload["object"], arguments)
    else:
        line = name + (" " + json.dumps(payload, sort_keys=True) if payload else "")
    lines = [line] if line else []
    lines += ["CHECK: " + check for check in entry.get("checks", [])]
    if entry.get("error"):
        lines.append("ERROR: %s" % entry["error"])
    return lines


def printable(line):
    """The line with each lone surrogate as a backslash escape: no encoding
    can print one, and every other character stays as it is."""
    return line.encode("utf-8", "backslashreplace").decode("utf-8")


def digest(path):
    lines = []
    with open(path, encoding="utf-8") as record:
        for text in record:
            entry = json.loads(text)
            if entry.get("dir") == "in":
                lines += packet_lines(entry)
            elif entry.get("error"):
                lines.append("ERROR: %s" % entry["error"])
    return [printable(line) for line in lines]


def main(arguments):
    if len(arguments) not in (1, 2):
        sys.stderr.write(__doc__)
        return 2
    lines = digest(arguments[0])
    if len(arguments) == 1:
        print("\n".join(lines))
        return 0
    with open(arguments[1], encoding="utf-8") as expected_file:
        expected = [l.rstrip("\n") for l in expected_file if l.strip() and not l.startswith("#")]
    if lines == expected:
        return 0
    print("The server received other packets than expected:")
    print("\n".join(difflib.unified_diff(expected, lines, "expected", "received", lineterm="")))
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
