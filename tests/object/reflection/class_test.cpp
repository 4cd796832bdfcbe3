/*
 * Checks run-time class descriptors: lookup by name, inheritance, methods, constructors,
 * attributes and the release of call arguments. Three small classes each build a descriptor once,
 * inside staticClass(), and registration objects at namespace scope hand those functions to the
 * registry before the tests look the names up. Calls made through a descriptor land in the free
 * functions below, which cast plain NBXObject pointers and throw on a wrong count or type. The
 * tests share these descriptors and fetch methods by index, so the order of the addMethod calls is
 * part of what they expect.
 */
#include "object/reflection/class.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_string.h"
#include "object/reflection/class_ex.h"
#include "object/reflection/class_registration.h"
#include "object/reflection/constructor_ex.h"
#include "object/reflection/declared_attribute_ex.h"
#include "object/reflection/method_ex.h"
#include "object/reflection/reflection_exception.h"
#include "object/root/persistent.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

// Small reflected classes of this test: a value that calls pass around (as
// attribute values do), a counter with methods, and a subclass of it that
// has a method but no constructor of its own.

class TestNumber : public NBXObject {
public:
  explicit TestNumber(int value = 0) : value(value) {}
  const NBXClass* getClass() const override { return staticClass(); }
  static NBXClass* staticClass();

  int value;
};

class TestCounter : public NBXObject {
public:
  const NBXClass* getClass() const override { return staticClass(); }
  static NBXClass* staticClass();

  int total = 0;
  int limit = 10;
};

// Reports its own descriptor through getClass, but newInstance on that descriptor yields a plain
// TestCounter, because the inherited factory creates one.
class TestSubCounter : public TestCounter {
public:
  const NBXClass* getClass() const override { return staticClass(); }
  static NBXClass* staticClass();
};

namespace {

template <class T>
T& argumentAs(NBXObject* argument) {
  // A null argument casts to null and so ends in the same exception as an object of a foreign
  // class. An object of a subclass passes.
  T* typed = dynamic_cast<T*>(argument);
  if (!typed) throw NBXInvalidArgumentTypeException();
  return *typed;
}

// The count is checked before arguments[0] is read, and both casts come before the addition, so a
// refused call leaves the total as it was. The result is a new object that the caller must delete.
NBXObject* invokeAddNumber(NBXObject* self, int count, NBXObject** arguments) {
  if (count != 1) throw NBXInvalidArgumentCountException();
  int amount = argumentAs<TestNumber>(arguments[0]).value;
  TestCounter& counter = argumentAs<TestCounter>(self);
  counter.total += amount;
  return new TestNumber(counter.total);
}

// Returns null to match the missing return type in its descriptor. The amount is read before the
// addition, so a counter added to itself doubles: a total of 4 becomes 8.
NBXObject* invokeAddCounter(NBXObject* self, int count, NBXObject** arguments) {
  if (count != 1) throw NBXInvalidArgumentCountException();
  int amount = argumentAs<TestCounter>(arguments[0]).total;
  argumentAs<TestCounter>(self).total += amount;
  return nullptr;
}

// Refuses a count other than zero, and does not touch the argument array, which may therefore be
// null.
NBXObject* createCounter(int count, NBXObject**) {
  if (count != 0) throw NBXInvalidArgumentCountException();
  return new TestCounter;
}

// Hands out a fresh TestNumber with the present total; changing that object later does not change
// the counter. It serves both "total" and "depth".
NBXPtr<NBXObject> getTotal(NBXObject* object) {
  return NBXPtr<NBXObject>(new TestNumber(argumentAs<TestCounter>(object).total));
}

// Copies the number out of the value, so the counter keeps no hold on the object passed in.
void setTotal(NBXObject* object, NBXPtr<NBXObject> value) {
  argumentAs<TestCounter>(object).total = argumentAs<TestNumber>(value.get()).value;
}

NBXPtr<NBXObject> getLimit(NBXObject* object) {
  return NBXPtr<NBXObject>(new TestNumber(argumentAs<TestCounter>(object).limit));
}

// Works like setTotal although "limit" is declared const. With a working setter in place, a
// refused set can only come from the modifier, not from a missing function.
void setLimit(NBXObject* object, NBXPtr<NBXObject> value) {
  argumentAs<TestCounter>(object).limit = argumentAs<TestNumber>(value.get()).value;
}

// A null returnType describes a method without a result, and a null invoker one whose invoke gives
// null. The argument types keep the order of the list, which both the lookup and the text of the
// method use.
NBXMethodEx* newMethod(const char* name, NBXClass* returnType,
                       std::initializer_list<NBXClass*> argumentTypes,
                       NBXMethodEx::Invoker invoker) {
  NBXMethodEx* method = new NBXMethodEx;
  method->setName(name);
  method->setReturnType(returnType);
  for (NBXClass* type : argumentTypes) method->addArgumentType(type);
  method->setInvoker(invoker);
  return method;
}

// The type is TestNumber for each attribute made here, matching what the getters return and the
// setters cast to. A null setter is allowed: setting the attribute then has no effect.
NBXDeclaredAttributeEx* newAttribute(const char* name, uint32_t modifiers,
                                     NBXDeclaredAttributeEx::Getter getter,
                                     NBXDeclaredAttributeEx::Setter setter) {
  NBXDeclaredAttributeEx* attribute = new NBXDeclaredAttributeEx;
  attribute->setName(name);
  attribute->setModifiers(modifiers);
  attribute->setType(TestNumber::staticClass());
  attribute->setGetter(getter);
  attribute->setSetter(setter);
  return attribute;
}

}  // namespace

NBXClass* TestNumber::staticClass() {
  // Built on the first call and kept from then on, so descriptors can be compared by address. No
  // constructor is added, which is why newInstance on this class gives null.
  static NBXClass* const descriptor = NBXClassEx::createNamed("TestNumber", NBXModifiers::kClass);
  return descriptor;
}

NBXClass* TestCounter::staticClass() {
  // The lambda runs once, on the first call, so the methods and attributes are not added a second
  // time when staticClass() is called again.
  static NBXClass* const descriptor = [] {
    NBXClassEx* type = NBXClassEx::createNamed("TestCounter", NBXModifiers::kClass);
    NBXConstructorEx* constructor = new NBXConstructorEx;
    constructor->setFactory(&createCounter);
    type->addConstructor(constructor);
    NBXClass* number = TestNumber::staticClass();
    // This overload gets index 0 and the next one index 1. A lookup of "add" that gives no
    // argument types takes the first, so swapping the two would change its result.
    type->addMethod(newMethod("add", number, {number}, &invokeAddNumber));
    // Uses the local pointer for the class's own type: calling TestCounter::staticClass() here
    // would enter the initialization of the same static variable again, which C++ leaves
    // undefined.
    type->addMethod(newMethod("add", nullptr, {type}, &invokeAddCounter));
    type->addMethod(newMethod("clear", nullptr, {}, nullptr));
    type->addMethod(newMethod("between", number, {number, type}, nullptr));
    type->addDeclaredAttribute(newAttribute("total", NBXModifiers::kInitial, &getTotal, &setTotal));
    type->addDeclaredAttribute(newAttribute("limit", NBXModifiers::kConst, &getLimit, &setLimit));
    return type;
  }();
  return descriptor;
}

NBXClass* TestSubCounter::staticClass() {
  static NBXClass* const descriptor = [] {
    NBXClassEx* type = NBXClassEx::createNamed("TestSubCounter", NBXModifiers::kInitial);
    // Asking for the superclass through its function builds that descriptor first if need be,
    // whichever of the two classes is asked for first.
    type->addSuperclass(TestCounter::staticClass());
    type->addMethod(newMethod("reset", nullptr, {}, nullptr));
    type->addDeclaredAttribute(newAttribute("depth", NBXModifiers::kInitial, &getTotal, nullptr));
    return type;
  }();
  return descriptor;
}

// Each object receives the function, not a finished descriptor. As staticClass() builds what it
// depends on at the first call, the order of these three lines does not matter.
static const NBXClassRegistration registerNumber(&TestNumber::staticClass);
static const NBXClassRegistration registerCounter(&TestCounter::staticClass);
static const NBXClassRegistration registerSubCounter(&TestSubCounter::staticClass);

namespace {

std::string textOf(const NBXException& e) { return e.what(); }

// Turns a failed lookup into the text "(null)", so that tables can state a missing class as an
// ordinary expected string.
std::string nameOf(const NBXClass* type) { return type ? type->getName().c_str() : "(null)"; }

TEST(ClassRegistryTest, FindsRegisteredNamesExactly) {
  struct Case {
    NBXString name;
    const char* found;
  };
  // Near misses find nothing: another case, a name one letter short, and a name with more bytes
  // after a zero. The last is 13 bytes long, the 11 of "TestCounter", a zero and an x, so the
  // lookup must use the string's length rather than stop at the zero.
  const Case cases[] = {
      {"NBXObject", "NBXObject"},
      {"NBXClass", "NBXClass"},
      {"NBXMethod", "NBXMethod"},
      {"NBXConstructor", "NBXConstructor"},
      {"TestSubCounter", "TestSubCounter"},
      {"nbxobject", "(null)"},
      {"TestCounte", "(null)"},
      {NBXString("TestCounter\0x", 13), "(null)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nameOf(NBXClass::forName(c.name)), c.found) << c.name;
  }
  EXPECT_EQ(NBXClass::forName("TestCounter"), TestCounter::staticClass());
}

TEST(ClassRegistryTest, EmptyNameFindsTheUnregisteredGlobalClass) {
  NBXClass* global = NBXClass::forName("");
  ASSERT_NE(global, nullptr);
  EXPECT_EQ(global, NBXClass::forName(NBXString()));
  EXPECT_EQ(nameOf(global), "NBXGlobalClassEx");
  EXPECT_EQ(global->getModifiers(), 8u);
  // The name that the global class reports does not lead back to it; only the empty name does.
  EXPECT_EQ(NBXClass::forName("NBXGlobalClassEx"), nullptr);
}

TEST(ClassRegistryTest, FirstRegistrationOfANameWins) {
  NBXClassEx* impostor = NBXClassEx::createNamed("TestCounter", NBXModifiers::kInitial);
  // The name was taken when the real class was registered, so this call must leave the entry
  // alone. Other tests rely on that, since they share the registry.
  NBXClass::registerClass(impostor);
  EXPECT_EQ(NBXClass::forName("TestCounter"), TestCounter::staticClass());
}

TEST(ClassRegistryTest, ListsTheClassesInheritingFromABase) {
  // Starts at -1 so that a count left unwritten shows up: the loop would not run and the set of
  // names would stay empty.
  int count = -1;
  // The caller owns the array and frees it with delete[]; the descriptors it points to are not
  // deleted with it.
  std::unique_ptr<NBXClass*[]> classes(NBXClass::getClasses(&count, TestCounter::staticClass()));
  std::set<std::string> names;
  for (int i = 0; i < count; ++i) names.insert(nameOf(classes[i]));
  // The base itself belongs to the result. Comparing sets leaves the order of the array open.
  EXPECT_EQ(names, (std::set<std::string>{"TestCounter", "TestSubCounter"}));

  // Every class inherits the root; the global class is not registered.
  classes.reset(NBXClass::getClasses(&count, NBXObject::staticClass()));
  int all = -1;
  std::unique_ptr<NBXClass*[]> unfiltered(NBXClass::getClasses(&all));
  // Filtering by the root class must drop nothing, so both calls give the same count.
  EXPECT_EQ(count, all);
  names.clear();
  for (int i = 0; i < all; ++i) names.insert(nameOf(unfiltered[i]));
  for (const char* name : {"NBXObject", "NBXPersistent", "NBXClass", "NBXMethod",
                           "NBXConstructor", "TestNumber"}) {
    EXPECT_EQ(names.count(name), 1u) << name;
  }
  EXPECT_EQ(names.count("NBXGlobalClassEx"), 0u);
}

TEST(ClassTest, BuiltInDescriptorsNameTheDescriptorClasses) {
  NBXClassEx type;
  NBXMethodEx method;
  NBXConstructorEx constructor;
  struct Case {
    const NBXObject* object;
    NBXClass* expected;
    const char* name;
  };
  // Objects of the Ex classes report the descriptor of the class without that suffix, and the same
  // descriptor is found under that name.
  const Case cases[] = {
      {&type, NBXClass::staticClass(), "NBXClass"},
      {&method, NBXMethod::staticClass(), "NBXMethod"},
      {&constructor, NBXConstructor::staticClass(), "NBXConstructor"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.object->getClass(), c.expected) << c.name;
    EXPECT_EQ(nameOf(c.expected), c.name);
    EXPECT_EQ(NBXClass::forName(c.name), c.expected) << c.name;
    EXPECT_EQ(c.expected->getModifiers(), 1u) << c.name;
  }
  // The descriptor's own modifiers differ from those of freshly made objects: 1 for the three
  // class descriptors above, 8 for anything just constructed.
  EXPECT_EQ(type.getModifiers(), 8u);
  EXPECT_EQ(method.getModifiers(), 8u);
  EXPECT_EQ(constructor.getModifiers(), 8u);
  EXPECT_EQ(NBXDeclaredAttributeEx().getModifiers(), 8u);
}

TEST(ClassTest, InheritsFromItselfItsSuperclassesAndTheRootOnly) {
  NBXClass* sub = TestSubCounter::staticClass();
  NBXClass* counter = TestCounter::staticClass();
  NBXClass* number = TestNumber::staticClass();
  struct Case {
    NBXClass* type;
    const NBXClass* other;
    bool inherits;
  };
  // The relation runs upward only and includes the class itself. TestNumber inherits from the root
  // though no superclass was added to it, and a null class is answered with false instead of a
  // failure.
  const Case cases[] = {
      {sub, sub, true},
      {sub, counter, true},
      {counter, sub, false},
      {counter, number, false},
      {number, NBXObject::staticClass(), true},
      {NBXClass::staticClass(), NBXObject::staticClass(), true},
      {NBXClass::forName(""), NBXObject::staticClass(), true},
      {number, nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.type->inheritsFrom(c.other), c.inherits)
        << nameOf(c.type) << " from " << nameOf(c.other);
  }
}

TEST(ClassTest, PersistentClassesAreThoseBelowAPersistentRoot) {
  // The persistent superclass is added second, behind one that is not persistent, so an answer
  // based on the first superclass alone would be wrong.
  NBXClassEx below;
  below.addSuperclass(TestCounter::staticClass());
  below.addSuperclass(NBXPersistent::staticClass());
  struct Case {
    const NBXClass* type;
    bool persistent;
  };
  const Case cases[] = {
      {NBXPersistent::staticClass(), true},
      {NBXClass::forName("NBXAttribute"), true},
      {NBXAttributeInt32::staticClass(), true},
      {&below, true},
      {NBXObject::staticClass(), false},
      {NBXClass::staticClass(), false},
      {TestSubCounter::staticClass(), false},
      {NBXClass::forName(""), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.type->isPersistent(), c.persistent) << nameOf(c.type);
}

TEST(ClassTest, FindsMethodsByNameCountAndTypeIdentity) {
  NBXClass* counter = TestCounter::staticClass();
  NBXClass* sub = TestSubCounter::staticClass();
  NBXClass* number = TestNumber::staticClass();
  NBXClass* numberTypes[] = {number};
  NBXClass* counterTypes[] = {counter};
  NBXClass* subTypes[] = {sub};
  NBXClass* noTypes[] = {nullptr};
  struct Case {
    NBXClass* type;
    const char* name;
    int count;
    NBXClass** types;
    NBXMethod* expected;
  };
  // A null array of types means that name and count decide, and the first match wins. An array
  // holding a null entry is a different request and matches no method here. Superclasses are
  // searched from the subclass upward, never the other way: "reset" is found from TestSubCounter
  // but not from TestCounter.
  const Case cases[] = {
      {counter, "add", 1, numberTypes, counter->getMethod(0)},
      {counter, "add", 1, counterTypes, counter->getMethod(1)},
      {counter, "add", 1, nullptr, counter->getMethod(0)},
      {counter, "add", 1, subTypes, nullptr},  // identity, not inheritance
      {counter, "add", 1, noTypes, nullptr},
      {counter, "add", 0, nullptr, nullptr},
      {counter, "Add", 1, nullptr, nullptr},
      {counter, "reset", 0, nullptr, nullptr},
      {sub, "reset", 0, nullptr, sub->getMethod(0)},
      {sub, "add", 1, counterTypes, counter->getMethod(1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.type->findMethod(c.name, c.count, c.types), c.expected)
        << nameOf(c.type) << "." << c.name << "/" << c.count;
  }
}

TEST(ClassTest, NewInstanceUsesTheNearestConstructorWithoutArguments) {
  std::unique_ptr<NBXObject> counter(TestCounter::staticClass()->newInstance());
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->getClass(), TestCounter::staticClass());

  // The subclass has no constructor: its superclass's creates the object.
  std::unique_ptr<NBXObject> fromSub(TestSubCounter::staticClass()->newInstance());
  ASSERT_NE(fromSub, nullptr);
  EXPECT_EQ(fromSub->getClass(), TestCounter::staticClass());
  EXPECT_EQ(TestSubCounter::staticClass()->findConstructor(0, nullptr),
            TestCounter::staticClass()->getConstructor(0));

  // Without a constructor in reach the result is null, not an exception; the same holds for
  // TestNumber below.
  EXPECT_EQ(NBXClass::staticClass()->newInstance(), nullptr);
  EXPECT_EQ(TestNumber::staticClass()->newInstance(), nullptr);
  EXPECT_EQ(TestCounter::staticClass()->findConstructor(1, nullptr), nullptr);
}

TEST(ClassTest, ConstructorWithoutFactoryCreatesNothing) {
  NBXConstructorEx constructor;
  EXPECT_EQ(constructor.newInstance(0, nullptr), nullptr);
  // createCounter throws because the count is 1, before anything could read the null array.
  EXPECT_THROW(TestCounter::staticClass()->getConstructor(0)->newInstance(1, nullptr),
               NBXInvalidArgumentCountException);
}

TEST(MethodTest, TextShowsArgumentsAndResult) {
  // In the order of the addMethod calls. A method without a return type leaves out the "returning"
  // part, and several argument types are joined by a comma and a space.
  const char* const texts[] = {
      "add(TestNumber) returning TestNumber",
      "add(TestCounter)",
      "clear()",
      "between(TestNumber, TestCounter) returning TestNumber",
  };
  NBXClass* counter = TestCounter::staticClass();
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(counter->getMethod(i)->toString().c_str(), texts[i]);
  }
}

TEST(MethodTest, InvokeCallsTheInvokerAndGivesTheCallerTheResult) {
  TestCounter counter;
  TestNumber five(5);
  NBXObject* arguments[] = {&five};
  NBXMethod* add = TestCounter::staticClass()->findMethod("add", 1, nullptr);
  std::unique_ptr<NBXObject> first(add->invoke(&counter, 1, arguments));
  // The same argument is used twice: the total goes from 0 to 5 to 10, so the second result holds
  // 10 while the argument itself stays at 5. Each result is a separate object owned by the caller.
  std::unique_ptr<NBXObject> second(add->invoke(&counter, 1, arguments));
  ASSERT_NE(dynamic_cast<TestNumber*>(second.get()), nullptr);
  EXPECT_EQ(static_cast<TestNumber*>(second.get())->value, 10);
  EXPECT_EQ(counter.total, 10);
  EXPECT_EQ(five.value, 5);

  NBXMethod* clear = TestCounter::staticClass()->findMethod("clear", 0, nullptr);
  // "clear" has no invoker, so the call does nothing and returns null.
  EXPECT_EQ(clear->invoke(&counter, 0, nullptr), nullptr);
}

TEST(MethodTest, InvokePassesTheInvokersFailuresOn) {
  TestCounter counter;
  TestNumber number(1);
  NBXObject* numbers[] = {&number, &number};
  NBXObject* counters[] = {&counter};
  // Index 0 is the overload taking a TestNumber. The calls below fail in turn on the count, on the
  // argument, and on the object the method is called for; none of them may change the total.
  NBXMethod* add = TestCounter::staticClass()->getMethod(0);
  try {
    add->invoke(&counter, 2, numbers);
    FAIL() << "no count failure";
  } catch (const NBXInvalidArgumentCountException& e) {
    EXPECT_EQ(textOf(e), "Invalid argument count");
  }
  EXPECT_THROW(add->invoke(&counter, 1, counters), NBXInvalidArgumentTypeException);
  EXPECT_THROW(add->invoke(&number, 1, numbers), NBXInvalidArgumentTypeException);
  EXPECT_EQ(counter.total, 0);
}

TEST(DeclaredAttributeTest, GetAndSetGoThroughTheDefinition) {
  TestCounter counter;
  NBXDeclaredAttribute* total = TestCounter::staticClass()->getDeclaredAttribute("total");
  ASSERT_NE(total, nullptr);
  total->set(&counter, NBXPtr<NBXObject>(new TestNumber(7)));
  EXPECT_EQ(counter.total, 7);
  NBXPtr<NBXObject> value = total->get(&counter);
  // A cast to a reference throws std::bad_cast if the getter returned another class, so the test
  // fails there instead of reading through null.
  EXPECT_EQ(dynamic_cast<TestNumber&>(*value).value, 7);
}

TEST(DeclaredAttributeTest, SettingAConstAttributeIsRefused) {
  TestCounter counter;
  NBXDeclaredAttribute* limit = TestCounter::staticClass()->getDeclaredAttribute("limit");
  ASSERT_NE(limit, nullptr);
  try {
    limit->set(&counter, NBXPtr<NBXObject>(new TestNumber(99)));
    FAIL() << "const attribute was set";
  } catch (const NBXAccessViolation& e) {
    EXPECT_EQ(textOf(e), "Access violation: set const attribute");
  }
  // Still the initial 10, not 99: the refusal came before the setter ran.
  EXPECT_EQ(counter.limit, 10);
  // The refusal released the object's mutex.
  limit->get(&counter);
}

TEST(DeclaredAttributeTest, SubclassesSeeTheAttributesOfTheirSuperclasses) {
  NBXClass* sub = TestSubCounter::staticClass();
  std::vector<NBXDeclaredAttribute*> list;
  sub->getDeclaredAttributes(list, true);
  std::string names;
  for (NBXDeclaredAttribute* attribute : list) {
    names += std::string(attribute->getName().c_str()) + " ";
  }
  // Attributes of the superclass come first, then the class's own, each group in the order added.
  EXPECT_EQ(names, "total limit depth ");

  // Emptied so that the size checked below counts the entries of the second call alone.
  list.clear();
  sub->getDeclaredAttributes(list, false);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(sub->getDeclaredAttribute("depth"), list[0]);
  EXPECT_EQ(sub->getDeclaredAttribute("total"),
            TestCounter::staticClass()->getDeclaredAttribute("total"));
  EXPECT_EQ(sub->getDeclaredAttribute("Total"), nullptr);
}

TEST(DeclaredAttributeTest, WithoutSetterNothingIsSet) {
  TestSubCounter counter;
  counter.total = 3;
  // "depth" reads the total but has no setter. Setting 8 raises no exception and leaves the total
  // at 3.
  TestSubCounter::staticClass()->getDeclaredAttribute("depth")->set(
      &counter, NBXPtr<NBXObject>(new TestNumber(8)));
  EXPECT_EQ(counter.total, 3);
}

TEST(ReflectionExceptionTest, ArgumentTypeTextNamesWhatIsGiven) {
  struct Case {
    const char* expected;
    const char* received;
    const char* text;
  };
  // Each of the two names adds its own part to the text only if it is given, the expected one
  // first.
  const Case cases[] = {
      {"", "", "Invalid argument type"},
      {"NBXAttributeString", "", "Invalid argument type, expected NBXAttributeString"},
      {"", "QVAnimation", "Invalid argument type, received QVAnimation"},
      {"A", "B", "Invalid argument type, expected A, received B"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textOf(NBXInvalidArgumentTypeException(c.expected, c.received)), c.text);
  }
  EXPECT_EQ(textOf(NBXInvalidArgumentTypeException()), "Invalid argument type");
}

// The flag carries the address of a bool as an integer, so that bool must outlive the watched
// object.
void markDestroyed(void*, uint64_t flag) { *reinterpret_cast<bool*>(flag) = true; }

TEST(ReleaseArgumentsTest, DestroysOnlyAttributes) {
  bool destroyed[3] = {false, false, false};
  NBXObject* arguments[] = {new NBXAttributeInt32(1), nullptr, new NBXAttributeString(),
                            new TestNumber(4)};
  // Takes ownership of the number, because releaseArguments leaves objects that are not attributes
  // to the caller. Declared after the flags, it is destroyed before them.
  std::unique_ptr<TestNumber> keptNumber(static_cast<TestNumber*>(arguments[3]));
  // Leaves out the null argument, so flags 0, 1 and 2 stand for arguments 0, 2 and 3.
  NBXObject* watched[] = {arguments[0], arguments[2], arguments[3]};
  for (int i = 0; i < 3; ++i) {
    watched[i]->addDestroyHandler(&markDestroyed, reinterpret_cast<uint64_t>(&destroyed[i]));
  }
  NBXClass::releaseArguments(4, arguments);
  EXPECT_TRUE(destroyed[0]);
  EXPECT_TRUE(destroyed[1]);
  EXPECT_FALSE(destroyed[2]);
  keptNumber.reset();
  // Shows that the handler of the number does work, so the false flag before meant that the object
  // was still alive.
  EXPECT_TRUE(destroyed[2]);
}

TEST(ModifiersTest, BitTests) {
  // The second argument is a bit position counted from zero: 8 is 1 shifted by 3, and 512 is 1
  // shifted by 9.
  EXPECT_TRUE(NBXModifiers::hasBit(8, 3));
  EXPECT_FALSE(NBXModifiers::hasBit(8, 2));
  EXPECT_TRUE(NBXModifiers::hasBit(512, 9));
  // The 32 decides: with it the answer is true, and 8 alone gives false.
  EXPECT_TRUE(NBXModifiers::isConst(32 | 8));
  EXPECT_FALSE(NBXModifiers::isConst(8));
}

}  // namespace
