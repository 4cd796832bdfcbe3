// IDispatch from the type library, with the additions script hosts need:
// fresh error records, Set on put-only properties, and Null or Empty as a
// null object.
#include "tests/com/com_test_support.h"
#include "tests/com/framework/fake_objects.h"

#include <gtest/gtest.h>

namespace {

class DispatchTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(ComObject<FakeTitleManager>::create(manager), S_OK); }

  // Looks the id up as a script host does before Invoke. The const_cast is needed because
  // GetIDsOfNames takes names that are not const.
  DISPID idOf(const wchar_t* name) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(manager->GetIDsOfNames(IID_NULL, names, 1, 0x400, &id), S_OK) << name;
    return id;
  }

  HRESULT call(const wchar_t* name, VARIANT* result = nullptr) {
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    return manager->Invoke(idOf(name), IID_NULL, 0x400, DISPATCH_METHOD, &none, result, nullptr,
                           nullptr);
  }

  HRESULT put(const wchar_t* name, WORD flags, VARIANT value) {
    // IDispatch requires the new value of a property to be passed as an argument named
    // DISPID_PROPERTYPUT, hence one argument and one name.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {&value, &named, 1, 1};
    return manager->Invoke(idOf(name), IID_NULL, 0x400, flags, &params, nullptr, nullptr, nullptr);
  }

  ComPtr<ComObject<FakeTitleManager>> manager;
};

TEST_F(DispatchTest, CallsMembersByName) {
  // The ids come from the type library, so a change there breaks these numbers.
  EXPECT_EQ(idOf(L"setProject"), 1);
  EXPECT_EQ(idOf(L"createCommandList"), 12);
  VARIANT name;
  name.vt = VT_BSTR;
  name.bstrVal = SysAllocString(L"Show");
  // One positional argument, no named ones.
  DISPPARAMS params = {&name, nullptr, 1, 0};
  EXPECT_EQ(manager->Invoke(1, IID_NULL, 0x400, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(manager->project, L"Show");
  VariantClear(&name);

  UINT count = 0;
  manager->GetTypeInfoCount(&count);
  EXPECT_EQ(count, 1u);
  ComPtr<ITypeInfo> info;
  // The object has a single type information, so 0 is the only valid index.
  EXPECT_EQ(manager->GetTypeInfo(1, 0, info.put()), DISP_E_BADINDEX);
  // The interface argument of Invoke is reserved and must be IID_NULL.
  EXPECT_EQ(manager->Invoke(1, IID_IQVTitle, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
            DISP_E_UNKNOWNINTERFACE);
}

// The description the caller of Invoke got, or "<none>".
std::wstring descriptionOf(const EXCEPINFO& exception) {
  std::wstring text = exception.bstrDescription ? exception.bstrDescription : L"<none>";
  // The strings belong to the caller of Invoke. The text is copied before they are freed, and
  // SysFreeString accepts null for those not set.
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrHelpFile);
  return text;
}

TEST_F(DispatchTest, AFailureShowsItsOwnRecordOrNone) {
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO exception = {};
  // createAnimation returns E_FAIL with a record. Invoke turns that into DISP_E_EXCEPTION and
  // moves the record's text into the exception.
  EXPECT_EQ(manager->Invoke(idOf(L"createAnimation"), IID_NULL, 0x400, DISPATCH_METHOD, &none, &result,
                            &exception, nullptr),
            DISP_E_EXCEPTION);
  EXPECT_EQ(descriptionOf(exception), L"cannot animate");
  VariantClear(&result);

  // Plants a record that has nothing to do with the next call. setProject takes the null text as
  // empty and fails without a record of its own, so "stale" would show if Invoke did not drop old
  // records first.
  failWithRecord(L"stale");
  VARIANT empty;
  empty.vt = VT_BSTR;
  empty.bstrVal = nullptr;
  DISPPARAMS params = {&empty, nullptr, 1, 0};
  // Reset because descriptionOf has freed the strings it pointed to.
  exception = {};
  manager->Invoke(idOf(L"setProject"), IID_NULL, 0x400, DISPATCH_METHOD, &params, nullptr, &exception,
                  nullptr);
  EXPECT_NE(descriptionOf(exception), L"stale");
}

TEST_F(DispatchTest, ASuccessLeavesNoRecord) {
  VARIANT version;
  VariantInit(&version);
  // getValmoraVersion sets the record "left behind" and still returns S_OK, so the empty record
  // checked below is the work of Invoke.
  EXPECT_EQ(call(L"getValmoraVersion", &version), S_OK);
  EXPECT_EQ(version.vt, VT_BSTR);
  VariantClear(&version);
  EXPECT_EQ(takeErrorRecord(), L"<none>");
}

TEST_F(DispatchTest, SetByReferenceOnAPutOnlyPropertyPuts) {
  ComPtr<ComObject<FakeTitleManager>> handler;
  ComObject<FakeTitleManager>::create(handler);
  // The raw pointer stays valid after the temporary is gone, because handler keeps the object
  // alive.
  IDispatch* handlerDispatch = handler.query<IDispatch>().get();
  // A script's Set arrives as DISPATCH_PROPERTYPUTREF, but the property only has a put method, so
  // the call must be passed on to that.
  EXPECT_EQ(put(L"onCommandCallback", DISPATCH_PROPERTYPUTREF, objectValue(handlerDispatch)), S_OK);
  EXPECT_EQ(manager->handler, handlerDispatch);
  EXPECT_EQ(put(L"onCommandCallback", DISPATCH_PROPERTYPUTREF, objectValue(nullptr)), S_OK);
  EXPECT_EQ(manager->handler, nullptr);
  // Both calls reached the put method, the one with null included; the handler's value alone would
  // not prove that.
  EXPECT_EQ(manager->handlerPuts, 2);
}

TEST_F(DispatchTest, NullOrEmptyClearsAnObjectProperty) {
  ComPtr<ComObject<FakeTitleManager>> handler;
  ComObject<FakeTitleManager>::create(handler);
  put(L"onCommandCallback", DISPATCH_PROPERTYPUT, objectValue(handler.query<IDispatch>().get()));
  for (VARTYPE type : {VT_NULL, VT_EMPTY}) {
    VARIANT value;
    VariantInit(&value);
    value.vt = type;
    // Sets a handler again in each round, so the null seen afterwards can only come from the Null
    // or Empty put.
    put(L"onCommandCallback", DISPATCH_PROPERTYPUT, objectValue(handler.query<IDispatch>().get()));
    // Some hosts set both flags at once, and this has to clear the property too.
    EXPECT_EQ(put(L"onCommandCallback", DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF, value), S_OK);
    EXPECT_EQ(manager->handler, nullptr) << type;
  }
  // A text is still refused.
  VARIANT text;
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(L"not an object");
  // Only Null and Empty stand for no object; other types that are not objects must fail and not
  // clear the handler.
  EXPECT_NE(put(L"onCommandCallback", DISPATCH_PROPERTYPUT, text), S_OK);
  VariantClear(&text);
}

TEST(SupportErrorInfoTest, NamesItsInterfacesOnly) {
  ComPtr<ComObject<FakeAnimation>> object;
  ComObject<FakeAnimation>::create(object);
  ComPtr<ISupportErrorInfo> support = object.query<ISupportErrorInfo>();
  ASSERT_TRUE(support);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IQVAnimation), S_OK);
  // S_FALSE is the interface's regular "no", not a failure code.
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IQVTitle), S_FALSE);
}

}  // namespace
