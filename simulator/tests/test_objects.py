import unittest

from fixtures import (MARKER, NULL, back, f32, h, i8, i32, i64, immediate_action,
                      int32_attribute, obj, string, text_attribute, u8, u32, wstring)
from sim import attributes, items
from sim.objects import PayloadDecoder, decode_items


def read_one(payload, wanted="any", version=2):
    """(object, checks, error) of a payload holding one object item."""
    return decode_items(payload, lambda d: d.read_object(wanted), version)


class ObjectReferenceTest(unittest.TestCase):
    def test_numbers_follow_completion_and_skip_null(self):
        decoder = PayloadDecoder(NULL + int32_attribute(4) + back(1))
        self.assertIsNone(decoder.read_object("any"))
        first = decoder.read_object("any")
        self.assertEqual(first["value"], 4)
        self.assertEqual(decoder.read_object("any"),
                         {"class": "NBXAttributeInt32", "back_reference": 1})

    def test_bad_references_and_classes_fail(self):
        cases = [
            (int32_attribute(1) + int32_attribute(2) + back(3), "Bad object index"),
            (obj("NoSuchClass", MARKER), "Can't find class NoSuchClass"),
            (h("DA0C FFFFFFFF 0000"), "Bad object type name"),
            (obj("NBXAttributeInt32", u8(1)), "Bad header type (got=0x2, exp=0xf)"),
        ]
        for payload, detail in cases:
            with self.subTest(detail=detail):
                decoder = PayloadDecoder(payload)
                with self.assertRaises(items.DecodeError) as caught:
                    for _ in range(3):
                        decoder.read_object("any")
                self.assertEqual(str(caught.exception), detail)

    def test_a_class_of_another_kind_is_refused(self):
        _, _, error = read_one(immediate_action(), "attribute")
        self.assertEqual(error, "QVImmediateAction is no attribute")

    def test_bytes_after_the_last_item_are_reported(self):
        _, checks, error = read_one(int32_attribute(1) + h("00"))
        self.assertIsNone(error)
        self.assertEqual(checks, ["1 bytes after the last item"])


class AttributeTest(unittest.TestCase):
    def test_bodies_decode_to_values_and_text_forms(self):
        cases = [
            (obj("NBXAttributeInt32", MARKER, u8(0), i32(0)), 0, "<undefined>"),
            (obj("NBXAttributeBool", MARKER, u8(1), u8(1)), True, "True"),
            (obj("NBXAttributeInt64", MARKER, u8(1), i64(-5)), -5, "-5"),
            (obj("NBXAttributeFloat", MARKER, u8(1), f32(1.5)), 1.5, "1.500000"),
            (obj("NBXAttributeString", MARKER, u8(1), string("a b")), "a b", "a b"),
            (obj("NBXAttributeWString", MARKER, u8(1), wstring("w")), "w", "w"),
            (obj("NBXAttributeVec3f", MARKER, u32(5), f32(1), f32(2), f32(3)),
             [1.0, 2.0, 3.0], "[1, , 3]"),
            (obj("NBXAttributeVecNf", MARKER, u32(1), u32(1), f32(0.5)), [0.5], "[0.5]"),
            (obj("NBXAttributeBuffer", MARKER, u8(1), h("DA0D 00000005 0102030405")),
             "0102030405", "[01020304 05]"),
            (obj("NBXAttributeDate", MARKER, u8(1), string("24.12.2020")),
             "24.12.2020", "24.12.2020"),
        ]
        for payload, value, text in cases:
            with self.subTest(text=text):
                attribute, checks, error = read_one(payload, "attribute")
                self.assertIsNone(error)
                self.assertEqual(checks, [])
                self.assertEqual(attribute["value"], value)
                self.assertEqual(attributes.value_text(attribute), text)

    def test_matrix_body_has_no_mask_and_a_fixed_size(self):
        identity = b"".join(i32(1 << k) for k in range(16))
        matrix, _, error = read_one(obj("NBXAttributeBoolMatrix16", MARKER, i32(16), identity))
        self.assertIsNone(error)
        self.assertEqual(attributes.value_text(matrix), "I")
        two = [i32(0)] * 16
        two[0], two[1] = i32(2), i32(1)
        matrix, _, _ = read_one(obj("NBXAttributeBoolMatrix16", MARKER, i32(16), *two))
        self.assertEqual(attributes.value_text(matrix), "2_1 1_2")
        _, _, error = read_one(obj("NBXAttributeBoolMatrix16", MARKER, i32(15), identity))
        self.assertEqual(error, "Matrix size mismatch")

    def test_wrong_string_code_of_a_value_is_reported(self):
        _, checks, _ = read_one(obj("NBXAttributeWString", MARKER, u8(1), string("w")))
        self.assertEqual(len(checks), 1)
        self.assertIn("expected code 14", checks[0])

    def test_hostile_element_count_fails_without_reading_on(self):
        payload = obj("NBXAttributeVecNf", MARKER, u32(1), u32(0xFFFFFFFF), f32(1))
        _, _, error = read_one(payload)
        self.assertEqual(error, "Incorrect data length")

    def test_writer_round_trips_through_the_reader(self):
        field_sets = [
            {"class": "NBXAttributeInt32", "value": 7},
            {"class": "NBXAttributeWString", "value": "x"},
            {"class": "NBXAttributeColor", "value": [0.5, 0.25, 1.0, 1.0]},
            {"class": "NBXAttributeBoolMatrix16", "value": "I"},
            {"class": "NBXAttributeBuffer", "value": "00ff"},
        ]
        for fields in field_sets:
            with self.subTest(name=fields["class"]):
                writer = items.ItemWriter()
                attributes.write_attribute(writer, fields)
                decoded, checks, error = read_one(writer.getvalue(), "attribute")
                self.assertIsNone(error)
                self.assertEqual(checks, [])
                expected = [1 << k for k in range(16)] if fields["value"] == "I" else fields["value"]
                self.assertEqual(decoded["value"], expected)


def action_of(*commands):
    return read_one(immediate_action(*commands), "action", version=2)


class CommandTest(unittest.TestCase):
    def test_commands_decode_with_their_describe_texts(self):
        cases = [
            (obj("QVSetProjectCommand", MARKER, string("P")), "SetProject P"),
            (obj("QVSetAttributeCommand", MARKER, string("n"), string("a"), int32_attribute(5)),
             "Set n:a=5"),
            (obj("QVCreateNodeCommand", MARKER, string("T"), string("N"), string("p")),
             "Create node T as p/N"),
            (obj("QVCopyNodeCommand", MARKER, string("s"), string("N"), string("p")),
             "CopyNode s to p/N"),
            (obj("QVLoadSceneCommand", MARKER, string("S"), string("p"), string("N")),
             "LoadScene S to parent p"),
            (obj("QVActivateActionCommand", MARKER, string("A"), string("Z"), u8(1), string("t")),
             "ActivateAction A on t"),
            (obj("QVStopAnimationCommand", MARKER, string("A"), string("t"), i64(0)),
             "StopAnimation A on t"),
            (obj("QVTransactionBeginCommand", MARKER, string("x"), u8(0)), "TransactionBegin x"),
            (obj("QVTransactionEndCommand", MARKER), "TransactionEnd"),
            (obj("QVSetZoneStateCommand", MARKER, u32(1), string("Z"), u8(1)), "SetZone"),
            (obj("QVPreviewCommand", MARKER, i32(4), i32(0), i32(0), i32(0)), "Preview 4 type 0"),
        ]
        for command, describe in cases:
            with self.subTest(describe=describe):
                action, checks, error = action_of(command)
                self.assertIsNone(error)
                self.assertEqual(checks, [])
                self.assertEqual(action["commands"][0]["describe"], describe)

    def test_load_scene_title_node_comes_first_when_present(self):
        command = obj("QVLoadSceneCommand", MARKER, i8(2), string("Root/T"), string("S"),
                      string("p"), string("N"))
        action, checks, _ = action_of(command)
        decoded = action["commands"][0]
        self.assertEqual((decoded["title_node"], decoded["scene"], decoded["node_name"]),
                         ("Root/T", "S", "N"))
        self.assertEqual(checks, [])
        _, checks, _ = action_of(obj("QVLoadSceneCommand", MARKER, i8(3), string("T"),
                                     string("S"), string("p"), string("N")))
        self.assertEqual(checks, ["load-scene title tag 3, expected 2"])

    def test_wire_string_codes_of_commands_are_checked(self):
        cases = [
            (obj("QVSetProjectCommand", MARKER, wstring("P")), "expected code 11"),
            (obj("QVMessageCommand", MARKER, string("m")), "expected code 14"),
        ]
        for command, expected in cases:
            with self.subTest(expected=expected):
                _, checks, _ = action_of(command)
                self.assertEqual(len(checks), 1)
                self.assertIn(expected, checks[0])

    def test_set_attribute_needs_a_value(self):
        _, _, error = action_of(obj("QVSetAttributeCommand", MARKER, string("n"), string("a"),
                                    NULL))
        self.assertEqual(error, "Null pointer to Attribute")

    def test_channel_action_ends_with_its_channel(self):
        payload = obj("QVChannelAction", MARKER, u32(0), i32(3))
        action, checks, error = read_one(payload, "action")
        self.assertEqual((action["commands"], action["channel"], checks, error), ([], 3, [], None))

    def test_entries_that_a_writer_never_produces_are_reported(self):
        command = obj("QVDeleteNodeCommand", MARKER, string("a"))
        payload = obj("QVImmediateAction", MARKER, u32(3), command, back(1), NULL)
        _, checks, error = read_one(payload, "action")
        self.assertIsNone(error)
        self.assertEqual(checks, ["action entry 1 written as a back-reference",
                                  "action entry 2 is a null command"])

    def test_an_action_inside_an_action_is_refused(self):
        _, _, error = action_of(immediate_action())
        self.assertEqual(error, "QVImmediateAction is no command")

    def test_hostile_command_count_ends_at_the_data(self):
        payload = obj("QVImmediateAction", MARKER, u32(0xFFFFFFFF))
        _, _, error = read_one(payload, "action")
        self.assertEqual(error, "Incorrect data length")


def options(*optional_before, speed=None, name=None):
    parts = [string(name)] if name is not None else []
    parts += [i64(0), i64(0), i64(0x7FFFFFFFFFFFFFFF), i32(1)]
    parts += list(optional_before)
    if speed is not None:
        parts.append(f32(speed))
    parts.append(u8(1))
    return b"".join(parts)


def keyframe(weights):
    weight = [f32(1.0)] if weights else []
    return b"".join([i64(0), f32(0), f32(0), f32(0)] + weight + [i32(0), f32(0), f32(0)]
                    + weight + [i32(0)])


def client_animation(version, weights, **option_items):
    channel = [string("node"), string("msg"), string("x"), i32(0), i32(0), u32(1),
               keyframe(weights)]
    command = obj("QVActivateClientAnimationCommand", MARKER, string("t"),
                  options(**option_items), string(""), i32(1), *channel)
    return read_one(immediate_action(command), "action", version)


class AnimationGateTest(unittest.TestCase):
    def test_oldest_options_describe_the_defaults(self):
        command = obj("QVActivateAnimationCommand", MARKER, string("t"), options(),
                      string("anim"))
        action, checks, error = read_one(immediate_action(command), "action", 2)
        self.assertIsNone(error)
        self.assertEqual(checks, [])
        self.assertEqual(action["commands"][0]["describe"],
                         "Animate target=t, opts=(offset=0.000000,skip=0.000000,end=INF,"
                         "playMode=FORWARD,enableFinish=true,name=,speed=1), Name=anim")

    def test_optional_items_follow_the_version_gates(self):
        cases = [
            (2, {}, False, []),
            (2_294_016, {"name": "", "speed": 1.0}, False, []),
            (2_294_017, {"name": "", "speed": 1.0}, True, []),
            (2_294_017, {"name": "", "speed": 1.0}, False, ["keyframe weights missing"]),
            (2_294_010, {"name": "", "speed": 1.0}, False, ["options speed written"]),
            (2_000_000, {"name": ""}, False, ["options name written"]),
            (2_000_001, {}, False, ["options name missing"]),
        ]
        for version, option_items, weights, expected in cases:
            with self.subTest(version=version, expected=expected):
                _, checks, error = client_animation(version, weights, **option_items)
                self.assertIsNone(error)
                self.assertEqual(len(checks), len(expected), checks)
                for check, start in zip(checks, expected):
                    self.assertTrue(check.startswith(start), check)

    def test_watch_id_is_read_by_its_item_type(self):
        action, checks, _ = read_one(immediate_action(obj(
            "QVActivateAnimationCommand", MARKER, string("t"),
            options(i32(7), name="", speed=1.0), string("a"))), "action", 2_294_011)
        self.assertEqual(action["commands"][0]["options"]["watch_id"], 7)
        self.assertEqual(checks, [])


if __name__ == "__main__":
    unittest.main()
