/*
 * Checks the attribute classes through their runtime class objects instead of their C++ types:
 * found by name, created, parsed, streamed and called by method. The table of creatable classes
 * drives the first three tests, which make instances with create(), fill them from the row's
 * sample text and compare state, key and stream body. throughStream() adds the full path of
 * writeObject and readObject, in which the reader has to make the object itself. The remaining
 * tests pin what differs for the abstract base and the enumeration, and how reflected methods
 * check their target and arguments.
 */
#include "object/attribute/attribute_bool.h"
#include "object/attribute/attribute_bool_matrix16.h"
#include "object/attribute/attribute_enum.h"
#include "object/attribute/attribute_exception.h"
#include "object/attribute/attribute_float.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_string.h"
#include "object/attribute/attribute_vec3f.h"
#include "object/reflection/class.h"
#include "object/reflection/constructor.h"
#include "object/reflection/method.h"

#include "tests/object/attribute/attribute_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// One row per creatable class. Key and body belong to the attribute after fromString(sample), not
// to its default state, so a changed sample needs new bytes in both.
struct ClassCase {
  const char* name;
  bool primitive;
  const char* sample;  // a text that defines a value
  const char* key;     // the key of the sample's value, as hex
  const char* body;    // its stream body, as hex
};

// Binary numbers have their low byte first in keys and their high byte first in bodies: the Int32
// -7 is F9 FF FF FF in the key and FF FF FF F9 in the body. Vectors and colours write a mask of
// defined channels where scalars write one flag: "[0.5, , 1, 1]" defines channels 0, 2 and 3, so
// the mask is 1 + 4 + 8 = 0D, and the skipped channel is still written, as zero. Dates and times
// are stored as text after a character count.
const ClassCase kCreatableClasses[] = {
    {"NBXAttributeBool", true, "True",
     "54",
     "DA 0F DA 02 01 DA 02 01"},
    {"NBXAttributeBoolMatrix16", false, "2_1 1_2",
     "42 6F 6F 6C 4D 61 74 72 69 78 31 36",
     // The size 16, then the 16 value words: 2_1 is bit 1 of word 1, 1_2 bit 0 of word 2.
     "DA 0F DA 05 00 00 00 10 DA 05 00 00 00 02 DA 05 00 00 00 01"
     " DA 05 00 00 00 00 DA 05 00 00 00 00 DA 05 00 00 00 00 DA 05 00 00 00 00 DA 05 00 00 00 00"
     " DA 05 00 00 00 00 DA 05 00 00 00 00 DA 05 00 00 00 00 DA 05 00 00 00 00 DA 05 00 00 00 00"
     " DA 05 00 00 00 00 DA 05 00 00 00 00 DA 05 00 00 00 00 DA 05 00 00 00 00"},
    {"NBXAttributeBuffer", false, "abc",
     "42 75 66 66 65 72",
     "DA 0F DA 02 01 DA 0D 00 00 00 03 61 62 63"},
    {"NBXAttributeColor", false, "[0.5, , 1, 1]",
     "43 9C 00 00 00 3F 9C 00 00 00 00 9C 00 00 80 3F 9C 00 00 80 3F",
     "DA 0F DA 06 00 00 00 0D DA 09 3F 00 00 00 DA 09 00 00 00 00 DA 09 3F 80 00 00 DA 09 3F 80 00 00"},
    {"NBXAttributeDate", false, "24.12.2020",
     "44 61 74 65 9C 32 34 2E 31 32 2E 32 30 32 30",
     "DA 0F DA 02 01 DA 0B 00 00 00 0A 00 32 00 34 00 2E 00 31 00 32 00 2E 00 32 00 30 00 32 00 30"},
    {"NBXAttributeDouble", true, "2.5",
     "44 6F 75 62 6C 65 9C 32 2E 35 30 30 30 30 30",
     "DA 0F DA 02 01 DA 0A 40 04 00 00 00 00 00 00"},
    {"NBXAttributeFloat", true, "1.5",
     "46 9C 00 00 C0 3F",
     "DA 0F DA 02 01 DA 09 3F C0 00 00"},
    {"NBXAttributeInt32", true, "-7",
     "49 33 32 9C F9 FF FF FF",
     "DA 0F DA 02 01 DA 05 FF FF FF F9"},
    {"NBXAttributeInt64", true, "9000000000",
     "41 49 36 34 3A 39 30 30 30 30 30 30 30 30 30",
     "DA 0F DA 02 01 DA 07 00 00 00 02 18 71 1A 00"},
    {"NBXAttributeString", true, "text",
     "74 65 78 74",
     "DA 0F DA 02 01 DA 0B 00 00 00 04 00 74 00 65 00 78 00 74"},
    {"NBXAttributeTime", false, "12:30:45",
     "54 69 6D 65 9C 31 32 3A 33 30 3A 34 35",
     "DA 0F DA 02 01 DA 0B 00 00 00 08 00 31 00 32 00 3A 00 33 00 30 00 3A 00 34 00 35"},
    {"NBXAttributeTimestamp", false, "24.12.2020 12:30:45.5",
     "54 69 6D 65 73 74 61 6D 70 9C 32 34 2E 31 32 2E 32 30 32 30 20 31 32 3A 33 30 3A 34 35 2E 35",
     "DA 0F DA 02 01 DA 0B 00 00 00 15 00 32 00 34 00 2E 00 31 00 32 00 2E 00 32 00 30 00 32 00 30 00 20 00 31 00 32 00 3A 00 33 00 30 00 3A 00 34 00 35 00 2E 00 35"},
    {"NBXAttributeVec2f", false, "[1, 2]",
     "32 66 9C 00 00 80 3F 9C 00 00 00 40",
     "DA 0F DA 06 00 00 00 03 DA 09 3F 80 00 00 DA 09 40 00 00 00"},
    {"NBXAttributeVec2s", false, "[3, -4]",
     "32 73 9C 03 00 00 00 9C FC FF FF FF",
     "DA 0F DA 06 00 00 00 03 DA 05 00 00 00 03 DA 05 FF FF FF FC"},
    {"NBXAttributeVec3f", false, "[1, , 3]",
     "33 66 9C 00 00 80 3F 9C 00 00 00 00 9C 00 00 40 40",
     "DA 0F DA 06 00 00 00 05 DA 09 3F 80 00 00 DA 09 00 00 00 00 DA 09 40 40 00 00"},
    {"NBXAttributeVec4f", false, "[1, 2, 3, 4]",
     "34 66 9C 00 00 80 3F 9C 00 00 00 40 9C 00 00 40 40 9C 00 00 80 40",
     "DA 0F DA 06 00 00 00 0F DA 09 3F 80 00 00 DA 09 40 00 00 00 DA 09 40 40 00 00 DA 09 40 80 00 00"},
    {"NBXAttributeVecNf", false, "[1, 2, 3]",
     "4E 66 9C 03 00 00 00 9C 00 00 80 3F 9C 00 00 00 40 9C 00 00 40 40",
     "DA 0F DA 06 00 00 00 07 DA 06 00 00 00 03 DA 09 3F 80 00 00 DA 09 40 00 00 00 DA 09 40 40 00 00"},
    {"NBXAttributeWString", false, "wide",
     "77 00 69 00 64 00 65 00",
     "DA 0F DA 02 01 DA 0E 00 00 00 04 00 77 00 69 00 64 00 65"},
};

// Gives null both for an unknown name and for a class that yields no instance, since dynamic_cast
// passes null through. Callers therefore assert on the result before using it.
std::unique_ptr<NBXAttribute> create(const char* name) {
  NBXClass* type = NBXClass::forName(name);
  return std::unique_ptr<NBXAttribute>(type ? dynamic_cast<NBXAttribute*>(type->newInstance()) : nullptr);
}

// Writes the attribute as an object and reads it back, created by name.
std::unique_ptr<NBXAttribute> throughStream(const NBXAttribute& attribute) {
  NBXPersistentOutputStreamBuffer out;
  out.writeObject(&attribute);
  NBXPersistentInputStreamBuffer in(out.getBuffer());
  std::unique_ptr<NBXPersistent> read(in.readObject());
  // The type is tested while the smart pointer still owns the object, so something that is not an
  // attribute is freed on return. Ownership moves on only once the cast is known to hold.
  if (!dynamic_cast<NBXAttribute*>(read.get())) return nullptr;
  return std::unique_ptr<NBXAttribute>(static_cast<NBXAttribute*>(read.release()));
}

TEST(AttributeClassTest, EveryConcreteClassIsCreatedByNameInItsDefaultState) {
  for (const ClassCase& c : kCreatableClasses) {
    NBXClass* type = NBXClass::forName(c.name);
    // An assertion, not an expectation: the lines below dereference the class and would crash on
    // null.
    ASSERT_NE(type, nullptr) << c.name;
    // Wrapped in std::string so that the characters are compared; two C strings would be compared
    // by address.
    EXPECT_EQ(std::string(type->getName().c_str()), c.name);
    EXPECT_EQ(type->isPrimitive(), c.primitive) << c.name;
    EXPECT_EQ(type->getModifiers(), 1u) << c.name;
    EXPECT_TRUE(type->inheritsFrom(NBXAttribute::staticClass())) << c.name;
    ASSERT_EQ(type->getConstructorCount(), 1) << c.name;
    EXPECT_EQ(type->getConstructor(0)->getModifiers(), 8u) << c.name;
    // The constructor takes no arguments, so passing one must fail on the count. The delete frees
    // the object if the call should succeed after all.
    EXPECT_EQ(failureOf([&] {
                NBXObject* argument = nullptr;
                delete type->getConstructor(0)->newInstance(1, &argument);
              }),
              "Invalid argument count");

    const std::unique_ptr<NBXAttribute> created = create(c.name);
    ASSERT_NE(created, nullptr) << c.name;
    // Compares addresses: the instance must report the very class object that the lookup by name
    // returned.
    EXPECT_EQ(created->getClass(), type) << c.name;
    EXPECT_EQ(textOf(*created), "<undefined>") << c.name;
  }
}

TEST(AttributeClassTest, EveryConcreteClassRoundTripsThroughAStream) {
  for (const ClassCase& c : kCreatableClasses) {
    const std::unique_ptr<NBXAttribute> defined = create(c.name);
    ASSERT_NE(defined, nullptr) << c.name;
    defined->fromString(c.sample);
    const std::unique_ptr<NBXAttribute> undefined = create(c.name);
    // Both states go through the stream, because an undefined attribute still has a stored value
    // that must survive. Raw pointers are listed since a unique_ptr cannot be copied into an
    // initializer list.
    for (const NBXAttribute* original : {defined.get(), undefined.get()}) {
      const std::unique_ptr<NBXAttribute> read = throughStream(*original);
      ASSERT_NE(read, nullptr) << c.name;
      EXPECT_EQ(read->getClass(), original->getClass()) << c.name;
      // valueToString() shows the stored value even when the attribute is undefined, where
      // toString() would only give the undefined marker.
      EXPECT_EQ(std::string(read->valueToString().c_str()),
                std::string(original->valueToString().c_str()))
          << c.name;
      // The matrix alone is read back fully defined: its body has no defined state.
      if (read->getClass() != NBXAttributeBoolMatrix16::staticClass()) {
        EXPECT_TRUE(read->equals(*original)) << c.name;
      }
      // Writing the copy again also covers the matrix, which is left out of the equality check
      // above.
      EXPECT_EQ(hex(bodyOf(*read)), hex(bodyOf(*original))) << c.name;
    }
  }
}

// Fixed bytes catch what a round trip cannot: if writer and reader changed in the same way, the
// round trip would still pass while data stored earlier became unreadable.
TEST(AttributeClassTest, EveryConcreteClassGivesItsKeyAndBodyBytes) {
  for (const ClassCase& c : kCreatableClasses) {
    const std::unique_ptr<NBXAttribute> attribute = create(c.name);
    ASSERT_NE(attribute, nullptr) << c.name;
    attribute->fromString(c.sample);
    EXPECT_EQ(keyHex(attribute->getKey()), c.key) << c.name;
    EXPECT_EQ(hex(bodyOf(*attribute)), c.body) << c.name;
  }
}

// Writing an enumeration as an object works, but reading it back needs an instance made from the
// class alone, and this class yields none. The reader then reports the null pointer as a read
// failure.
TEST(AttributeClassTest, AnEnumerationInAStreamIsNotCreatedByName) {
  NBXEnumDescriptor modes("Modes");
  modes.addValue("ON", 1);
  NBXPersistentOutputStreamBuffer out;
  const NBXAttributeEnum on(&modes, 1);
  out.writeObject(&on);
  NBXPersistentInputStreamBuffer in(out.getBuffer());
  EXPECT_EQ(failureOf([&] { delete in.readObject(); }), "Persistent read failed, Null pointer");
}

// Both classes are registered and can be found by name; asking them for an instance gives null
// instead of an exception.
TEST(AttributeClassTest, AbstractAndEnumerationClassesAreNotCreatable) {
  for (const char* name : {"NBXAttribute", "NBXAttributeEnum"}) {
    NBXClass* type = NBXClass::forName(name);
    ASSERT_NE(type, nullptr) << name;
    EXPECT_EQ(type->newInstance(), nullptr) << name;
    EXPECT_FALSE(type->isPrimitive());
  }
  EXPECT_EQ(NBXClass::forName("NBXAttribute")->getSuperclassCount(), 0);
  EXPECT_EQ(NBXClass::forName("NBXAttributeEnum")->getSuperclass(0), NBXAttribute::staticClass());

}

// Pins the order of the methods as well as their signatures, since InvokedMethods fetches them by
// index 0, 1 and 2.
TEST(AttributeClassTest, MethodsEveryAttributeAnswersByName) {
  NBXClass* attribute = NBXAttribute::staticClass();
  ASSERT_EQ(attribute->getMethodCount(), 3);
  EXPECT_EQ(std::string(attribute->getMethod(0)->toString().c_str()),
            "toString() returning NBXAttributeString");
  EXPECT_EQ(std::string(attribute->getMethod(1)->toString().c_str()), "fromString(NBXAttributeString)");
  EXPECT_EQ(std::string(attribute->getMethod(2)->toString().c_str()), "fromAttribute(NBXAttribute)");
  NBXClass* stringType = NBXAttributeString::staticClass();
  // The lookup goes by exact parameter types: fromString is found for a string argument but not
  // for an Int32. Invoking is more lenient, as InvokedMethods passes an Int32 to the same method
  // and gets "7".
  EXPECT_NE(NBXAttributeInt32::staticClass()->findMethod("fromString", 1, &stringType), nullptr);
  NBXClass* int32Type = NBXAttributeInt32::staticClass();
  EXPECT_EQ(NBXAttributeInt32::staticClass()->findMethod("fromString", 1, &int32Type), nullptr);
}

TEST(AttributeClassTest, InvokedMethods) {
  NBXMethod* toString = NBXAttribute::staticClass()->getMethod(0);
  NBXMethod* fromString = NBXAttribute::staticClass()->getMethod(1);
  NBXMethod* fromAttribute = NBXAttribute::staticClass()->getMethod(2);

  NBXAttributeFloat undefinedFloat;
  // The caller owns the object that invoke() returns. The text pointer below only borrows from it.
  std::unique_ptr<NBXObject> text(toString->invoke(&undefinedFloat, 0, nullptr));
  auto* string = dynamic_cast<NBXAttributeString*>(text.get());
  ASSERT_NE(string, nullptr);
  EXPECT_EQ(std::string(string->getValue().c_str()), "<undefined>");

  struct Case {
    NBXMethod* method;
    NBXObject* argument;
    const char* expected;  // the target's text afterwards, or the failure
  };
  NBXAttributeString fortyTwo("42");
  NBXAttributeInt32 seven(7);
  NBXAttributeVec3f vector("[1, 2, 3]");
  // fromString turns its argument into a string first, so an undefined float fails with the string
  // class in the message. The class object serves as an NBXObject that is not an attribute.
  // fromAttribute with the vector gives 0 because its text "[1, 2, 3]" does not begin with a
  // number. A null argument is reported differently by the two methods.
  const Case cases[] = {
      {fromString, &fortyTwo, "42"},
      {fromString, &seven, "7"},
      {fromString, &undefinedFloat, "Undefined value of type class NBXAttributeString"},
      {fromString, nullptr, "Null pointer to args[0]"},
      {fromString, NBXAttribute::staticClass(), "Invalid argument type"},
      {fromAttribute, &seven, "7"},
      {fromAttribute, &vector, "0"},
      {fromAttribute, nullptr, "Invalid argument type"},
  };
  for (const Case& c : cases) {
    // A fresh target for each row, so that a value left by one call cannot hide a failure of the
    // next.
    NBXAttributeInt32 target;
    NBXObject* arguments[] = {c.argument};
    const std::string failure = failureOf([&] { c.method->invoke(&target, 1, arguments); });
    EXPECT_EQ(failure.empty() ? textOf(target) : failure, c.expected) << c.expected;
  }
  NBXObject* arguments[] = {&seven};
  // The array does hold an argument; the count passed is what decides.
  EXPECT_EQ(failureOf([&] { fromString->invoke(&seven, 0, arguments); }), "Invalid argument count");
  // Here the target, not the argument, has the wrong type, and the message is the same.
  EXPECT_EQ(failureOf([&] { fromString->invoke(NBXAttribute::staticClass(), 1, arguments); }),
            "Invalid argument type");
}

}  // namespace
