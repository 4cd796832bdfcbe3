/*
 * Checks how objects travel through the persistent streams, both as exact bytes and as graphs
 * written and read back. An object item is DA 0C and a four-byte index: 0 stands for null,
 * FFFFFFFF brings a new object with its class name and body, and a valid other value refers back
 * to an object already complete. The tests feed hand-made bytes or a writer's buffer to the
 * reader, then compare values, failure texts or exception types. Several compare TestCounted::live
 * before and after, so that a leaked or twice deleted object shows as a changed count.
 */
#include "object/stream/persistent_input_stream_buffer.h"
#include "object/stream/persistent_output_stream_buffer.h"

#include "base/buffer.h"
#include "base/wstring.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_string.h"
#include "object/stream/persistent_exception.h"
#include "tests/object/stream/stream_test_objects.h"

#include "tests/support/stream_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

Bytes concat(std::initializer_list<Bytes> pieces) {
  Bytes all;
  for (const Bytes& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
  return all;
}

// The body of TestLeaf(7, "n"): the marker DA 0F, an int32 item with 7 in its last byte, then a
// string item with a count of 1 and one 16-bit unit, 00 6E. The count is in characters, not bytes.
const Bytes kLeafBody = {0xDA, 0x0F, 0xDA, 0x05, 0, 0, 0, 7, 0xDA, 0x0B, 0, 0, 0, 1, 0, 0x6E};
// The class name has a two-byte length, here 0, 8, and one byte a character, unlike a string item
// with its four-byte count and 16-bit units.
const Bytes kNewLeaf = concat({{0xDA, 0x0C, 0xFF, 0xFF, 0xFF, 0xFF, 0, 8}, Bytes{'T', 'e', 's', 't', 'L', 'e', 'a', 'f'}});

TEST(PersistentObjectStreamTest, ReadFailures) {
  struct Case {
    Bytes bytes;
    const char* text;
  };
  const Bytes tenBytes(10, 'A');
  // The first row claims a name of 65535 bytes with only ten left. Index 1 fails because no object
  // has been read yet, and FFFFFFFE because only FFFFFFFF announces a new one. The last row puts
  // an int32 header, DA 05, where the body marker DA 0F must stand, hence got=0x5, exp=0xf.
  const Case cases[] = {
      {concat({{0xDA, 0x0C, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, tenBytes}), "Persistent read failed, Incorrect data length"},
      {{0xDA, 0x0C, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0xDA, 0x0F}, "Persistent read failed, Bad object type name"},
      {{0xDA, 0x0C, 0, 0, 0, 1}, "Persistent read failed, Bad object index"},
      {{0xDA, 0x0C, 0xFF, 0xFF, 0xFF, 0xFE}, "Persistent read failed, Bad object index"},
      {{0xDA, 0x0C, 0xFF, 0xFF, 0xFF, 0xFF, 0, 3, 'F', 'o', 'o', 0xDA, 0x0F}, "Persistent read failed, Can't find class Foo"},
      {{0xDA, 0x0C, 0xFF, 0xFF, 0xFF, 0xFF, 0, 8, 'N', 'B', 'X', 'C', 'l', 'a', 's', 's'}, "Persistent read failed, Null pointer"},
      {{0xDA, 0x0C, 0xFF, 0xFF, 0xFF, 0xFF, 0, 9, 'T', 'e', 's', 't', 'P', 'l', 'a', 'i', 'n'}, "Persistent read failed, Bad type of created instance"},
      // A NUL inside a name names no class, not the class of its prefix.
      {{0xDA, 0x0C, 0xFF, 0xFF, 0xFF, 0xFF, 0, 9, 'T', 'e', 's', 't', 'L', 'e', 'a', 'f', 0}, "Persistent read failed, Can't find class TestLeaf"},
      {concat({kNewLeaf, {0xDA, 0x05}}), "Persistent read failed, Bad header type (got=0x5, exp=0xf)"},
  };
  // readObject hands its result to the caller, so the delete matters only when a row reads without
  // the expected failure.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(readFailure(cases[i].bytes, [](auto& in) { delete in.readObject(); }), cases[i].text)
        << "case " << i;
}

TEST(PersistentObjectStreamTest, NewObjectCarriesClassNameAndBody) {
  const TestLeaf leaf(7, "n");
  EXPECT_EQ(written([&](auto& out) { out.writeObject(&leaf); }), concat({kNewLeaf, kLeafBody}));
}

TEST(PersistentObjectStreamTest, ObjectsAreNumberedWhenComplete) {
  TestLeaf a(1, "");
  const Bytes bytes = written([&](auto& out) {
    out << static_cast<const NBXPersistent*>(nullptr) << &a << &a;
  });
  const Bytes leafA = {0xDA, 0x0F, 0xDA, 0x05, 0, 0, 0, 1, 0xDA, 0x0B, 0, 0, 0, 0};
  // The null takes no number, so a becomes object 1 and its second write shrinks to the six bytes
  // of a reference.
  EXPECT_EQ(bytes, concat({{0xDA, 0x0C, 0, 0, 0, 0}, kNewLeaf, leafA, {0xDA, 0x0C, 0, 0, 0, 1}}));

  // A nested object is complete first: the child is 1, the box 2.
  TestBox box;
  box.children.push_back(new TestLeaf(1, ""));
  const Bytes nested = written([&](auto& out) { out << &box << &box << box.children[0]; });
  // The last 12 bytes are two references of six bytes each: the second write of box, then its
  // child.
  const Bytes tail(nested.end() - 12, nested.end());
  EXPECT_EQ(tail, (Bytes{0xDA, 0x0C, 0, 0, 0, 2, 0xDA, 0x0C, 0, 0, 0, 1}));
}

TEST(PersistentObjectStreamTest, ObjectGraphsRoundTrip) {
  const int live = TestCounted::live;
  {
    TestBox box;
    box.children.push_back(new TestLeaf(5, "five"));
    box.children.push_back(nullptr);
    auto* inner = new TestBox;
    inner->children.push_back(new TestLeaf(6, "six"));
    box.children.push_back(inner);
    NBXPersistentOutputStreamBuffer out;
    // The 42 behind the graph shows that the reader consumes exactly the bytes of the box and
    // stops at the next item.
    out << &box << 42;

    NBXPersistentInputStreamBuffer in(out.getBuffer());
    std::unique_ptr<NBXPersistent> read(in.readObject());
    auto* copy = dynamic_cast<TestBox*>(read.get());
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->children.size(), 3u);
    EXPECT_EQ(static_cast<TestLeaf*>(copy->children[0])->value, 5);
    EXPECT_TRUE(static_cast<TestLeaf*>(copy->children[0])->name == "five");
    EXPECT_EQ(copy->children[1], nullptr);
    auto* innerCopy = dynamic_cast<TestBox*>(copy->children[2]);
    ASSERT_TRUE(innerCopy);
    EXPECT_EQ(static_cast<TestLeaf*>(innerCopy->children[0])->value, 6);
    EXPECT_EQ(in.readInt32(), 42);
  }
  // The inner scope has ended, so the writer's boxes and leaves and the copies read back must both
  // be gone.
  EXPECT_EQ(TestCounted::live, live);
}

TEST(PersistentObjectStreamTest, BackReferenceGivesEachOwnerItsOwnObject) {
  const int live = TestCounted::live;
  {
    TestLeaf leaf(3, "x");
    TestBox box;
    box.children.push_back(new TestLeaf(4, "y"));
    NBXPersistentOutputStreamBuffer out;
    // The numbers run leaf 1, the box's child 2, box 3, so the second item refers to 1 and the
    // last to 2.
    out << &leaf << &leaf << &box << box.children[0];
    NBXPersistentInputStreamBuffer in(out.getBuffer());
    std::unique_ptr<NBXPersistent> first(in.readObject());
    std::unique_ptr<NBXPersistent> second(in.readObject());
    std::unique_ptr<NBXPersistent> readBox(in.readObject());
    std::unique_ptr<NBXPersistent> child(in.readObject());
    // Both pointers own their object. If the reference returned the first object again, it would
    // be deleted twice.
    ASSERT_NE(first.get(), second.get());
    EXPECT_EQ(static_cast<TestLeaf*>(second.get())->value, 3);
    EXPECT_NE(child.get(), static_cast<TestBox*>(readBox.get())->children[0]);
    EXPECT_EQ(static_cast<TestLeaf*>(child.get())->value, 4);
  }
  EXPECT_EQ(TestCounted::live, live);  // and nothing deleted twice
}

TEST(PersistentObjectStreamTest, FailedObjectReadDestroysWhatItCreated) {
  const int live = TestCounted::live;
  // A box of two objects: a leaf (number 1 once complete), then an unknown
  // class; after the failure, a reference to the leaf.
  const Bytes bytes = concat({{0xDA, 0x0C, 0xFF, 0xFF, 0xFF, 0xFF, 0, 7},
                              Bytes{'T', 'e', 's', 't', 'B', 'o', 'x'},
                              {0xDA, 0x0F, 0xDA, 0x06, 0, 0, 0, 2},
                              kNewLeaf, kLeafBody,
                              {0xDA, 0x0C, 0xFF, 0xFF, 0xFF, 0xFF, 0, 3, 'F', 'o', 'o'},
                              {0xDA, 0x0C, 0, 0, 0, 1}});
  // The failed read stops right after the name Foo, which leaves the reference to object 1 as the
  // next item.
  NBXPersistentInputStreamBuffer in(bufferOf(bytes));
  EXPECT_THROW(in.readObject(), NBXPersistentReadException2);
  EXPECT_EQ(TestCounted::live, live);
  try {
    // The leaf did complete as number 1, but it died with its box. The number must go too, or this
    // reference would reach a deleted object.
    in.readObject();
    FAIL() << "a reference reached an object of the failed read";
  } catch (const NBXPersistentReadException& e) {
    EXPECT_STREQ(e.what(), "Persistent read failed, Bad object index");
  }
}

TEST(PersistentObjectStreamTest, TypedReadersRefuseOtherClasses) {
  const int live = TestCounted::live;
  TestBox box;
  box.children.push_back(new TestLeaf(1, "a"));
  NBXPersistentOutputStreamBuffer out;
  out << &box << box.children[0] << &box << static_cast<const NBXPersistent*>(nullptr);
  NBXPersistentInputStreamBuffer in(out.getBuffer());
  try {
    // The box is read whole before its class is refused, so the leaf has already become number 1
    // and the box number 2.
    in.readObjectAs<TestLeaf>();
    FAIL() << "a box read as a leaf";
  } catch (const NBXPersistentReadException2&) {
    FAIL() << "not the plain read failure";
  } catch (const NBXPersistentReadException& e) {
    EXPECT_STREQ(e.what(), "Persistent read failed");
  }
  EXPECT_EQ(TestCounted::live, live + 2);  // only the writer's box and leaf
  // Neither the refused box nor the leaf it owned can be reached.
  for (int i = 0; i < 2; ++i) {
    try {
      in.readObject();
      FAIL() << "reference " << i << " reached a refused object";
    } catch (const NBXPersistentReadException& e) {
      EXPECT_STREQ(e.what(), "Persistent read failed, Bad object index");
    }
  }
  // Null passes for the requested class. Reaching it also shows that each refused reference was
  // consumed, leaving the stream at the next item.
  EXPECT_EQ(in.readObjectAs<TestLeaf>(), nullptr);
}

TEST(PersistentObjectStreamTest, NonPersistentClassIsNeverConstructed) {
  const int constructed = TestPlain::constructed;
  const Bytes bytes = {0xDA, 0x0C, 0xFF, 0xFF, 0xFF, 0xFF, 0, 9, 'T', 'e', 's', 't', 'P', 'l', 'a', 'i', 'n'};
  EXPECT_EQ(readFailure(bytes, [](auto& in) { in.readObject(); }),
            "Persistent read failed, Bad type of created instance");
  // An unchanged count means the class was refused before its factory ran, not created and then
  // thrown away.
  EXPECT_EQ(TestPlain::constructed, constructed);
}

// depth boxes, each the one child of the one before; the innermost is empty.
Bytes nestedBoxes(int depth) {
  // Stops three bytes into the uint32 child count; the loop adds the last byte.
  const Bytes open = concat({{0xDA, 0x0C, 0xFF, 0xFF, 0xFF, 0xFF, 0, 7},
                             Bytes{'T', 'e', 's', 't', 'B', 'o', 'x'},
                             {0xDA, 0x0F, 0xDA, 0x06, 0, 0, 0}});
  Bytes bytes;
  for (int level = 0; level < depth; ++level) {
    bytes.insert(bytes.end(), open.begin(), open.end());
    // Each level but the innermost announces one child. A depth of 2 gives open, 1, open, 0.
    bytes.push_back(level + 1 < depth ? 1 : 0);
  }
  return bytes;
}

TEST(PersistentObjectStreamTest, NestingHasADepthBudget) {
  const int live = TestCounted::live;
  const int budget = NBXPersistentInputStream::kMaxObjectDepth;
  // Exactly kMaxObjectDepth levels must still be read; the limit itself is allowed.
  NBXPersistentInputStreamBuffer in(bufferOf(nestedBoxes(budget)));
  std::unique_ptr<NBXPersistent> deepest(in.readObject());
  EXPECT_TRUE(dynamic_cast<TestBox*>(deepest.get()));
  // Frees the whole chain through the outermost box, as the last check expects the starting count.
  deepest.reset();
  // One level more, and far more than a thread's stack would hold unchecked.
  for (int depth : {budget + 1, 100000}) {
    EXPECT_EQ(readFailure(nestedBoxes(depth), [](auto& in) { delete in.readObject(); }),
              "Persistent read failed, Objects nested too deeply")
        << depth;
  }
  EXPECT_EQ(TestCounted::live, live);
}

TEST(PersistentObjectStreamTest, BackReferenceCopiesWeighNoMoreThanThePayload) {
  // The name takes 2000 bytes in the stream, which dwarfs the headers: one copy of the leaf fits
  // within the payload's size, two do not.
  const TestLeaf big(1, std::string(1000, 'x').c_str());
  // A box that refers back to the big leaf holds a copy of it: a copy of
  // the box weighs the leaf too.
  TestBox box;
  // The box now points at a local object it must not delete, so children is cleared before the box
  // is destroyed.
  box.children.push_back(const_cast<TestLeaf*>(&big));
  const int live = TestCounted::live;
  struct Case {
    std::vector<const NBXPersistent*> written;
    const char* failure;
  };
  // In the last row the first box copies big once, through its reference. The second is a
  // reference to the box, and copying that copies the leaf inside it again.
  const Case cases[] = {
      {{&big, &big}, nullptr},
      {{&big, &big, &big}, "Persistent read failed, Back-references copy more than the payload holds"},
      {{&big, &box}, nullptr},
      {{&big, &box, &box}, "Persistent read failed, Back-references copy more than the payload holds"},
  };
  for (const Case& c : cases) {
    const Bytes bytes = written([&](auto& out) {
      for (const NBXPersistent* object : c.written) out.writeObject(object);
    });
    EXPECT_EQ(readFailure(bytes, [&](auto& in) {
                std::vector<std::unique_ptr<NBXPersistent>> objects;
                // Objects read before a failure are owned by the vector and freed as the exception
                // leaves.
                for (size_t i = 0; i < c.written.size(); ++i) objects.emplace_back(in.readObject());
              }),
              c.failure ? c.failure : "")
        << c.written.size();
  }
  EXPECT_EQ(TestCounted::live, live);
  box.children.clear();
}

TEST(PersistentObjectStreamTest, CycleFailsTheWrite) {
  TestBox box;
  // An object gets its number only when complete, so inside its own body the box has none that a
  // reference could use.
  box.children.push_back(&box);
  NBXPersistentOutputStreamBuffer out;
  EXPECT_THROW(out.writeObject(&box), NBXPersistentWriteException);
  // Without this the box's destructor would delete the box itself.
  box.children.clear();
}

// A persistent class whose descriptor has the given name.
template <int kNameLength>
class NamedByLength : public NBXPersistent {
public:
  const NBXClass* getClass() const override {
    // Being static in a template member, there is one descriptor for each name length, made on the
    // first call.
    static NBXClass* const type = NBXClassEx::createNamed(
        std::string(kNameLength, 'N').c_str(), NBXModifiers::kClass);
    return type;
  }
};

TEST(PersistentObjectStreamTest, ClassNamesTheHeaderCannotHoldFailTheWrite) {
  const NamedByLength<0> nameless;
  // One more than the two-byte length can express; 65536 would be stored as 0.
  const NamedByLength<65536> tooLong;
  for (const NBXPersistent* object : {static_cast<const NBXPersistent*>(&nameless),
                                      static_cast<const NBXPersistent*>(&tooLong)}) {
    NBXPersistentOutputStreamBuffer out;
    try {
      out.writeObject(object);
      // Unlike FAIL, this does not return, so the other name is still tried.
      ADD_FAILURE() << "written";
    } catch (const NBXPersistentWriteException& e) {
      EXPECT_STREQ(e.what(), "Persistent write failed");
    }
  }
  const NamedByLength<65535> longest;
  NBXPersistentOutputStreamBuffer out;
  out.writeObject(&longest);
  // DA 0C and the index make 6 bytes, the name length 2, the name 65535, and the body is just the
  // 2-byte marker, as the class writes no fields.
  EXPECT_EQ(out.getBuffer().getSize(), 6u + 2 + 65535 + 2);
}

TEST(PersistentObjectStreamTest, AttributesTravelAsObjects) {
  const NBXAttributeInt32 number(5);
  const TestLeaf leaf(1, "");
  NBXPersistentOutputStreamBuffer out;
  out << &number << static_cast<const NBXPersistent*>(nullptr) << &leaf;
  NBXPersistentInputStreamBuffer in(out.getBuffer());
  NBXAttribute* attribute = nullptr;
  in >> attribute;
  // Takes ownership before the next read overwrites attribute with null.
  std::unique_ptr<NBXAttribute> owned(attribute);
  ASSERT_TRUE(dynamic_cast<NBXAttributeInt32*>(attribute));
  EXPECT_EQ(attribute->getInt(), 5);
  in >> attribute;
  EXPECT_EQ(attribute, nullptr);
  try {
    in >> attribute;
    FAIL() << "a leaf read as an attribute";
  } catch (const NBXPersistentReadException2&) {
    FAIL() << "not the plain read failure";
  } catch (const NBXPersistentReadException& e) {
    EXPECT_STREQ(e.what(), "Persistent read failed");
  }
}

TEST(PersistentObjectStreamTest, AttributeClassesAreCreatedByName) {
  struct Case {
    const char* name;
    const char* failure;
  };
  const Case cases[] = {
      {"NBXAttributeString", nullptr},
      {"NBXAttributeEnum", "Persistent read failed, Null pointer"},
      {"NBXAttribute", "Persistent read failed, Null pointer"},
      {"NBXPersistent", "Persistent read failed, Null pointer"},
  };
  for (const Case& c : cases) {
    // Creating by name needs no payload, so the buffer is empty. The braces matter: with
    // parentheses this line would declare a function.
    NBXPersistentInputStreamBuffer in{NBXBuffer()};
    try {
      std::unique_ptr<NBXPersistent> created(in.createInstance(c.name));
      // Reached only when an instance was created, so a row that expects a failure text fails
      // here.
      EXPECT_EQ(c.failure, nullptr) << c.name;
      EXPECT_TRUE(dynamic_cast<NBXAttributeString*>(created.get()));
    } catch (const NBXPersistentReadException& e) {
      // A row without a failure compares with "", so an unexpected exception shows its text.
      EXPECT_STREQ(e.what(), c.failure ? c.failure : "") << c.name;
    }
  }
}

}  // namespace
