"""The simulator program end to end: started as a process, driven over
loopback by a minimal client made of hand-built frames. Every wait is
bounded: sockets by WATCHDOG, the process by its own time limit and by
a bounded wait here."""

import json
import os
import select
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest

from fixtures import (MARKER, frame, h, i32, immediate_action, int32_attribute, obj, string,
                      text_attribute, u8, u32)

PROGRAM = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                       "simulator.py")
WATCHDOG = 5.0
ZERO_CONSTANT = "00" * 20
CHALLENGE = "000102030405060708090a0b0c0d0e0f"
SECRET_ANSWER = "3a28aef952456a08e23ad8b010a2c8ee"  # "secret", zero constant


class Simulator:
    """One simulator process with its record file."""

    def __init__(self, test, *arguments, time_limit=15):
        self.test = test
        folder = tempfile.TemporaryDirectory()
        test.addCleanup(folder.cleanup)
        self.record_path = os.path.join(folder.name, "record.jsonl")
        self.process = subprocess.Popen(
            [sys.executable, "-B", PROGRAM, "--time-limit", str(time_limit),
             "--record", self.record_path] + list(arguments),
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        test.addCleanup(self.kill)
        ready, _, _ = select.select([self.process.stdout], [], [], WATCHDOG)
        if not ready:
            raise AssertionError("the simulator printed no port")
        self.port = json.loads(self.process.stdout.readline())["port"]

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(WATCHDOG)
        self.process.stdout.close()
        self.process.stderr.close()

    def connect(self):
        client = Client(self.port)
        self.test.addCleanup(client.close)
        return client

    def finish(self, timeout=WATCHDOG):
        """Waits for the process to stop by itself; returns the record."""
        status = self.process.wait(timeout)
        with open(self.record_path, encoding="utf-8") as file:
            return status, [json.loads(line) for line in file]


class Client:
    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=WATCHDOG)
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def send(self, packet_type, payload=b""):
        self.sock.sendall(frame(packet_type, payload))

    def read_exact(self, count):
        data = b""
        while len(data) < count:
            chunk = self.sock.recv(count - len(data))
            if not chunk:
                raise EOFError("closed after %d of %d bytes" % (len(data), count))
            data += chunk
        return data

    def receive_header(self):
        return struct.unpack(">III", self.read_exact(12))

    def receive(self):
        magic, packet_type, length = self.receive_header()
        assert magic == 0x51565001, hex(magic)
        return packet_type, self.read_exact(length)

    def exchange(self, packet_type, payload=b""):
        self.send(packet_type, payload)
        return self.receive()

    def handshake(self):
        """Version exchange and authentication without a challenge, as the
        default version of the simulator asks for."""
        self.exchange(5)
        assert self.exchange(17) == (18, b"")

    def is_closed_by_peer(self):
        try:
            return self.sock.recv(1) == b""
        except ConnectionResetError:
            return True

    def close(self):
        self.sock.close()


def incoming(record, packet_type):
    return [entry for entry in record if entry.get("dir") == "in" and entry["type"] == packet_type]


def version_payload(build, sub):
    return struct.pack(">5I", 0, 4, 1, build, sub)


class HandshakeTest(unittest.TestCase):
    def authenticate(self, answer, *extra):
        simulator = Simulator(self, "--build", "2295", "--sub", "107", "--password", "secret",
                              "--constant", ZERO_CONSTANT, "--challenge", CHALLENGE,
                              "--connections", "1", *extra)
        client = simulator.connect()
        self.assertEqual(client.exchange(5), (6, version_payload(2295, 107)))
        self.assertEqual(client.exchange(17), (18, h(CHALLENGE)))
        result = client.exchange(19, h(answer))
        client.close()
        status, record = simulator.finish()
        self.assertEqual(status, 0)
        return result, record, simulator

    def test_right_answer_is_accepted_and_the_secret_stays_out_of_the_record(self):
        result, record, simulator = self.authenticate(SECRET_ANSWER)
        self.assertEqual(result, (20, b"\x01"))
        auth = [entry for entry in record if entry.get("event") == "auth"]
        self.assertEqual(auth[0]["answer_matches"], True)
        with open(simulator.record_path, encoding="utf-8") as file:
            text = file.read()
        self.assertNotIn("secret", text)
        self.assertNotIn(SECRET_ANSWER, text)
        self.assertTrue(all(entry.get("checks", []) == [] for entry in record))

    def test_wrong_answer_is_refused(self):
        result, record, _ = self.authenticate("00" * 16)
        self.assertEqual(result, (20, b"\x00"))
        self.assertFalse([e for e in record if e.get("event") == "auth"][0]["answer_matches"])

    def test_skipped_authentication_is_reported(self):
        simulator = Simulator(self, "--build", "2295", "--sub", "107", "--connections", "1")
        client = simulator.connect()
        client.exchange(5)
        client.send(11)
        client.close()
        _, record = simulator.finish()
        self.assertEqual(incoming(record, 11)[0]["checks"],
                         ["packet type 11 before AUTH_REQUEST at version code 2295007"])

    def test_gated_packets_below_their_build_are_reported(self):
        simulator = Simulator(self, "--build", "1877", "--connections", "1")
        client = simulator.connect()
        client.exchange(5)
        client.send(11)
        client.send(2, u32(0))
        client.close()
        _, record = simulator.finish()
        self.assertEqual(incoming(record, 11)[0]["checks"],
                         ["error-log interest at build 1877, below 1878"])
        self.assertEqual(incoming(record, 2)[0]["checks"],
                         ["zone-state packet at build 1877, below 2016"])


class ServiceTest(unittest.TestCase):
    def setUp(self):
        self.simulator = Simulator(self, "--zone", "Z=off", "--connections", "2")

    def test_zone_changes_reach_the_other_interested_connections(self):
        watcher, changer = self.simulator.connect(), self.simulator.connect()
        watcher.handshake()
        changer.handshake()
        watcher.send(7, string("Z"))
        changer.send(7, string("Z"))
        time.sleep(0.2)  # the interests are registered before the change
        changer.send(2, u32(1) + string("Z") + u8(1))
        self.assertEqual(watcher.receive(), (4, u32(1) + string("Z") + u8(1)))
        # The changer gets no echo of its own change ahead of this reply.
        self.assertEqual(changer.exchange(3, u32(2) + string("Z") + u8(0) + string("Q") + u8(0)),
                         (4, u32(2) + string("Z") + u8(1) + string("Q") + u8(0)))
        watcher.close()
        changer.close()
        status, _ = self.simulator.finish()
        self.assertEqual(status, 0)

    def test_zone_push_to_all_includes_the_changer(self):
        simulator = Simulator(self, "--zone-push", "all", "--connections", "1")
        client = simulator.connect()
        client.handshake()
        client.send(7, string(""))
        client.send(0, immediate_action(obj("QVSetZoneStateCommand", MARKER, u32(1), string("Z"),
                                            u8(1))))
        self.assertEqual(client.receive(), (4, u32(1) + string("Z") + u8(1)))
        client.close()
        simulator.finish()

    def test_actions_are_recorded_and_callbacks_answered(self):
        client = self.simulator.connect()
        client.handshake()
        action = immediate_action(
            obj("QVSetAttributeCommand", MARKER, string("n"), string("a"), int32_attribute(5)),
            obj("QVCallbackCommand", MARKER, i32(42)))
        self.assertEqual(client.exchange(0, action), (14, i32(42)))
        client.close()
        self.simulator.connect().close()
        _, record = self.simulator.finish()
        commands = incoming(record, 0)[0]["payload"]["action"]["commands"]
        self.assertEqual([c["describe"] for c in commands], ["Set n:a=5", "Callback 42"])

    def test_remote_objects_answer_requests(self):
        client = self.simulator.connect()
        client.handshake()

        def request(object_name, kind, *arguments):
            payload = string(object_name) + i32(kind) + u32(len(arguments)) + b"".join(arguments)
            return client.exchange(9, payload)

        features = int32_attribute(3)
        self.assertEqual(request("", 7, features), (10, i32(2) + u32(1) + int32_attribute(3)))
        self.assertEqual(request("::X", 1, text_attribute("a"), int32_attribute(9)),
                         (10, i32(0) + u32(0)))
        self.assertEqual(request("::X", 2, text_attribute("a")),
                         (10, i32(2) + u32(1) + int32_attribute(9)))
        self.assertEqual(request("::Preview", 3, text_attribute("generateID")),
                         (10, i32(2) + u32(1) + int32_attribute(1)))
        self.assertEqual(request("::Pick", 3, text_attribute("sendRequest")),
                         (10, i32(0) + u32(0)))
        self.assertEqual(client.receive(), (15, string("<pick/>")))
        self.assertEqual(request("::Nobody", 2, text_attribute("a")),
                         (10, i32(1) + u32(1) + text_attribute("object ::Nobody not found!")))
        client.send(9, string("::X") + i32(257) + u32(2) + text_attribute("a") + int32_attribute(1))
        self.assertEqual(request("::X", 2, text_attribute("a")),
                         (10, i32(2) + u32(1) + int32_attribute(1)))
        client.close()
        self.simulator.connect().close()
        status, record = self.simulator.finish()
        self.assertEqual(status, 0)
        self.assertTrue(all(entry["checks"] == [] for entry in incoming(record, 9)))


class PushAndFaultTest(unittest.TestCase):
    def first_reply_header(self, *arguments):
        simulator = Simulator(self, "--connections", "1", *arguments)
        client = simulator.connect()
        client.send(5)
        return simulator, client

    def test_faults_damage_the_reply(self):
        cases = [
            ("bad-magic:6", (0x51565002, 6, 20)),
            ("over-length:6", (0x51565001, 6, 10_000_001)),
            ("empty:6", (0x51565001, 6, 0)),
            ("truncate:6:7", (0x51565001, 6, 7)),
            ("split:6", (0x51565001, 6, 20)),
        ]
        for fault, header in cases:
            with self.subTest(fault=fault):
                simulator, client = self.first_reply_header("--fault", fault)
                self.assertEqual(client.receive_header(), header)
                client.close()
                simulator.finish()

    def test_close_faults_end_the_connection(self):
        for fault, received in (("close-instead:6", 0), ("close-mid:6", 22)):
            with self.subTest(fault=fault):
                simulator, client = self.first_reply_header("--fault", fault)
                data = b""
                while True:
                    chunk = client.sock.recv(64)
                    if not chunk:
                        break
                    data += chunk
                self.assertEqual(len(data), received)
                _, record = simulator.finish()
                self.assertEqual(record[-2]["reason"], "fault %s" % fault)

    def test_silence_sends_nothing(self):
        simulator, client = self.first_reply_header("--fault", "silence:6")
        readable, _, _ = select.select([client.sock], [], [], 0.3)
        self.assertEqual(readable, [])
        client.close()
        simulator.finish()

    def test_push_before_a_reply_arrives_first(self):
        push = json.dumps({"when": "before-reply:3", "packet": {"type": 16, "text": "first"}})
        timed = json.dumps({"when": "time:0.2", "packet": {"type": 14, "id": 3}})
        simulator = Simulator(self, "--connections", "1", "--push", push, "--push", timed)
        client = simulator.connect()
        client.handshake()
        client.send(3, u32(0))
        self.assertEqual(client.receive(), (16, string("first")))
        self.assertEqual(client.receive(), (4, u32(0)))
        self.assertEqual(client.receive(), (14, i32(3)))
        client.close()
        simulator.finish()


class BoundsTest(unittest.TestCase):
    def test_unreadable_headers_close_the_connection_without_reading_on(self):
        for data, error in ((frame(5, length=10_000_001), "over the limit"),
                            (frame(5, magic=0x51565002), "bad magic")):
            with self.subTest(error=error):
                simulator = Simulator(self, "--connections", "1")
                client = simulator.connect()
                client.sock.sendall(data)
                self.assertTrue(client.is_closed_by_peer())
                _, record = simulator.finish()
                errors = [entry["error"] for entry in record if entry.get("event") == "error"]
                self.assertEqual(len(errors), 1)
                self.assertIn(error, errors[0])

    def test_malformed_remote_request_is_answered_with_an_exception(self):
        simulator = Simulator(self, "--connections", "1")
        client = simulator.connect()
        client.handshake()
        packet_type, payload = client.exchange(9, string("::X") + h("DA0B 7FFFFFFF"))
        self.assertEqual((packet_type, payload[:12]), (10, i32(1) + u32(1)))
        client.close()
        _, record = simulator.finish()
        self.assertEqual(incoming(record, 9)[0]["error"], "Bad header type (got=0xb, exp=0x5)")

    def test_time_limit_stops_an_idle_run(self):
        simulator = Simulator(self, time_limit=0.5)
        client = simulator.connect()
        started = time.monotonic()
        self.assertTrue(client.is_closed_by_peer())
        status, record = simulator.finish()
        self.assertLess(time.monotonic() - started, 3.0)
        self.assertEqual((status, record[-1]["reason"]), (0, "time limit"))

    def test_strict_run_fails_on_a_check(self):
        simulator = Simulator(self, "--connections", "1", "--strict")
        client = simulator.connect()
        client.send(16, string("not from a client"))
        client.close()
        status, _ = simulator.finish()
        self.assertEqual(status, 3)

    def test_usage_errors_exit_with_2(self):
        for arguments in (["--host", "192.0.2.1"], ["--challenge", "random"],
                          ["--fault", "nonsense:6"]):
            with self.subTest(arguments=arguments):
                completed = subprocess.run([sys.executable, "-B", PROGRAM] + arguments,
                                           capture_output=True, text=True, timeout=WATCHDOG)
                self.assertEqual(completed.returncode, 2)
                self.assertIn("simulator: ", completed.stderr)


if __name__ == "__main__":
    unittest.main()
