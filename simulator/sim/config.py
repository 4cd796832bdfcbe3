"""What one run of the simulator does: built from the command line and an
optional JSON script, the command line winning where both speak.

    config = parse_arguments(["--port", "0", "--build", "2014"])

Scripted behaviour, in the script file (every key optional):

    {"version": {"major": 4, "minor": 1, "build": 2295, "sub": 107, "debug": true},
     "password": "secret", "constant": "<40 hex digits>",
     "challenge": "none" | "random" | "<hex>",
     "auth_result": "check" | "accept" | "refuse" | "empty" | "<hex>",
     "zones": {"Z": true},
     "roa": {"features": 3 | "exception",
             "objects": {"::Obj": {"attributes": {"a": <attribute>},
                                   "methods": {"m": <reply>}}}},
     "pick_result": "<pick/>", "callbacks": true, "zone_push": "others",
     "pushes": [<push>], "faults": ["bad-magic:6"]}

A push is {"when": TRIGGER, "packet": <server packet>, "repeat": false,
"delay": 0.0}; TRIGGER is "accept", "handshake" (version and authentication
done), "before-reply:N" (before the reply to a request of type N), "after:N"
(after a packet of type N was handled) or "time:S" (S seconds after the
accept). A server packet is {"type": 16, "text": "hi"}, {"type": 14, "id": 3},
{"type": 4, "zones": {"Z": true}}, {"type": 13, "message": ..., "level": 4,
"area": ..., "file": ..., "line": 0, "timestamp": [d, m, y, h, mi, s, ns]},
{"type": 15, "text": ..., "pad_to_length": 10000000} or {"type": N, "hex": ...}.

A fault is "KIND:TYPE[:ARG]" and acts on every packet of that type that the
simulator sends: close-instead, silence, bad-magic, over-length, empty,
truncate:T:N, split, close-mid, wrong-item, overrun (see FAULT_KINDS).

A reply <reply> of a method is {"kind": "VOID"}, {"kind": "VALUE", "values":
[...]}, {"kind": "EXCEPTION", "text": ...} or an attribute alone.
"""

import argparse
import ipaddress
import json
import os

from . import auth, payloads

DEFAULT_VERSION = {"major": 4, "minor": 1, "build": 2296, "sub": 0, "debug": False}

FAULT_KINDS = {
    "close-instead": "close the connection instead of sending the packet",
    "silence": "never send the packet; the connection stays open",
    "bad-magic": "send the packet with the magic 'Q','V','P',2",
    "over-length": "send a header declaring 10,000,001 bytes and nothing more",
    "empty": "send the packet with an empty payload",
    "truncate": "send only the first N payload bytes (truncate:TYPE:N)",
    "split": "send the frame in four pieces with pauses between them",
    "close-mid": "send the header and half the payload, then close",
    "wrong-item": "change the type code of the payload's first item",
    "overrun": "replace the payload by a string item whose count exceeds the data",
}

TRIGGER_PREFIXES = ("before-reply:", "after:", "time:")
AUTH_RESULTS = ("check", "accept", "refuse", "empty")
ZONE_PUSH_MODES = ("others", "all", "none")


class ConfigError(Exception):
    pass


class Fault:
    def __init__(self, text):
        parts = text.split(":")
        if parts[0] not in FAULT_KINDS or len(parts) < 2:
            raise ConfigError("unknown fault %r (KIND:TYPE, KIND one of %s)"
                              % (text, ", ".join(FAULT_KINDS)))
        self.kind = parts[0]
        self.text = text
        try:
            self.packet_type = int(parts[1])
            self.argument = int(parts[2]) if len(parts) > 2 else None
        except ValueError:
            raise ConfigError("fault %r: the type and argument are numbers" % text) from None
        if self.kind == "truncate" and self.argument is None:
            raise ConfigError("fault %r: truncate needs a byte count" % text)


class Push:
    def __init__(self, fields):
        self.when = fields.get("when", "")
        if self.when not in ("accept", "handshake") and not self.when.startswith(TRIGGER_PREFIXES):
            raise ConfigError("push trigger %r is none of accept, handshake, before-reply:N, "
                              "after:N, time:S" % self.when)
        if self.when.startswith(TRIGGER_PREFIXES):
            try:
                float(self.when.split(":", 1)[1])
            except ValueError:
                raise ConfigError("push trigger %r needs a number" % self.when) from None
        self.packet = fields.get("packet")
        if not isinstance(self.packet, dict) or "type" not in self.packet:
            raise ConfigError("a push needs a packet with a type")
        try:
            payloads.build_server(self.packet)  # refuse a bad packet now, not mid-run
        except (ValueError, KeyError, TypeError) as failure:
            raise ConfigError("push packet %r: %s" % (self.packet, failure)) from None
        self.repeat = bool(fields.get("repeat", False))
        self.delay = float(fields.get("delay", 0.0))


class Config:
    """Every setting of one run; see the module text and the options."""

    def __init__(self):
        self.host = "127.0.0.1"
        self.port = 0
        self.port_file = None
        self.time_limit = 60.0
        self.connections = 0
        self.max_connections = 8
        self.record = "-"
        self.strict = False
        self.io_timeout = 10.0
        self.split_delay = 0.05
        self.version_words = payloads.version_words(**DEFAULT_VERSION)
        self.password = b""
        self.constant = None
        self.challenge = None          # "none", "random" or bytes; chosen in finish()
        self.auth_result = "check"     # one of AUTH_RESULTS, or bytes
        self.zones = {}
        self.roa_features = 3
        self.roa_objects = {}
        self.pick_result = "<pick/>"
        self.callbacks = True
        self.zone_push = "others"       # "others", "all" or "none"
        self.pushes = []
        self.faults = {}

    def add_fault(self, text):
        fault = Fault(text)
        self.faults.setdefault(fault.packet_type, []).append(fault)

    def faults_for(self, packet_type):
        return self.faults.get(packet_type, [])

    def finish(self):
        try:
            address = ipaddress.ip_address(self.host)
        except ValueError:
            raise ConfigError("the listen address %r is no IP address" % self.host) from None
        if address.version != 4 or not address.is_loopback:
            raise ConfigError("the simulator listens on IPv4 loopback addresses only, not %s"
                              % self.host)
        if self.challenge is None:
            self.challenge = "random" if self.constant is not None else "none"
        long_challenge = self.challenge == "random" or (
            isinstance(self.challenge, bytes) and len(self.challenge) >= auth.BLOCK)
        if long_challenge and self.constant is None:
            raise ConfigError("a challenge of 16 bytes or more needs the protocol constant "
                              "(--constant)")
        if self.time_limit <= 0:
            raise ConfigError("the time limit must be above 0 seconds")
        return self


# -- parsing ----------------------------------------------------------------

def _hex(text, what, size=None):
    try:
        data = bytes.fromhex(text)
    except ValueError:
        raise ConfigError("%s is not hexadecimal" % what) from None
    if size is not None and len(data) != size:
        raise ConfigError("%s must have %d bytes, not %d" % (what, size, len(data)))
    return data


def _password(text):
    try:
        return auth.password_bytes(text)
    except UnicodeEncodeError:
        raise ConfigError("the password has characters outside windows-1252") from None


def _challenge(text):
    return text if text in ("none", "random") else _hex(text, "the challenge")


def _auth_result(text):
    return text if text in AUTH_RESULTS else _hex(text, "the authentication result")


def _zone(text):
    name, _, state = text.rpartition("=")
    if state not in ("on", "off"):
        raise ConfigError("zone %r is not NAME=on or NAME=off" % text)
    return name, state == "on"


def _zone_push(value):
    if value not in ZONE_PUSH_MODES:
        raise ConfigError("zone push %r is none of %s" % (value, ", ".join(ZONE_PUSH_MODES)))
    return value


def _features(value):
    if value == "exception":
        return value
    try:
        return int(value)
    except ValueError:
        raise ConfigError("the features are a number or \"exception\"") from None


def _env(name, what):
    if name not in os.environ:
        raise ConfigError("%s: the environment variable %s is not set" % (what, name))
    return os.environ[name]


def apply_script(config, script):
    version = dict(DEFAULT_VERSION)
    version.update(script.get("version", {}))
    words = version.pop("words", None)
    config.version_words = list(words) if words else payloads.version_words(**version)
    if "password" in script:
        config.password = _password(script["password"])
    if "constant" in script:
        config.constant = _hex(script["constant"], "the constant", auth.CONSTANT_SIZE)
    if "challenge" in script:
        config.challenge = _challenge(script["challenge"])
    if "auth_result" in script:
        config.auth_result = _auth_result(script["auth_result"])
    config.zones.update(script.get("zones", {}))
    roa = script.get("roa", {})
    if "features" in roa:
        config.roa_features = _features(roa["features"])
    config.roa_objects.update(roa.get("objects", {}))
    for key in ("pick_result", "callbacks"):
        if key in script:
            setattr(config, key, script[key])
    if "zone_push" in script:
        config.zone_push = _zone_push(script["zone_push"])
    config.pushes += [Push(fields) for fields in script.get("pushes", [])]
    for text in script.get("faults", []):
        config.add_fault(text)


def build_parser():
    parser = argparse.ArgumentParser(
        prog="simulator.py", description="A graphics-server simulator for tests and demos.",
        epilog="Faults: " + "; ".join("%s: %s" % item for item in FAULT_KINDS.items()))
    add = parser.add_argument
    add("--host", default="127.0.0.1", help="loopback address to listen on")
    add("--port", type=int, default=0, help="port; 0 picks one (printed on the first line)")
    add("--port-file", help="also write the port number to this file")
    add("--time-limit", type=float, default=60.0, help="seconds until the simulator stops")
    add("--connections", type=int, default=0, help="stop after this many connections ended")
    add("--max-connections", type=int, default=8, help="connections served at once")
    add("--record", default="-", help="record file (JSON lines); - for standard output")
    add("--strict", action="store_true", help="exit with 3 when an error or check was recorded")
    add("--io-timeout", type=float, default=10.0, help="seconds a single send may take")
    add("--split-delay", type=float, default=0.05, help="pause between pieces of split frames")
    add("--script", help="JSON script file (see sim/config.py)")
    add("--build", type=int, help="server build number")
    add("--sub", type=int, help="server sub number (101 and above: beta sub - 100)")
    add("--major", type=int, help="server major version")
    add("--minor", type=int, help="server minor version")
    add("--debug-build", action="store_true", default=None, help="set the debug-build bit")
    add("--version-words", help="the five raw reply words, comma-separated")
    add("--password", help="password the answer must be made with")
    add("--password-env", help="environment variable holding the password")
    add("--constant", help="the 20-byte protocol constant in hex")
    add("--constant-env", help="environment variable holding the constant in hex")
    add("--challenge", help="none (no authentication), random (16 bytes) or hex bytes")
    add("--auth-result", help="check, accept, refuse, empty or hex bytes")
    add("--zone", action="append", default=[], help="NAME=on|off of the zone table")
    add("--roa-features", help="feature mask offered to remote object access, or exception")
    add("--pick-result", help="text pushed as the pick result after ::Pick sendRequest")
    add("--no-callbacks", action="store_true", help="do not answer callback commands")
    add("--zone-push", help="who gets ZONE_STATE on a zone change: others (default; the "
        "interested connections but the one that made it), all, none")
    add("--push", action="append", default=[], help="a push as JSON (see sim/config.py)")
    add("--fault", action="append", default=[], help="KIND:TYPE[:ARG]")
    return parser


def _apply_version(config, args):
    if args.version_words:
        try:
            words = [int(word, 0) for word in args.version_words.split(",")]
        except ValueError:
            raise ConfigError("--version-words takes five numbers") from None
        if len(words) != payloads.VERSION_WORDS:
            raise ConfigError("--version-words takes five numbers")
        config.version_words = words
        return
    major, minor, build_word, sub = config.version_words[1:]
    config.version_words = payloads.version_words(
        major if args.major is None else args.major,
        minor if args.minor is None else args.minor,
        build_word & 0x3FFFFFFF if args.build is None else args.build,
        sub if args.sub is None else args.sub,
        bool(build_word & 0x40000000) if args.debug_build is None else True)


def parse_arguments(argv):
    args = build_parser().parse_args(argv)
    config = Config()
    if args.script:
        try:
            with open(args.script, encoding="utf-8") as file:
                apply_script(config, json.load(file))
        except (OSError, ValueError) as failure:
            raise ConfigError("script %s: %s" % (args.script, failure)) from None
    for name in ("host", "port", "port_file", "time_limit", "connections", "max_connections",
                 "record", "strict", "io_timeout", "split_delay"):
        setattr(config, name, getattr(args, name))
    _apply_version(config, args)
    if args.password_env:
        config.password = _password(_env(args.password_env, "--password-env"))
    if args.password is not None:
        config.password = _password(args.password)
    if args.constant_env:
        config.constant = _hex(_env(args.constant_env, "--constant-env"), "the constant",
                               auth.CONSTANT_SIZE)
    if args.constant is not None:
        config.constant = _hex(args.constant, "the constant", auth.CONSTANT_SIZE)
    if args.challenge is not None:
        config.challenge = _challenge(args.challenge)
    if args.auth_result is not None:
        config.auth_result = _auth_result(args.auth_result)
    config.zones.update(_zone(text) for text in args.zone)
    if args.roa_features is not None:
        config.roa_features = _features(args.roa_features)
    if args.pick_result is not None:
        config.pick_result = args.pick_result
    config.callbacks = config.callbacks and not args.no_callbacks
    if args.zone_push is not None:
        config.zone_push = _zone_push(args.zone_push)
    for text in args.push:
        try:
            config.pushes.append(Push(json.loads(text)))
        except ValueError as failure:
            raise ConfigError("--push %s: %s" % (text, failure)) from None
    for text in args.fault:
        config.add_fault(text)
    return config.finish()
