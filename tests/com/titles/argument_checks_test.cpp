// Arguments no script can make, refused before anything is sent: arrays of
// the wrong shape or element type for roaCall, and command lists that are
// not this module's for execute; and a title's S_FALSE answer.
#include "com/framework/object.h"
#include "com/framework/variant.h"
#include "com/objects/client.h"
#include "com/objects/title.h"
#include "com/objects/title_manager.h"
#include "tests/com/com_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const wchar_t kBadArray[] = L"Illegal Argument Exception, roaCall wants a one-dimensional array of values";

class ArgumentChecksTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(ComObject<CTitleManager>::create(manager), S_OK);
    ComPtr<IQVClient> face;
    manager->getClient(face.put());
    client = face;
    ASSERT_EQ(ComObject<CTitle>::create(title), S_OK);
    title->setManager(manager.get());
  }

  // roaCall's answer and the error record it leaves.
  std::wstring roaCall(SAFEARRAY* array) {
    ComBstr object(SysAllocString(L"::Obj")), method(SysAllocString(L"m"));
    VARIANT result;
    HRESULT status = client->roaCall(object.get(), method.get(), array, &result);
    EXPECT_EQ(status, E_FAIL);
    EXPECT_EQ(result.vt, VT_EMPTY);
    return takeErrorRecord(&CLSID_client);
  }

  ComPtr<ComObject<CTitleManager>> manager;
  ComPtr<IQVClient> client;
  ComPtr<ComObject<CTitle>> title;
};

TEST_F(ArgumentChecksTest, RoaCallRefusesArraysOfOtherShapesAndTypes) {
  EXPECT_EQ(roaCall(nullptr), kBadArray);

  SAFEARRAYBOUND square[2] = {{2, 0}, {2, 0}};
  SAFEARRAY* twoDimensions = SafeArrayCreate(VT_VARIANT, 2, square);
  EXPECT_EQ(roaCall(twoDimensions), kBadArray);
  SafeArrayDestroy(twoDimensions);

  SAFEARRAY* numbers = SafeArrayCreateVector(VT_I4, 0, 3);
  EXPECT_EQ(roaCall(numbers), kBadArray);
  SafeArrayDestroy(numbers);

  // An element no attribute can hold fails the conversion; the array is
  // left unlocked.
  SAFEARRAY* values = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  LONG index = 0;
  VARIANT unknown;
  unknown.vt = VT_UNKNOWN;
  unknown.punkVal = nullptr;
  SafeArrayPutElement(values, &index, &unknown);
  EXPECT_EQ(roaCall(values), L"Illegal Argument Exception, unsupported value type");
  EXPECT_EQ(values->cLocks, 0u);
  SafeArrayDestroy(values);
}

TEST_F(ArgumentChecksTest, ExecuteTakesOnlyThisModulesCommandLists) {
  OuterUnknown foreign;  // answers nothing but IUnknown
  EXPECT_EQ(title->execute(reinterpret_cast<IQVCommandList*>(&foreign), missingValue()), E_FAIL);
  EXPECT_EQ(takeErrorRecord(&IID_IQVTitle), L"Null pointer to CCommandList");
  EXPECT_EQ(title->execute(nullptr, missingValue()), E_FAIL);
  EXPECT_EQ(takeErrorRecord(&IID_IQVTitle), L"Null pointer to CCommandList");
  EXPECT_EQ(foreign.refs, 1u);
}

TEST_F(ArgumentChecksTest, ProjectOfATitleWithoutNodeWaitsForTheNode) {
  ComBstr project(SysAllocString(L"Show"));
  EXPECT_EQ(title->setProject(project.get()), S_FALSE);
}

}  // namespace
