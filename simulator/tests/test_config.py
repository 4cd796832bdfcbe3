import json
import os
import tempfile
import unittest

from sim.config import ConfigError, parse_arguments


class ConfigTest(unittest.TestCase):
    def test_version_options_build_the_reply_words(self):
        cases = [
            ([], [0, 4, 1, 2296, 0]),
            (["--build", "2295", "--sub", "107", "--debug-build"], [0, 4, 1, 0x40000000 + 2295, 107]),
            (["--version-words", "9,1,2,0x7ff,3"], [9, 1, 2, 0x7FF, 3]),
        ]
        for arguments, words in cases:
            with self.subTest(arguments=arguments):
                self.assertEqual(parse_arguments(arguments).version_words, words)

    def test_script_and_command_line_combine(self):
        script = {"version": {"build": 2013}, "zones": {"A": True},
                  "pushes": [{"when": "after:11", "packet": {"type": 13, "message": "m"}}],
                  "faults": ["truncate:6:3"], "roa": {"features": "exception"}}
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "script.json")
            with open(path, "w", encoding="utf-8") as file:
                json.dump(script, file)
            config = parse_arguments(["--script", path, "--sub", "5", "--zone", "B=off",
                                      "--fault", "split:4"])
        self.assertEqual(config.version_words[3:], [2013, 5])
        self.assertEqual(config.zones, {"A": True, "B": False})
        self.assertEqual(config.pushes[0].when, "after:11")
        self.assertEqual([f.argument for f in config.faults_for(6)], [3])
        self.assertEqual([f.kind for f in config.faults_for(4)], ["split"])
        self.assertEqual(config.roa_features, "exception")

    def test_challenge_defaults_follow_the_constant(self):
        self.assertEqual(parse_arguments([]).challenge, "none")
        self.assertEqual(parse_arguments(["--constant", "11" * 20]).challenge, "random")
        self.assertEqual(parse_arguments(["--challenge", "0102"]).challenge, b"\x01\x02")

    def test_settings_that_cannot_work_are_refused(self):
        cases = [
            ["--host", "10.0.0.1"],
            ["--host", "::1"],
            ["--host", "localhost"],
            ["--challenge", "00" * 16],
            ["--constant", "00" * 19],
            ["--fault", "truncate:6"],
            ["--fault", "bad-magic:six"],
            ["--push", '{"when": "later", "packet": {"type": 16}}'],
            ["--push", '{"when": "accept", "packet": {"type": 99}}'],
            ["--zone", "Z=maybe"],
            ["--zone-push", "some"],
            ["--password", "\u4e00"],
            ["--time-limit", "0"],
        ]
        for arguments in cases:
            with self.subTest(arguments=arguments):
                with self.assertRaises(ConfigError):
                    parse_arguments(arguments)


if __name__ == "__main__":
    unittest.main()
