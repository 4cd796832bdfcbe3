/*
 * Checks addresses that are lists of names written with slashes between them. Most tests parse a
 * text, change or query the list, and compare it either as joined text or name by name. The rest
 * cover the edges: empty names, an empty address, and suffix matching that allows gaps.
 */
#include "object/root/target_address.h"

#include "tests/support/text_of.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Parses by inserting the path at the end of an empty address, so these tests rely on insertPath
// as well.
NBXTargetAddress addressOf(const char* text) {
  NBXTargetAddress address;
  address.insertPath(text, address.end());
  return address;
}

// Shows where one name ends and the next begins, which the joined text hides when a name itself
// contains a slash.
std::vector<std::string> namesOf(const NBXTargetAddress& address) {
  std::vector<std::string> names;
  for (const NBXString& name : address) names.emplace_back(name.c_str(), name.length());
  return names;
}

TEST(TargetAddressTest, ParsingDropsEmptyComponents) {
  EXPECT_EQ(namesOf(addressOf("Root/T1/text")), (std::vector<std::string>{"Root", "T1", "text"}));
  EXPECT_EQ(textOf(addressOf("Root/T1/text")), "Root/T1/text");
  EXPECT_EQ(namesOf(addressOf("//a///b/")), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(addressOf("///").isEmpty());
}

TEST(TargetAddressTest, TextForms) {
  EXPECT_EQ(textOf(NBXTargetAddress()), "");
  EXPECT_EQ(textOf(addressOf("one")), "one");
  std::ostringstream out;
  out << addressOf("a/b");
  EXPECT_EQ(out.str(), "a/b");
}

TEST(TargetAddressTest, InsertingBeforeAPosition) {
  NBXTargetAddress address = addressOf("a/d");
  // The incremented iterator stands on d, and the new names go in front of it in their own order:
  // a, then b and c, then d.
  address.insertPath("b/c", ++address.begin());
  EXPECT_EQ(textOf(address), "a/b/c/d");
}

TEST(TargetAddressTest, Appending) {
  NBXTargetAddress address = addressOf("a");
  // An empty name is ignored, so the size stays 1.
  address.appendName("");
  EXPECT_EQ(address.size(), 1);
  address.appendName("b");
  address.appendAddress(addressOf("c/d"));
  EXPECT_EQ(namesOf(address), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(TargetAddressTest, PrependingWholeOrSplit) {
  NBXTargetAddress whole = addressOf("a/b");
  // With false the path stays one name although it contains a slash, giving 1 + 2 = 3 names. With
  // true it is split, giving 2 + 2 = 4. Both print the same text, so only the size tells them
  // apart.
  whole.prependPath("Root/T", false);
  EXPECT_EQ(whole.size(), 3);
  EXPECT_EQ(textOf(whole), "Root/T/a/b");

  NBXTargetAddress split = addressOf("a/b");
  split.prependPath("Root/T", true);
  EXPECT_EQ(split.size(), 4);
  EXPECT_EQ(textOf(split), "Root/T/a/b");

  split.prependPath("", false);
  EXPECT_EQ(split.size(), 4);
}

TEST(TargetAddressTest, FirstAndLastNames) {
  NBXTargetAddress address = addressOf("a/b");
  EXPECT_EQ(address.getFirstName(), "a");
  EXPECT_EQ(address.getLastName(), "b");
  address.removeLastName();
  EXPECT_EQ(textOf(address), "a");
  address.removeFirstName();
  EXPECT_TRUE(address.isEmpty());
  // Removing from an empty address does nothing, unlike asking it for a name, which throws.
  address.removeFirstName();
  address.removeLastName();
  EXPECT_TRUE(address.isEmpty());
}

TEST(TargetAddressTest, EmptyAddressHasNoNames) {
  NBXTargetAddress empty;
  EXPECT_THROW(empty.getFirstName(), NBXEmptyTargetAddressException);
  EXPECT_THROW(empty.copy(), NBXEmptyTargetAddressException);
  try {
    empty.getLastName();
    FAIL();
  } catch (const NBXException& e) {
    EXPECT_STREQ(e.what(), "Empty target address");
  }
  EXPECT_EQ(textOf(addressOf("x/y").copy()), "x/y");
}

TEST(TargetAddressTest, EndsWith) {
  struct Case {
    const char* address;
    const char* suffix;
    bool expected;
  };
  // The last names must be equal, and the suffix's other names must occur before that in the same
  // order, with gaps allowed: a/c matches a/b/c. One name cannot serve twice, so c/c fails on
  // a/b/c but matches c/b/c. Case counts, and an empty suffix never matches.
  const Case cases[] = {
      {"a/b/c", "b/c", true},  {"a/b/c", "a/c", true},   {"a/b/c", "a/b/c", true},
      {"a/b/c", "c", true},    {"a/b/c", "b", false},    {"a/b/c", "", false},
      {"", "a", false},        {"a/b/c", "c/c", false},  {"a/b/c", "x/a/b/c", false},
      {"c/b/c", "c/c", true},  {"a/b/c", "b/a/c", false}, {"A/b", "a/b", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(addressOf(c.address).endsWith(addressOf(c.suffix)), c.expected)
        << c.address << " ends with " << c.suffix;
}

}  // namespace
