import unittest

from fixtures import h
from sim.items import DecodeError, ItemReader, ItemWriter


class ReaderTest(unittest.TestCase):
    def test_fixed_items_read_big_endian_values(self):
        cases = [
            ("DA05 00000001", "int32", 1),
            ("DA05 FFFFFFFE", "int32", -2),
            ("DA06 FFFFFFFF", "uint32", 0xFFFFFFFF),
            ("DA07 7FFFFFFFFFFFFFFF", "int64", 0x7FFFFFFFFFFFFFFF),
            ("DA09 3F800000", "float32", 1.0),
            ("DA0A 3FF0000000000000", "double", 1.0),
            ("DA01 FE", "int8", -2),
        ]
        for data, method, expected in cases:
            with self.subTest(data=data):
                reader = ItemReader(h(data))
                self.assertEqual(getattr(reader, method)(), expected)
                self.assertTrue(reader.at_end())

    def test_both_string_codes_read_the_same_text(self):
        for code in ("0B", "0E"):
            reader = ItemReader(h("DA%s 00000003 0061 0062 0063" % code))
            self.assertEqual(reader.string(canonical=None), "abc")
        self.assertEqual(ItemReader(h("DA0B 00000000")).string(), "")

    def test_the_other_string_code_is_read_and_reported(self):
        reader = ItemReader(h("DA0E 00000001 0061"))
        self.assertEqual(reader.string(field="project"), "a")
        self.assertEqual(len(reader.checks), 1)
        self.assertIn("project", reader.checks[0])

    def test_negative_string_count_reads_empty_and_is_reported(self):
        reader = ItemReader(h("DA0B FFFFFFFF DA0500000001"))
        self.assertEqual(reader.string(), "")
        self.assertEqual(reader.position, 6)
        self.assertEqual(reader.int32(), 1)
        self.assertIn("negative count", reader.checks[0])

    def test_booleans_other_than_0_and_1_are_read_as_true_and_reported(self):
        reader = ItemReader(h("DA02 01 DA02 02"))
        self.assertTrue(reader.boolean())
        self.assertEqual(reader.checks, [])
        self.assertTrue(reader.boolean())
        self.assertEqual(len(reader.checks), 1)

    def test_failures_carry_the_reader_details(self):
        cases = [
            ("DA05 00000001", "string", "Bad header type (got=0x5, exp=string)"),
            ("DA0B 00000001", "int32", "Bad header type (got=0xb, exp=0x5)"),
            ("0005 00000001", "int32", "Header expected"),
            ("DA05 0000", "int32", "Incorrect data length"),
            ("", "int32", "Incorrect data length"),
            ("DA0D FFFFFFFF", "binary", "Bad binary length"),
            ("DA0C FFFFFFFF 0000", "new object name", "Bad object type name"),
        ]
        for data, method, detail in cases:
            with self.subTest(data=data):
                reader = ItemReader(h(data))
                with self.assertRaises(DecodeError) as caught:
                    if method == "new object name":
                        reader.object_reference()
                        reader.class_name()
                    else:
                        getattr(reader, method)()
                self.assertEqual(str(caught.exception), detail)

    def test_counts_beyond_the_data_fail_before_any_slice(self):
        for data, method in (("DA0B 7FFFFFFF 0061", "string"), ("DA0D 7FFFFFFF 00", "binary")):
            with self.subTest(method=method):
                with self.assertRaisesRegex(DecodeError, "Incorrect data length"):
                    getattr(ItemReader(h(data)), method)()

    def test_peek_type_never_consumes(self):
        reader = ItemReader(h("DA05 00000007"))
        self.assertEqual(reader.peek_type(), 5)
        self.assertEqual(reader.int32(), 7)
        self.assertEqual(reader.peek_type(), 0)
        self.assertEqual(ItemReader(h("0005")).peek_type(), 0)


class WriterTest(unittest.TestCase):
    def test_writer_emits_the_documented_bytes(self):
        cases = [
            (lambda w: w.int32(1), "DA05 00000001"),
            (lambda w: w.boolean(True), "DA02 01"),
            (lambda w: w.float32(1.0), "DA09 3F800000"),
            (lambda w: w.double(1.0), "DA0A 3FF0000000000000"),
            (lambda w: w.string(""), "DA0B 00000000"),
            (lambda w: w.string("abc"), "DA0B 00000003 0061 0062 0063"),
            (lambda w: w.string("abc", 0x0E), "DA0E 00000003 0061 0062 0063"),
            (lambda w: w.null_object(), "DA0C 00000000"),
            (lambda w: w.new_object("X").marker(), "DA0C FFFFFFFF 0001 58 DA0F"),
            (lambda w: w.binary(b"\x01\x02"), "DA0D 00000002 0102"),
        ]
        for write, expected in cases:
            with self.subTest(expected=expected):
                writer = ItemWriter()
                write(writer)
                self.assertEqual(writer.getvalue(), h(expected))


if __name__ == "__main__":
    unittest.main()
