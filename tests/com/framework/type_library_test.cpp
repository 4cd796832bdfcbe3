// The embedded type library: the order, kinds and members that hosts and
// scripts rely on.
#include "com/framework/com_ptr.h"
#include "com/framework/module.h"

#include "qvvm6.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Loads the type library from the module's own file and compares it with fixed tables, so a change
// to a name, an id or the order shows up as a failure. REGKIND_NONE keeps the load from
// registering anything. One test walks the descriptions by index, the other goes by interface id
// to the dual view and lists its functions. Names and help texts come back as strings the caller
// frees; attribute and function descriptions belong to the type library objects and go back
// through the matching Release call.
ComPtr<ITypeLib> loadOwnLibrary() {
  ComPtr<ITypeLib> library;
  LoadTypeLibEx(ComModule::instance().getPath().c_str(), REGKIND_NONE, library.put());
  return library;
}

// With the default MEMBERID_NIL the text is the name of the type itself, with a dispatch id that
// of the member. The BSTR is the caller's to free once copied, and a null one reads as empty.
std::wstring nameOf(ITypeInfo* info, MEMBERID member = MEMBERID_NIL) {
  BSTR name = nullptr;
  info->GetDocumentation(member, &name, nullptr, nullptr, nullptr);
  std::wstring text = name ? name : L"";
  SysFreeString(name);
  return text;
}

// Asks for the help text alone by passing null for the other results. A type without help reads as
// empty, which is what the table expects for IQVAsyncProcessor.
std::wstring helpOf(ITypeInfo* info) {
  BSTR help = nullptr;
  info->GetDocumentation(MEMBERID_NIL, nullptr, &help, nullptr, nullptr);
  std::wstring text = help ? help : L"";
  SysFreeString(help);
  return text;
}

TEST(TypeLibraryTest, HoldsTheThirteenDescriptionsInOrder) {
  struct Expected {
    const wchar_t* name;
    TYPEKIND kind;
    const wchar_t* help;
  };
  const Expected expected[] = {
      {L"IQVCmdEvents", TKIND_DISPATCH, L"Command Events"},
      {L"TitleManager", TKIND_COCLASS, L"TitleManager Class"},
      {L"IQVTitleManager", TKIND_DISPATCH, L"IQVTitleManager Interface"},
      {L"IQVTitle", TKIND_DISPATCH, L"IQVTitle Interface"},
      {L"IQVCommandList", TKIND_DISPATCH, L"Created with CoCreateInstance()."},
      {L"IQVClient", TKIND_DISPATCH, L"IQVClient Interface"},
      {L"IQVAsyncProcessor", TKIND_DISPATCH, L""},
      {L"IQVAnimation", TKIND_DISPATCH, L"IQVAnimation Interface"},
      {L"IQVAnimationChannel", TKIND_DISPATCH, L"IAnimationChannel Interface"},
      {L"IQVAnimationOptions", TKIND_DISPATCH, L"IAnimationOptions Interface"},
      {L"client", TKIND_COCLASS, L"Client Class"},
      {L"Animation", TKIND_COCLASS, L"Animation Class"},
      {L"CommandList", TKIND_COCLASS, L"CommandList Class"},
  };
  ComPtr<ITypeLib> library = loadOwnLibrary();
  ASSERT_TRUE(library);
  // Fatal on a mismatch, since the loop below indexes library and table with the same number.
  ASSERT_EQ(library->GetTypeInfoCount(), 13u);
  for (UINT i = 0; i < 13; ++i) {
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(library->GetTypeInfo(i, info.put()), S_OK);
    TYPEKIND kind;
    library->GetTypeInfoType(i, &kind);
    EXPECT_EQ(nameOf(info.get()), expected[i].name) << i;
    EXPECT_EQ(kind, expected[i].kind) << i;
    EXPECT_EQ(helpOf(info.get()), expected[i].help) << i;
  }
  TLIBATTR* attributes = nullptr;
  library->GetLibAttr(&attributes);
  EXPECT_EQ(attributes->guid, LIBID_QVVM6Lib);
  EXPECT_EQ(attributes->lcid, 0x409u);
  EXPECT_EQ(attributes->wMajorVerNum, 1);
  EXPECT_EQ(attributes->wMinorVerNum, 0);
  // Holds for a 64-bit build only; a 32-bit type library would report SYS_WIN32.
  EXPECT_EQ(attributes->syskind, SYS_WIN64);
  library->ReleaseTLibAttr(attributes);
}

// The dual interface's own members: (dispatch id, name) in slot order.
std::vector<std::pair<MEMBERID, std::wstring>> membersOf(REFIID iid) {
  ComPtr<ITypeLib> library = loadOwnLibrary();
  ComPtr<ITypeInfo> dispatch, dual;
  library->GetTypeInfoOfGuid(iid, dispatch.put());
  HREFTYPE interfaceRef;
  // For a dual interface the lookup by id yields the dispatch view. Index -1 asks that view for
  // its other half, the vtable interface, whose function list leaves out the inherited IDispatch
  // methods.
  dispatch->GetRefTypeOfImplType(-1, &interfaceRef);
  dispatch->GetRefTypeInfo(interfaceRef, dual.put());
  TYPEATTR* attributes = nullptr;
  dual->GetTypeAttr(&attributes);
  std::vector<std::pair<MEMBERID, std::wstring>> members;
  for (WORD i = 0; i < attributes->cFuncs; ++i) {
    // oVft is a byte offset. With 8-byte pointers the first own function sits at 56, and 56 / 8 =
    // 7.
    FUNCDESC* function = nullptr;
    dual->GetFuncDesc(i, &function);
    // Slots after IDispatch's seven.
    EXPECT_EQ(function->oVft / static_cast<SHORT>(sizeof(void*)), 7 + i);
    // A property's getter and setter are two functions with one id, so ids may repeat in the list.
    members.emplace_back(function->memid, nameOf(dual.get(), function->memid));
    dual->ReleaseFuncDesc(function);
  }
  dual->ReleaseTypeAttr(attributes);
  return members;
}

TEST(TypeLibraryTest, DualInterfacesHaveTheirMembersAndIds) {
  struct Expected {
    const IID* iid;
    size_t count;
    MEMBERID first, last;
    const wchar_t* lastName;
  };
  // The count is of functions, not ids. IQVAnimationOptions has 15 functions for ids 1 to 8:
  // getNative and seven properties with a getter and a setter each. In the 0x6002 range the low
  // part is the slot index, so the 20 functions of IQVCommandList end at 0x60020013, 0x13 being
  // 19.
  const Expected expected[] = {
      {&IID_IQVTitleManager, 12, 1, 12, L"createCommandList"},
      {&IID_IQVTitle, 29, 1, 0x1e, L"execute"},
      {&IID_IQVCommandList, 20, 0x60020000, 0x60020013, L"setZoneState"},
      {&IID_IQVClient, 24, 1, 0x60020017, L"createAsyncProcessor"},
      {&IID_IQVAsyncProcessor, 3, 0x60020000, 0x60020002, L"close"},
      {&IID_IQVAnimation, 2, 1, 2, L"createChannel"},
      {&IID_IQVAnimationChannel, 8, 1, 5, L"addKeyframeWithTangents"},
      {&IID_IQVAnimationOptions, 15, 1, 8, L"watchID"},
  };
  for (const Expected& dual : expected) {
    auto members = membersOf(*dual.iid);
    // Must be fatal: front and back below are undefined on an empty list.
    ASSERT_EQ(members.size(), dual.count) << dual.lastName;
    EXPECT_EQ(members.front().first, dual.first) << dual.lastName;
    EXPECT_EQ(members.back().first, dual.last) << dual.lastName;
    EXPECT_EQ(members.back().second, dual.lastName);
  }
  // IQVTitle leaves 0x14 out; IQVClient switches to the high ids at roaCall.
  auto title = membersOf(IID_IQVTitle);
  // Up to the gap the id is the index plus one: index 18 has 0x13, which is 19. After it the id is
  // the index plus two, so the 29 members end at 0x1e, which is 30.
  EXPECT_EQ(title[18].first, 0x13);
  EXPECT_EQ(title[19].first, 0x15);
  auto client = membersOf(IID_IQVClient);
  EXPECT_EQ(client[20].first, 0x15);
  // Index 21 is 0x15, the same low part the id carries, so moving a member here would also change
  // its id.
  EXPECT_EQ(client[21].first, 0x60020015);
  EXPECT_EQ(client[21].second, L"roaCall");
}

}  // namespace
