// Texts across the boundary, and the boundary itself: error records and
// results for every kind of failure.
#include "com/conversion/text_conversion.h"

#include "com/error.h"
#include "com/framework/variant.h"

#include "qvvm6.h"
#include "tests/com/com_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(TextConversionTest, StopsAtTheFirstNulBothWays) {
  // A BSTR stores its own length, so all three units reach the conversion; the result is "a"
  // because reading ends at the NUL and not at the stored length.
  ComBstr embedded(SysAllocStringLen(L"a\0b", 3));
  EXPECT_STREQ(bstrToString(embedded.get()).c_str(), "a");
  // A null BSTR reads as the empty text and does not fail.
  EXPECT_STREQ(bstrToString(nullptr).c_str(), "");
  // The single byte 0xE9 becomes the single unit U+00E9, so the text stays four units long.
  ComBstr back(stringToBstr(NBXString("caf\xE9")));
  EXPECT_EQ(std::wstring(back.get()), L"caf\u00e9");
  EXPECT_EQ(SysStringLen(back.get()), 4u);
  ComBstr wide(wstringToBstr(NBXWString(L"x\0y", 3)));
  EXPECT_EQ(SysStringLen(wide.get()), 1u);
}

TEST(TextConversionTest, NonEmptyRefusesTheEmptyText) {
  ComBstr name(SysAllocString(L"n"));
  EXPECT_STREQ(bstrToNonEmptyString(name.get(), "Empty node name").c_str(), "n");
  try {
    // Null counts as empty here too. The second argument ends up behind the exception's own
    // prefix, as the expected text below shows.
    bstrToNonEmptyString(nullptr, "Empty node name");
    FAIL();
  } catch (const NBXIllegalArgumentException& failure) {
    EXPECT_STREQ(failure.what(), "Illegal Argument Exception, Empty node name");
  }
}

TEST(ComBoundaryTest, EveryFailureBecomesARecordAndACode) {
  struct Case {
    // The rows capture nothing, so each lambda converts to a plain function pointer.
    HRESULT (*call)();
    HRESULT expected;
    // Null marks the row whose record is checked by its beginning only.
    const wchar_t* record;
  };
  const Case cases[] = {
      {[] { return comBoundary(CLSID_CommandList, [] { return S_OK; }); }, S_OK, L"<none>"},
      {[] {
         return comBoundary(CLSID_CommandList, []() -> HRESULT { throw NBXIllegalArgumentException("bad"); });
       },
       E_FAIL, L"Illegal Argument Exception, bad"},
      {[] { return comBoundary(CLSID_CommandList, []() -> HRESULT { throw std::bad_alloc(); }); },
       E_OUTOFMEMORY, L"Out of memory"},
      {[] { return comBoundary(CLSID_CommandList, []() -> HRESULT { throw std::runtime_error("std"); }); },
       E_FAIL, L"std"},
      {[] {
         return comBoundary(CLSID_CommandList, []() -> HRESULT { throw CComFailure("VariantCopyInd", E_INVALIDARG); });
       },
       E_INVALIDARG, nullptr},
  };
  for (const Case& test : cases) {
    // Plants a record from another source before each call. The S_OK row then shows that
    // comBoundary removes it, and the failing rows that it is replaced; a record with a source
    // other than CLSID_CommandList would read back with " (other source)" added.
    setComError(CLSID_client, "stale");
    EXPECT_EQ(test.call(), test.expected);
    std::wstring record = takeErrorRecord(&CLSID_CommandList);
    if (test.record)
      EXPECT_EQ(record, test.record);
    else
      EXPECT_EQ(record.rfind(L"VariantCopyInd failed, 0x80070057", 0), 0u);
  }
}

TEST(ComBoundaryTest, SetComErrorRecordsTextAndSource) {
  EXPECT_EQ(setComError(IID_IQVTitle, "No node type"), E_FAIL);
  EXPECT_EQ(takeErrorRecord(&IID_IQVTitle), L"No node type");
  EXPECT_EQ(setComError(IID_IQVTitle, nullptr), E_FAIL);
  EXPECT_EQ(takeErrorRecord(&IID_IQVTitle), L"<null>");
}

}  // namespace
