// Names from a script in the ANSI code page (windows-1252 here): a name the
// code page empties is refused, an empty one keeps its meaning, every other
// one gives the bytes of the plain text conversion.
#include "com/conversion/name_conversion.h"

#include "com/conversion/text_conversion.h"
#include "com/framework/variant.h"
#include "tests/com/com_test_support.h"
#include "tests/support/default_charset.h"
#include "tests/support/failure_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class NameConversionTest : public CharsetDefaultTest {
protected:
  void SetUp() override {
    CharsetDefaultTest::SetUp();
    NBXCharset::setDefaultForTest(NBXCharset::kWindows1252);
  }
};

// The name, or the failure's text.
std::string outcome(BSTR text, NameKind kind) {
  std::string name;
  const std::string failure = failureOf([&] { name = bstrToName(text, kind).c_str(); });
  return failure.empty() ? name : failure;
}

const char kZoneRefused[] = "Illegal Argument Exception, Zone name has no character of the ANSI code page";
const char kAddressRefused[] =
    "Illegal Argument Exception, Node address has no character of the ANSI code page";

TEST_F(NameConversionTest, ANameTheCodePageEmptiesIsRefused) {
  const struct {
    NameKind kind;
    const wchar_t* text;
    const char* expected;
  } cases[] = {
      {NameKind::ZONE, L"", ""},
      {NameKind::ZONE, L"Lower", "Lower"},
      {NameKind::ZONE, L"caf\u00e9", "caf\xE9"},
      {NameKind::ZONE, L"\u0416", "ZH"},  // transliterated, not dropped
      {NameKind::ZONE, L"a\u6807", "a"},
      {NameKind::ZONE, L"\u0391\u03bb\u03c6\u03b1", kZoneRefused},
      {NameKind::ZONE, L"\u6807\u9898", kZoneRefused},
      {NameKind::ZONE, L"\u6807/\u9898", "/"},  // a zone has no parts
      {NameKind::TITLE, L"\u540d",
       "Illegal Argument Exception, Title name has no character of the ANSI code page"},
      {NameKind::TRANSACTION, L"\u0391",
       "Illegal Argument Exception, Transaction name has no character of the ANSI code page"},
      {NameKind::NODE_ADDRESS, L"", ""},
      {NameKind::NODE_ADDRESS, L"/", "/"},
      {NameKind::NODE_ADDRESS, L"a//b/", "a//b/"},
      {NameKind::NODE_ADDRESS, L"a/b\u6807/caf\u00e9", "a/b/caf\xE9"},
      {NameKind::NODE_ADDRESS, L"\u6807\u9898", kAddressRefused},
      {NameKind::NODE_ADDRESS, L"a/\u6807\u9898", kAddressRefused},
      {NameKind::NODE_ADDRESS, L"\u6807\u9898//a", kAddressRefused},
      {NameKind::NODE_ADDRESS, L"a/\uff0f\u6807", kAddressRefused},  // the part becomes "/"
  };
  for (const auto& c : cases) {
    ComBstr text(SysAllocString(c.text));
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(outcome(text.get(), c.kind), c.expected);
    // A name kept is the plain conversion's, byte for byte.
    if (std::string(c.expected).rfind("Illegal", 0) != 0) {
      EXPECT_EQ(outcome(text.get(), c.kind), bstrToString(text.get()).c_str());
    }
  }
}

TEST_F(NameConversionTest, OnlyTheTextBeforeANulCounts) {
  ComBstr cut(SysAllocStringLen(L"\0\u6807", 2));
  EXPECT_EQ(outcome(cut.get(), NameKind::ZONE), "");
  EXPECT_EQ(outcome(nullptr, NameKind::NODE_ADDRESS), "");
}

TEST_F(NameConversionTest, AnOptionalNameIsATextArgumentOrNothing) {
  ComBstr greek(SysAllocString(L"\u0391"));
  ComBstr plain(SysAllocString(L"T"));
  VARIANT text = textValue(plain.get());
  VARIANT reference;
  reference.vt = VT_BYREF | VT_VARIANT;
  reference.pvarVal = &text;
  EXPECT_STREQ(optionalName(reference, NameKind::TRANSACTION).c_str(), "T");
  EXPECT_STREQ(optionalName(integerValue(5), NameKind::TRANSACTION).c_str(), "");
  EXPECT_STREQ(optionalName(missingValue(), NameKind::TRANSACTION).c_str(), "");
  EXPECT_EQ(failureOf([&] { optionalName(textValue(greek.get()), NameKind::TRANSACTION); }),
            "Illegal Argument Exception, Transaction name has no character of the ANSI code page");
}

}  // namespace
