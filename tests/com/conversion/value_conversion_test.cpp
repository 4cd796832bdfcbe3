// Script values to attributes and back, script arrays, and the type tests.
#include "com/conversion/value_conversion.h"

#include "com/error.h"
#include "com/framework/object.h"
#include "object/attribute/attribute_bool.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_int64.h"
#include "object/reflection/class.h"
#include "tests/com/com_test_support.h"
#include "object/attribute/attribute_string.h"
#include "object/attribute/attribute_vec3f.h"
#include "object/attribute/attribute_wstring.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A script-engine-shaped array: "length" and one property per index. Each
// entry is an element, or a gap whose lookup fails.
class ScriptArray : public IDispatch {
public:
  // Takes over the elements, since the destructor clears them. With hasLength false the lookup of
  // "length" fails; with lengthReadable false the lookup works and reading the value fails, so
  // each step can be tested alone.
  explicit ScriptArray(std::vector<VARIANT> elements, bool hasLength = true, bool lengthReadable = true)
      : elements_(std::move(elements)), hasLength_(hasLength), lengthReadable_(lengthReadable) {}
  ~ScriptArray() {
    for (VARIANT& element : elements_) VariantClear(&element);
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
    *out = this;
    return S_OK;
  }
  // The counts are fixed because the array lives on the test's stack: a Release must not delete
  // it, and QueryInterface has no count to raise.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }

  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID locale, DISPID* id) override {
    EXPECT_EQ(locale, 0x400u);
    std::wstring name = names[0];
    // "length" gets the id 1000 while an element's id is its index, so the two stay apart only as
    // long as an array has at most 1000 elements.
    if (name == L"length") {
      *id = 1000;
      return hasLength_ ? S_OK : DISP_E_UNKNOWNNAME;
    }
    // A name other than "length" has to start with a decimal number; std::stoul throws otherwise.
    size_t index = std::stoul(name);
    // An element of type VT_ERROR stands for a gap and fails just like an index past the end, so a
    // caller sees a missing property and not an error value.
    if (index >= elements_.size() || elements_[index].vt == VT_ERROR) return DISP_E_UNKNOWNNAME;
    *id = static_cast<DISPID>(index);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result,
                                   EXCEPINFO*, UINT*) override {
    EXPECT_EQ(flags, DISPATCH_PROPERTYGET);
    if (id == 1000) {
      if (!lengthReadable_) return E_FAIL;
      result->vt = VT_I4;
      result->lVal = static_cast<LONG>(elements_.size());
      return S_OK;
    }
    // VariantCopy duplicates a text, so the caller clears its own copy while elements_ keeps the
    // original. It also clears the target first, which means result must come in initialized.
    return VariantCopy(result, &elements_[static_cast<size_t>(id)]);
  }

private:
  std::vector<VARIANT> elements_;
  bool hasLength_, lengthReadable_;
};

// The caller owns the new text and frees it with VariantClear, or hands it to a ScriptArray, which
// does so.
VARIANT text(const wchar_t* value) {
  VARIANT v;
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(value);
  return v;
}

VARIANT gap() {
  VARIANT v;
  v.vt = VT_ERROR;
  v.scode = DISP_E_UNKNOWNNAME;
  return v;
}

// "<class>:<text>" of the attribute the value gives, or the failure text.
std::string converted(VARIANT value) {
  try {
    std::unique_ptr<NBXAttribute> attribute(variantToAttribute(value));
    return std::string(attribute->getClass()->getName().c_str()) + ":" + attribute->toString().c_str();
  } catch (const NBXException& failure) {
    // Returning the failure text lets accepted and refused values be compared in the same way.
    return failure.what();
  }
}

TEST(VariantToAttributeTest, MapsEachTypeToItsAttribute) {
  struct Case {
    VARTYPE type;
    const char* expected;
  };
  VARIANT value;
  const auto of = [&](VARTYPE type) {
    VariantInit(&value);
    value.vt = type;
    return value;
  };
  VARIANT small = of(VT_I2);
  small.iVal = 3;
  EXPECT_EQ(converted(small), "NBXAttributeInt32:3");
  VARIANT unsignedByte = of(VT_UI1);
  // 200 lies above the signed byte range, so a signed reading would show up as -56.
  unsignedByte.bVal = 200;
  EXPECT_EQ(converted(unsignedByte), "NBXAttributeInt32:200");
  VARIANT single = of(VT_R4);
  single.fltVal = 2.5f;
  EXPECT_EQ(converted(single), "NBXAttributeFloat:2.500000");
  EXPECT_EQ(converted(numberValue(2.5)), "NBXAttributeDouble:2.500000");
  VARIANT currency = of(VT_CY);
  // VT_CY counts ten-thousandths: 15000 / 10000 = 1.5.
  currency.cyVal.int64 = 15000;  // 1.5
  EXPECT_EQ(converted(currency), "NBXAttributeDouble:1.500000");
  VARIANT yes = of(VT_BOOL);
  yes.boolVal = 1;  // any non-zero value
  EXPECT_EQ(converted(yes), "NBXAttributeBool:True");
  VARIANT words = text(L"caf\u00e9");
  EXPECT_EQ(converted(words), "NBXAttributeWString:caf\xE9");
  VariantClear(&words);
  for (VARTYPE type : {VT_EMPTY, VT_NULL})
    EXPECT_EQ(converted(of(type)), "NBXAttributeInt32:<undefined>") << type;
  // A null object is treated like VT_EMPTY and VT_NULL: it gives an integer attribute without a
  // value, not a failure.
  EXPECT_EQ(converted(objectValue(nullptr)), "NBXAttributeInt32:<undefined>");
  for (VARTYPE type : {VT_DATE, VT_ERROR, VT_UNKNOWN})
    EXPECT_EQ(converted(of(type)), "Illegal Argument Exception, unsupported value type") << type;
}

TEST(VariantToAttributeTest, ByReferenceCountsAsItsValue) {
  VARIANT inner = integerValue(7);
  VARIANT reference;
  // This reference leads to another VARIANT, whose own type (VT_I4) then decides; the one further
  // down points straight at a LONG. Both targets must outlive the conversion.
  reference.vt = VT_BYREF | VT_VARIANT;
  reference.pvarVal = &inner;
  EXPECT_EQ(converted(reference), "NBXAttributeInt32:7");
  LONG direct = 9;
  reference.vt = VT_BYREF | VT_I4;
  reference.plVal = &direct;
  EXPECT_EQ(converted(reference), "NBXAttributeInt32:9");
}

TEST(VariantToAttributeTest, AValueOutsideTheIntegerRangeFailsWithItsCode) {
  VARIANT big;
  big.vt = VT_I8;
  // 2^40 is far above 2^31 - 1, the largest value that fits a 32-bit integer attribute, so the
  // value is refused and not cut off.
  big.llVal = int64_t(1) << 40;
  try {
    // The caller owns the returned attribute. The delete frees it if no exception comes, before
    // FAIL reports that.
    delete variantToAttribute(big);
    FAIL();
  } catch (const CComFailure& failure) {
    EXPECT_EQ(failure.getCode(), DISP_E_OVERFLOW);
    EXPECT_EQ(std::string(failure.what()).rfind("VariantChangeType failed, 0x8002000A", 0), 0u);
  }
}

TEST(ScriptArrayTest, ElementCountChoosesTheVector) {
  struct Case {
    std::vector<VARIANT> elements;
    const char* expected;
  };
  // Up to two elements give a Vec2f, three a Vec3f, and the row with five a Vec4f that drops the
  // fifth. Components without a number stay blank: a missing element, a gap, or a text such as
  // "x", while the text "2.5" is read as a number.
  Case cases[] = {
      {{numberValue(1), integerValue(2), numberValue(3)}, "NBXAttributeVec3f:[1, 2, 3]"},
      {{numberValue(1), text(L"x")}, "NBXAttributeVec2f:[1, ]"},
      {{}, "NBXAttributeVec2f:<undefined>"},
      {{numberValue(1), numberValue(2), numberValue(3), numberValue(4), numberValue(5)}, "NBXAttributeVec4f:[1, 2, 3, 4]"},
      {{text(L"2.5"), gap(), numberValue(4)}, "NBXAttributeVec3f:[2.5, , 4]"},
      {{numberValue(7)}, "NBXAttributeVec2f:[7, ]"},
  };
  for (Case& test : cases) {
    // Copying the vector copies the text pointers, not the texts. The array's destructor frees
    // them, so a row's elements must not be used after its round.
    ScriptArray array(test.elements);
    EXPECT_EQ(converted(objectValue(&array)), test.expected);
  }
}

TEST(ScriptArrayTest, AnObjectWithoutALengthFails) {
  // The first array fails when the name "length" is looked up, the second when its value is read,
  // and each has its own message.
  ScriptArray noLength({}, false);
  EXPECT_EQ(converted(objectValue(&noLength)),
            "Illegal Argument Exception, array does not have 'length' property");
  ScriptArray unreadable({}, true, false);
  EXPECT_EQ(converted(objectValue(&unreadable)), "Illegal Argument Exception, failed to get array length");
}

// The VARIANT an attribute gives, as "<type>:<value>".
std::string variantOf(const NBXAttribute* attribute) {
  // Left uninitialized, so attributeToVariant has to treat it as pure output and must not clear
  // what it finds there.
  VARIANT result;
  attributeToVariant(attribute, &result);
  std::string shown = std::to_string(result.vt) + ":";
  if (result.vt != VT_EMPTY) {
    VARIANT asText;
    VariantInit(&asText);
    // Converts into a second VARIANT so that result keeps its type; both may own a text and both
    // are cleared.
    VariantChangeType(&asText, &result, 0, VT_BSTR);
    shown += NBXWString(asText.bstrVal).toString().c_str();
    VariantClear(&asText);
  }
  VariantClear(&result);
  return shown;
}

TEST(AttributeToVariantTest, GivesTheVariantOfEachClass) {
  NBXAttributeBool yes(true);
  // 11 is VT_BOOL, and -1 is the numeric value of VARIANT_TRUE, which this conversion prints as a
  // number.
  EXPECT_EQ(variantOf(&yes), "11:-1");
  VARIANT boolean;
  attributeToVariant(&yes, &boolean);
  EXPECT_EQ(boolean.boolVal, VARIANT_TRUE);
  NBXAttributeInt32 count(12);
  EXPECT_EQ(variantOf(&count), "3:12");
  NBXAttributeInt64 large;
  large = int64_t(1) << 40;
  // 20 is VT_I8: on the way out the full 2^40 is kept, although the same value is refused on the
  // way in.
  EXPECT_EQ(variantOf(&large), "20:1099511627776");
  NBXAttributeWString wide(NBXWString(L"w"));
  EXPECT_EQ(variantOf(&wide), "8:w");
  NBXAttributeString narrow(NBXString("plain"));
  EXPECT_EQ(variantOf(&narrow), "8:plain");
  NBXAttributeVec3f vector(NBXString("[1,2,3]"));
  // A vector goes out as text (8 is VT_BSTR), in the attribute's own format with a space after
  // each comma.
  EXPECT_EQ(variantOf(&vector), "8:[1, 2, 3]");
  NBXAttributeInt32 undefined;
  // An attribute without a value and a null attribute both give VT_EMPTY, so the type is 0 and
  // nothing follows the colon.
  EXPECT_EQ(variantOf(&undefined), "0:");
  EXPECT_EQ(variantOf(nullptr), "0:");
}

TEST(VariantTypeTest, NumericAndStringTypes) {
  std::vector<VARTYPE> numeric, strings;
  // Walks the type codes 0 to 79, so a type that wrongly answers yes is found as well as one that
  // is left out.
  for (VARTYPE type = 0; type < 80; ++type) {
    if (isNumericVariantType(type)) numeric.push_back(type);
    if (isStringVariantType(type)) strings.push_back(type);
  }
  // Booleans (11), currency (6) and decimals (14) count as numeric, but dates (7) and error codes
  // (10) do not.
  EXPECT_EQ(numeric, (std::vector<VARTYPE>{2, 3, 4, 5, 6, 11, 14, 16, 17, 18, 19, 20, 21, 22, 23}));
  // These are VT_BSTR, VT_LPSTR and VT_LPWSTR.
  EXPECT_EQ(strings, (std::vector<VARTYPE>{8, 30, 31}));
}

}  // namespace
