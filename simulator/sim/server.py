"""The listening simulator and its connections.

`Simulator.run` listens on a loopback address, serves each connection in a
thread of its own (a `Session`) and stops by itself: at the time limit, after
the wanted number of connections, or on SIGTERM/SIGINT. A session answers
what the client asks (version, authentication, zone states, remote objects),
acts on actions (callbacks, zone changes), sends the scripted pushes and
applies the fault modes to what it sends.

Threads: the main thread accepts; each session thread reads and writes only
its own socket. Another session hands it packets through its outbox (zone
changes), which the session sends between reads. Shared state (zone table,
remote objects, session list) is guarded by locks; every wait is bounded by a
short poll and the run's deadline, every send by the socket timeout.
"""

import collections
import os
import select
import signal
import socket
import threading
import time

from . import auth, frames, payloads, roa
from .config import ConfigError

AUTH_GATE = 2_295_007
ERRLOG_GATE = 1878
ZONE_STATE_GATE = 2016
NO_VERSION_CODE = 100
POLL = 0.05
JOIN_TIMEOUT = 2.0
OVERRUN_PAYLOAD = bytes.fromhex("DA0B000010000041")
AUTH_RESULT_BYTES = {"accept": b"\x01", "refuse": b"\x00", "empty": b""}


class EndSession(Exception):
    """Ends one connection; the text says why."""


class Shared:
    """What all sessions share."""

    def __init__(self, config, recorder):
        self.config = config
        self.recorder = recorder
        self.stop = threading.Event()
        self.stop_reason = "stopped"
        self.lock = threading.Lock()
        self.sessions = []
        self.ended = 0
        self.zones = dict(config.zones)
        self.remote = roa.RemoteObjects(config.roa_features, config.roa_objects)

    def set_zones(self, entries, source):
        """Applies a zone table and pushes it to the interested sessions
        (but `source`, the one that changed it, unless zone_push is "all")."""
        with self.lock:
            for name, state in entries:
                self.zones[name] = state
            sessions = list(self.sessions)
        mode = self.config.zone_push
        for session in sessions:
            if mode == "all" or (mode == "others" and session is not source):
                session.notify_zones(entries)

    def request_stop(self, reason):
        if not self.stop.is_set():
            self.stop_reason = reason
            self.stop.set()

    def zone_states(self, names):
        with self.lock:
            return [[name, self.zones.get(name, False)] for name in names]


class Session(threading.Thread):
    """One client connection."""

    def __init__(self, shared, sock, number):
        super().__init__(daemon=True, name="session-%d" % number)
        self.shared = shared
        self.config = shared.config
        self.sock = sock
        self.number = number
        self.reader = frames.FrameReader(sock, self.wait_readable)
        self.accepted_at = time.monotonic()
        self.version_code = NO_VERSION_CODE
        self.build = 0
        self.auth = "none"              # then pending, accepted, refused or skipped
        self.challenge = b""
        self.packets_in = 0
        self.interests = set()
        self.lock = threading.Lock()    # guards interests and the outbox
        self.outbox = collections.deque()
        self.timers = []                # [due time, push]
        self.fired = set()

    # -- recording ---------------------------------------------------------

    def record(self, entry):
        self.shared.recorder.write(dict({"conn": self.number}, **entry))

    # -- the loop ----------------------------------------------------------

    def run(self):
        reason = "peer closed"
        try:
            self.fire("accept")
            for push in self.config.pushes:
                if push.when.startswith("time:"):
                    self.timers.append([self.accepted_at + float(push.when[5:]), push])
            while True:
                packet = self.reader.read_frame()
                if packet is None:
                    break
                self.handle(*packet)
        except EndSession as end:
            reason = str(end)
        except frames.FrameError as failure:
            reason = "unreadable stream"
            self.record({"event": "error", "error": str(failure)})
        except frames.ConnectionClosed as closed:
            reason = str(closed)
            self.record({"event": "error", "error": str(closed)})
        except OSError as failure:
            reason = "socket failure: %s" % failure
        finally:
            self.sock.close()
            self.record({"event": "closed", "reason": reason, "packets": self.packets_in})
            with self.shared.lock:
                self.shared.sessions.remove(self)
                self.shared.ended += 1

    def wait_readable(self):
        """Blocks until the socket is readable, sending what is due meanwhile."""
        while True:
            if self.shared.stop.is_set():
                raise EndSession(self.shared.stop_reason)
            self.send_due()
            readable, _, _ = select.select([self.sock], [], [], POLL)
            if readable:
                return

    def send_due(self):
        now = time.monotonic()
        for timer in [t for t in self.timers if t[0] <= now]:
            self.timers.remove(timer)
            self.send_spec(timer[1].packet, "push " + timer[1].when)
        while True:
            with self.lock:
                if not self.outbox:
                    return
                fields, note = self.outbox.popleft()
            self.send_spec(fields, note)

    def notify_zones(self, entries):
        with self.lock:
            wanted = [[name, state] for name, state in entries
                      if name in self.interests or "" in self.interests]
            if wanted:
                self.outbox.append(({"type": frames.ZONE_STATE, "zones": wanted}, "zone change"))

    # -- pushes ------------------------------------------------------------

    def fire(self, when):
        for index, push in enumerate(self.config.pushes):
            if push.when != when or (index in self.fired and not push.repeat):
                continue
            self.fired.add(index)
            if push.delay > 0:
                self.timers.append([time.monotonic() + push.delay, push])
            else:
                self.send_spec(push.packet, "push " + when)

    # -- sending -----------------------------------------------------------

    def send_spec(self, fields, note):
        packet_type, payload = payloads.build_server(fields)
        self.send(packet_type, payload, note)

    def send(self, packet_type, payload, note="reply"):
        faults = self.config.faults_for(packet_type)
        kinds = [fault.kind for fault in faults]
        entry = {"dir": "out", "type": packet_type, "name": frames.packet_name(packet_type),
                 "note": note}
        if kinds:
            entry["faults"] = [fault.text for fault in faults]
        if "close-instead" in kinds:
            self.record(entry)
            raise EndSession("fault close-instead:%d" % packet_type)
        if "silence" in kinds:
            self.record(dict(entry, sent=False))
            return
        payload = self._faulty_payload(payload, faults)
        magic = frames.BAD_MAGIC if "bad-magic" in kinds else frames.MAGIC
        if "over-length" in kinds:
            head, payload = frames.header(packet_type, frames.MAX_LENGTH + 1, magic), b""
        else:
            head = frames.header(packet_type, len(payload), magic)
        entry["length"] = len(payload)
        decoded = payloads.decode_server(packet_type, payload)
        entry["payload"] = decoded.fields
        if decoded.error:
            entry["decode_error"] = decoded.error
        self.record(entry)
        self._deliver(head, payload, kinds, packet_type)

    @staticmethod
    def _faulty_payload(payload, faults):
        for fault in faults:
            if fault.kind == "empty":
                payload = b""
            elif fault.kind == "truncate":
                payload = payload[:fault.argument]
            elif fault.kind == "wrong-item" and len(payload) >= 2:
                payload = payload[:1] + bytes(((payload[1] % 15) + 1,)) + payload[2:]
            elif fault.kind == "overrun":
                payload = OVERRUN_PAYLOAD
        return payload

    def _deliver(self, head, payload, kinds, packet_type):
        if "close-mid" in kinds:
            self.sock.sendall(head + payload[:len(payload) // 2])
            raise EndSession("fault close-mid:%d" % packet_type)
        if "split" not in kinds:
            self.sock.sendall(head + payload)
            return
        half = len(payload) // 2
        for piece in (head[:1], head[1:], payload[:half], payload[half:]):
            if piece:
                self.sock.sendall(piece)
                time.sleep(self.config.split_delay)

    def reply(self, request_type, packet_type, payload):
        self.fire("before-reply:%d" % request_type)
        self.send(packet_type, payload)

    # -- receiving ---------------------------------------------------------

    def handle(self, packet_type, payload):
        self.packets_in += 1
        decoded = payloads.decode_client(packet_type, payload, self.version_code)
        checks = self.protocol_checks(packet_type, decoded) + decoded.checks
        entry = {"dir": "in", "type": packet_type, "name": frames.packet_name(packet_type),
                 "length": len(payload), "payload": decoded.fields, "checks": checks}
        if decoded.error:
            entry["error"] = decoded.error
        self.record(entry)
        handler = HANDLERS.get(packet_type)
        if handler is not None:
            handler(self, packet_type, payload, decoded)
        self.fire("after:%d" % packet_type)

    def protocol_checks(self, packet_type, decoded):
        """Order and version gates that the client's connect sequence keeps."""
        checks = []
        if self.packets_in == 1 and packet_type != frames.VERSION_REQUEST:
            checks.append("first packet is not VERSION_REQUEST")
        if packet_type == frames.AUTH_REQUEST and self.version_code < AUTH_GATE:
            checks.append("AUTH_REQUEST at version code %d, below %d"
                          % (self.version_code, AUTH_GATE))
        elif packet_type == frames.AUTH_ANSWER and self.auth != "pending":
            checks.append("AUTH_ANSWER without a challenge")
        elif self.auth == "pending" and packet_type != frames.AUTH_ANSWER:
            checks.append("packet type %d before the authentication finished" % packet_type)
        elif self.auth == "refused":
            checks.append("packet type %d after a refused authentication" % packet_type)
        elif (self.auth == "none" and self.version_code >= AUTH_GATE
              and packet_type != frames.AUTH_REQUEST):
            self.auth = "skipped"
            checks.append("packet type %d before AUTH_REQUEST at version code %d"
                          % (packet_type, self.version_code))
        if (packet_type in (frames.ERRLOG_INTEREST_ON, frames.ERRLOG_INTEREST_OFF)
                and self.build < ERRLOG_GATE):
            checks.append("error-log interest at build %d, below %d" % (self.build, ERRLOG_GATE))
        if (packet_type in (frames.ZONE_STATE_SET, frames.ZONE_STATE_GET)
                and self.build < ZONE_STATE_GATE):
            checks.append("zone-state packet at build %d, below %d"
                          % (self.build, ZONE_STATE_GATE))
        if packet_type == frames.ROA_REQUEST and decoded.fields:
            checks += self.feature_checks(decoded.fields["kind"])
        return checks

    def feature_checks(self, kind):
        remote = self.shared.remote
        if kind == roa.SET_ATTR_ASYNC and not remote.has_feature(roa.FEATURE_ASYNC_SET):
            return ["SET_ATTR_ASYNC although feature bit 1 is not offered"]
        if kind == roa.GET_MULTI_ATTR and not remote.has_feature(roa.FEATURE_MULTI_GET):
            return ["GET_MULTI_ATTR although feature bit 2 is not offered"]
        return []

    # -- handlers ----------------------------------------------------------

    def on_version_request(self, packet_type, payload, decoded):
        words = self.config.version_words
        self.reply(frames.VERSION_REQUEST, frames.VERSION_REPLY,
                   payloads.build_server({"type": frames.VERSION_REPLY, "words": words})[1])
        self.version_code = payloads.version_code(words)
        self.build = words[3] & 0x3FFFFFFF
        if self.version_code < AUTH_GATE:
            self.fire("handshake")

    def on_auth_request(self, packet_type, payload, decoded):
        mode = self.config.challenge
        if mode == "random":
            self.challenge = os.urandom(auth.BLOCK)
        else:
            self.challenge = b"" if mode == "none" else mode
        self.reply(frames.AUTH_REQUEST, frames.AUTH_CHALLENGE, self.challenge)
        if self.challenge:
            self.auth = "pending"
        else:
            self.auth = "accepted"
            self.fire("handshake")

    def on_auth_answer(self, packet_type, payload, decoded):
        expected = auth.expected_answer(self.challenge, self.config.password,
                                        self.config.constant)
        matches = self.auth == "pending" and payload == expected
        result = self.auth_result(matches)
        self.record({"event": "auth", "challenge_length": len(self.challenge),
                     "answer_matches": matches, "result": result.hex()})
        self.reply(frames.AUTH_ANSWER, frames.AUTH_RESULT, result)
        self.auth = "accepted" if result[:1] not in (b"", b"\x00") else "refused"
        if self.auth == "accepted":
            self.fire("handshake")

    def auth_result(self, matches):
        mode = self.config.auth_result
        if isinstance(mode, bytes):
            return mode
        if mode == "check":
            return b"\x01" if matches else b"\x00"
        return AUTH_RESULT_BYTES[mode]

    def on_zone_get(self, packet_type, payload, decoded):
        names = [name for name, _ in decoded.fields["zones"]] if decoded.fields else []
        self.reply(frames.ZONE_STATE_GET, frames.ZONE_STATE,
                   payloads.build_server({"type": frames.ZONE_STATE,
                                          "zones": self.shared.zone_states(names)})[1])

    def on_zone_set(self, packet_type, payload, decoded):
        if decoded.fields:
            self.shared.set_zones(decoded.fields["zones"], self)

    def on_interest(self, packet_type, payload, decoded):
        if not decoded.fields:
            return
        with self.lock:
            if packet_type == frames.ZONE_INTEREST_ADD:
                self.interests.add(decoded.fields["zone"])
            else:
                self.interests.discard(decoded.fields["zone"])

    def on_action(self, packet_type, payload, decoded):
        if not decoded.fields or not decoded.fields["action"]:
            return
        for command in decoded.fields["action"]["commands"]:
            name = command and command["class"]
            if name == "QVCallbackCommand" and self.config.callbacks:
                self.send_spec({"type": frames.COMMAND_CALLBACK, "id": command["id"]},
                               "callback")
            elif name == "QVSetZoneStateCommand":
                self.shared.set_zones(command["zones"], self)

    def on_remote_request(self, packet_type, payload, decoded):
        request = decoded.fields
        if request is None:
            reply = roa.Reply("EXCEPTION", [roa.text_value(decoded.error)])
        else:
            reply = self.shared.remote.answer(request)
        if reply is None:
            return
        self.reply(frames.ROA_REQUEST, frames.ROA_REPLY, reply.payload())
        for _ in range(reply.picks):
            self.send_spec({"type": frames.PICK_RESULT, "text": self.config.pick_result},
                           "pick result")


HANDLERS = {
    frames.VERSION_REQUEST: Session.on_version_request,
    frames.AUTH_REQUEST: Session.on_auth_request,
    frames.AUTH_ANSWER: Session.on_auth_answer,
    frames.ZONE_STATE_GET: Session.on_zone_get,
    frames.ZONE_STATE_SET: Session.on_zone_set,
    frames.ZONE_INTEREST_ADD: Session.on_interest,
    frames.ZONE_INTEREST_REMOVE: Session.on_interest,
    frames.ACTION: Session.on_action,
    frames.ROA_REQUEST: Session.on_remote_request,
}


class Simulator:
    """Listens, serves sessions, and stops by itself."""

    def __init__(self, config, recorder):
        self.config = config
        self.recorder = recorder
        self.shared = Shared(config, recorder)
        self.listener = None
        self.started = 0

    def listen(self):
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            self.listener.bind((self.config.host, self.config.port))
        except OSError as failure:
            raise ConfigError("cannot listen on %s:%d: %s"
                              % (self.config.host, self.config.port, failure)) from None
        self.listener.listen(self.config.max_connections)
        self.listener.settimeout(POLL)
        return self.listener.getsockname()[1]

    def run(self):
        """Serves until a stop condition; returns the exit status."""
        port = self.listen()
        listening = {"event": "listening", "host": self.config.host, "port": port}
        self.recorder.write(listening)
        if not self.recorder.to_stdout:
            print('{"event": "listening", "host": "%s", "port": %d}' % (self.config.host, port),
                  flush=True)
        if self.config.port_file:
            _write_port_file(self.config.port_file, port)
        for signal_number in (signal.SIGTERM, signal.SIGINT):
            signal.signal(signal_number, lambda *_: self.shared.request_stop("signal"))
        deadline = time.monotonic() + self.config.time_limit
        try:
            while not self.shared.stop.is_set():
                if time.monotonic() >= deadline:
                    self.shared.request_stop("time limit")
                elif self.config.connections and self.shared.ended >= self.config.connections:
                    self.shared.request_stop("connections served")
                else:
                    self.accept_one()
        finally:
            self.listener.close()
            self.finish_sessions()
        return self.summary()

    def accept_one(self):
        try:
            sock, peer = self.listener.accept()
        except socket.timeout:
            return
        sock.settimeout(self.config.io_timeout)
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.started += 1
        with self.shared.lock:
            busy = len(self.shared.sessions) >= self.config.max_connections
            session = None if busy else Session(self.shared, sock, self.started)
            if session:
                self.shared.sessions.append(session)
        if busy:
            sock.close()
            self.recorder.write({"event": "refused", "conn": self.started,
                                 "reason": "too many connections"})
            return
        self.recorder.write({"event": "accepted", "conn": self.started, "peer": "%s:%d" % peer})
        session.start()

    def finish_sessions(self):
        with self.shared.lock:
            sessions = list(self.shared.sessions)
        for session in sessions:
            session.join(JOIN_TIMEOUT)

    def summary(self):
        recorder = self.recorder
        self.recorder.write({"event": "stop", "reason": self.shared.stop_reason,
                             "totals": {"connections": self.started,
                                        "packets_in": recorder.packets,
                                        "errors": recorder.errors, "checks": recorder.checks}})
        if self.config.strict and (recorder.errors or recorder.checks):
            return 3
        return 0


def _write_port_file(path, port):
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="ascii") as file:
        file.write("%d\n" % port)
    os.replace(temporary, path)
