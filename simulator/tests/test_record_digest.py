"""scripts/record_digest.py on records the simulator's own Recorder wrote:
every text prints, a lone surrogate (a script's "\\ud800") as an escape."""

import os
import subprocess
import sys
import tempfile
import unittest

from sim.record import Recorder

DIGEST = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                      "scripts", "record_digest.py")


def text_set(text):
    """The record entry of an action that sets a WString attribute to text."""
    value = {"class": "NBXAttributeWString", "defined": True, "value": text}
    command = {"class": "QVSetAttributeCommand", "target": "_Vm6_Title_1", "attribute": "text",
               "value": value, "describe": "Set _Vm6_Title_1:text=" + text}
    return {"conn": 1, "dir": "in", "type": 0, "name": "ACTION",
            "payload": {"action": {"class": "QVImmediateAction", "commands": [command]}},
            "checks": []}


class RecordDigestTest(unittest.TestCase):
    def digest(self, entries, expected=None):
        """Runs the digest on a record of entries; returns its status and output."""
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        record_path = os.path.join(folder.name, "record.jsonl")
        recorder = Recorder(record_path)
        for entry in entries:
            recorder.write(entry)
        recorder.close()
        arguments = [record_path]
        if expected is not None:
            arguments.append(os.path.join(folder.name, "expected"))
            with open(arguments[1], "w", encoding="utf-8") as file:
                file.write(expected)
        environment = dict(os.environ, PYTHONIOENCODING="utf-8")
        run = subprocess.run([sys.executable, "-B", DIGEST] + arguments, capture_output=True,
                             encoding="utf-8", env=environment, timeout=30)
        return run.returncode, run.stdout, run.stderr

    def test_texts_print_as_received_and_lone_surrogates_escaped(self):
        cases = [
            ("ascii", "Hello", "Hello"),
            ("other scripts", "\u6807\u9898 caf\u00e9", "\u6807\u9898 caf\u00e9"),
            ("a pair", "\ud83d\ude00", "\U0001f600"),
            ("a lone high surrogate", "a\ud800b", "a\\ud800b"),
            ("a lone low surrogate", "\udc00", "\\udc00"),
        ]
        for name, text, shown in cases:
            with self.subTest(name):
                status, output, errors = self.digest([text_set(text)])
                self.assertEqual((status, errors), (0, ""))
                self.assertEqual(output, "action: Set _Vm6_Title_1:text=%s (WString)\n" % shown)

    def test_escaped_line_matches_an_expected_file(self):
        expected = "action: Set _Vm6_Title_1:text=a\\ud800b (WString)\n"
        self.assertEqual(self.digest([text_set("a\ud800b")], expected), (0, "", ""))
        status, output, _ = self.digest([text_set("a\ud800c")], expected)
        self.assertEqual(status, 1)
        self.assertIn("+action: Set _Vm6_Title_1:text=a\\ud800c (WString)", output)


if __name__ == "__main__":
    unittest.main()
