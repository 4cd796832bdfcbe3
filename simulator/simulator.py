#!/usr/bin/env python3
"""A graphics-server simulator, for the client's tests and for the demo.

It listens on a loopback address, speaks the server's side of the protocol
and writes a record of everything it decoded, one JSON object a line. Its
decoder of frames, items, objects and commands is its own (sim/), written
from the protocol's byte layouts and not from the client's code, so that the
two hold each other to the format.

Run (Python 3, standard library only):

    python3 simulator/simulator.py --port 0 --time-limit 30 --record run.jsonl

The first line on standard output is {"event": "listening", "host": ...,
"port": N}; connect the client to 127.0.0.1:N. The simulator stops by itself
at the time limit, after --connections N ended connections, or on SIGTERM.
Exit status: 0; 2 for a usage error; 3 with --strict when the record holds a
decoding error or a canonical-encoding check.

What it does for a client:
- VERSION_REQUEST (5): replies the five words of the chosen version (--build,
  --sub, --major, --minor, --debug-build, or --version-words).
- AUTH_REQUEST (17): replies a challenge (--challenge none|random|HEX);
  AUTH_ANSWER (19) is compared with the answer made from --password and
  --constant (AES-128 of the challenge under SHA-1 of password + constant)
  and answered with --auth-result (check: 01 when right, 00 when wrong).
- ZONE_STATE_GET (3): replies the asked zones from the zone table (--zone);
  ZONE_STATE_SET (2) and set-zone-state commands change it and push
  ZONE_STATE (4) to the other connections that registered interest (7/8;
  --zone-push all includes the one that made the change).
- ACTION (0): decodes the action and its commands; answers each callback
  command with COMMAND_CALLBACK (14).
- ROA_REQUEST (9): answers from its remote objects (FEATURES, set, get,
  invoke, property list, multiple get); "::Pick" sendRequest is followed by
  a PICK_RESULT (15) of --pick-result.
- Pushes (--push, or "pushes" in --script) send unsolicited packets at
  chosen moments; faults (--fault KIND:TYPE) damage what it sends.

Every packet it receives is recorded with its decoded payload (actions with
their commands by class name and fields, plus the client's describe text
where known), the canonical-encoding checks (string codes, boolean bytes,
version-gated animation fields, order and version gates of the connect
sequence, bytes left after the last item) and any decoding error. Reads are
bounded: a frame over 10,000,000 bytes or a count beyond the bytes left is a
recorded error, never an allocation. Passwords and keys are never recorded.

Options: python3 simulator/simulator.py --help; script format: sim/config.py.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from sim import config as config_module  # noqa: E402
from sim.record import Recorder  # noqa: E402
from sim.server import Simulator  # noqa: E402

USAGE_ERROR = 2


def main(argv):
    try:
        config = config_module.parse_arguments(argv)
        recorder = Recorder(config.record)
    except (config_module.ConfigError, OSError) as failure:
        print("simulator: %s" % failure, file=sys.stderr)
        return USAGE_ERROR
    try:
        return Simulator(config, recorder).run()
    except config_module.ConfigError as failure:
        print("simulator: %s" % failure, file=sys.stderr)
        return USAGE_ERROR
    finally:
        recorder.close()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
