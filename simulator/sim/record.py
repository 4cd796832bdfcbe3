"""The record: one JSON object a line for every event and packet.

    {"t": 0.004, "conn": 1, "dir": "in", "type": 5, "name": "VERSION_REQUEST",
     "length": 0, "payload": {}, "checks": []}

"t" is seconds since the simulator started. Values JSON cannot hold are
written as text ("nan", "inf"), long texts are shortened so that a 10 MB
payload does not become a 10 MB line, and every line is flushed at once so
that a test can read the record while the simulator runs. Passwords and keys
never reach a record: callers pass lengths and verdicts only.

Shared by all connections; writes are serialised by a lock.
"""

import json
import math
import sys
import threading
import time

MAX_TEXT = 2000


def _clean(value):
    if isinstance(value, float):
        if math.isnan(value):
            return "nan"
        if math.isinf(value):
            return "inf" if value > 0 else "-inf"
        return value
    if isinstance(value, str) and len(value) > MAX_TEXT:
        return value[:MAX_TEXT] + "... (%d characters)" % len(value)
    if isinstance(value, dict):
        return {key: _clean(item) for key, item in value.items()}
    if isinstance(value, (list, tuple)):
        return [_clean(item) for item in value]
    return value


class Recorder:
    """Writes record lines to a file path, or to standard output for "-"."""

    def __init__(self, path="-"):
        self.lock = threading.Lock()
        self.start = time.monotonic()
        self.to_stdout = path == "-"
        self.stream = sys.stdout if self.to_stdout else open(path, "w", encoding="utf-8")
        self.errors = 0
        self.checks = 0
        self.packets = 0

    def write(self, entry):
        line = {"t": round(time.monotonic() - self.start, 4)}
        line.update(entry)
        text = json.dumps(_clean(line), allow_nan=False)
        with self.lock:
            self.errors += 1 if entry.get("error") else 0
            self.checks += len(entry.get("checks", ()))
            self.packets += 1 if entry.get("dir") == "in" else 0
            self.stream.write(text + "\n")
            self.stream.flush()

    def close(self):
        if not self.to_stdout:
            self.stream.close()
