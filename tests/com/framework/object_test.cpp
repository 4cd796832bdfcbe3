// Object roots, interface lists, standalone and aggregated objects, class
// factories and the module's lock count.
#include "tests/com/com_test_support.h"
#include "tests/com/framework/fake_objects.h"

#include <gtest/gtest.h>

namespace {

TEST(ComObjectTest, AnswersItsInterfacesWithOneIdentity) {
  ComPtr<ComObject<FakeAnimation>> object;
  ASSERT_EQ(ComObject<FakeAnimation>::create(object), S_OK);
  ComPtr<IUnknown> unknown = object.query<IUnknown>();
  ComPtr<IDispatch> dispatch = object.query<IDispatch>();
  ComPtr<IQVAnimation> animation = object.query<IQVAnimation>();
  ASSERT_TRUE(unknown && dispatch && animation);
  // Whichever interface one starts from, asking for IUnknown must give the same pointer; COM
  // clients compare objects that way.
  EXPECT_EQ(animation.query<IUnknown>().get(), unknown.get());
  EXPECT_EQ(dispatch.query<IUnknown>().get(), unknown.get());
  EXPECT_TRUE(object.query<IConnectionPointContainer>());
  EXPECT_TRUE(object.query<IProvideClassInfo>());

  // A pointer that is not null at the start proves that a failed query clears it.
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(object->QueryInterface(IID_IQVTitle, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(object->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST(ComObjectTest, LastReleaseDestroysAndUnlocksTheModule) {
  // The checks are relative to this count, so locks held by something else would not disturb them.
  const LONG locks = ComModule::instance().getLockCount();
  {
    ComPtr<ComObject<FakeAnimation>> object;
    ComObject<FakeAnimation>::create(object);
    EXPECT_EQ(FakeAnimation::live, 1);
    EXPECT_EQ(ComModule::instance().getLockCount(), locks + 1);
    EXPECT_EQ(ComModule::instance().canUnloadNow(), S_FALSE);
    // AddRef raises the count to 2 and Release brings it back to 1, the reference object itself
    // holds until the block ends.
    object->AddRef();
    EXPECT_EQ(object->Release(), 1u);
  }
  EXPECT_EQ(FakeAnimation::live, 0);
  EXPECT_EQ(ComModule::instance().getLockCount(), locks);
  EXPECT_EQ(ComModule::instance().canUnloadNow(), S_OK);
}

TEST(ComObjectTest, FailedFinalConstructLeavesNothing) {
  // finalConstruct runs after the constructor has raised live, so a live count of 0 below shows
  // that the half-made object was destroyed.
  FakeAnimation::failConstruction = true;
  ComPtr<ComObject<FakeAnimation>> object;
  EXPECT_EQ(ComObject<FakeAnimation>::create(object), E_OUTOFMEMORY);
  // The switch is static and shared by the tests, so it is put back before the checks.
  FakeAnimation::failConstruction = false;
  EXPECT_FALSE(object);
  EXPECT_EQ(FakeAnimation::live, 0);
  EXPECT_EQ(ComModule::instance().canUnloadNow(), S_OK);
}

class ClassFactoryTest : public ::testing::Test {
protected:
  void SetUp() override { initTestModule(); }
};

TEST_F(ClassFactoryTest, CreatesByClassIdAndRefusesOthers) {
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(ComModule::instance().getClassObject(CLSID_Animation, IID_IClassFactory,
                                                 reinterpret_cast<void**>(factory.put())),
            S_OK);
  ComPtr<IQVAnimation> animation;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IQVAnimation, reinterpret_cast<void**>(animation.put())),
            S_OK);
  EXPECT_EQ(FakeAnimation::live, 1);
  // The factory keeps no reference to what it made: dropping this pointer destroys the object.
  animation = ComPtr<IQVAnimation>();
  EXPECT_EQ(FakeAnimation::live, 0);

  void* none = nullptr;
  // The object lacks this interface, so whatever was built for the request must be gone again when
  // the call fails.
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IQVTitle, &none), E_NOINTERFACE);
  EXPECT_EQ(FakeAnimation::live, 0);
  // CLSID_client is not in the class table that initTestModule sets up.
  EXPECT_EQ(ComModule::instance().getClassObject(CLSID_client, IID_IClassFactory, &none),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(none, nullptr);
}

// A constructor that runs out of memory is a failed creation, not an
// exception out of CreateInstance into the script host.
TEST_F(ClassFactoryTest, OutOfMemoryInTheConstructorIsAFailedCreation) {
  ComPtr<IClassFactory> factory;
  ComModule::instance().getClassObject(CLSID_Animation, IID_IClassFactory,
                                       reinterpret_cast<void**>(factory.put()));
  OuterUnknown outer;
  // The constructor throws std::bad_alloc before it raises live. Both creation paths, standalone
  // and aggregated, have to turn that into a result code.
  FakeAnimation::outOfMemory = true;
  void* standalone = reinterpret_cast<void*>(1);
  const HRESULT alone = factory->CreateInstance(nullptr, IID_IQVAnimation, &standalone);
  const HRESULT aggregated =
      factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner));
  FakeAnimation::outOfMemory = false;
  EXPECT_EQ(alone, E_OUTOFMEMORY);
  EXPECT_EQ(standalone, nullptr);
  EXPECT_EQ(aggregated, E_OUTOFMEMORY);
  EXPECT_EQ(outer.inner, nullptr);
  EXPECT_EQ(FakeAnimation::live, 0);
  // A creation that fails this early must also give back any lock it took, or the module could
  // never be unloaded.
  EXPECT_EQ(ComModule::instance().canUnloadNow(), S_OK);
}

TEST_F(ClassFactoryTest, LockServerHoldsTheModule) {
  ComPtr<IClassFactory> factory;
  ComModule::instance().getClassObject(CLSID_Animation, IID_IClassFactory,
                                       reinterpret_cast<void**>(factory.put()));
  factory->LockServer(TRUE);
  // No object exists here, so the lock alone holds the module.
  EXPECT_EQ(ComModule::instance().canUnloadNow(), S_FALSE);
  factory->LockServer(FALSE);
  // The factory pointer is still held at this point, so a reference to a factory does not count as
  // a lock.
  EXPECT_EQ(ComModule::instance().canUnloadNow(), S_OK);
}

TEST_F(ClassFactoryTest, AggregateDelegatesToItsOuterObject) {
  ComPtr<IClassFactory> factory;
  ComModule::instance().getClassObject(CLSID_Animation, IID_IClassFactory,
                                       reinterpret_cast<void**>(factory.put()));
  OuterUnknown outer;
  void* refused = nullptr;
  // An outer object may only ask for IUnknown. With any other interface it would never get the
  // inner object's own unknown, which it needs to control the inner object's lifetime.
  EXPECT_EQ(factory->CreateInstance(&outer, IID_IQVAnimation, &refused), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(FakeAnimation::live, 0);

  // This pointer is the inner object's own unknown, with a count separate from that of outer.
  ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.inner)), S_OK);
  IQVAnimation* animation = nullptr;
  // The outer object does not know this interface and forwards the request to inner.
  ASSERT_EQ(outer.QueryInterface(IID_IQVAnimation, reinterpret_cast<void**>(&animation)), S_OK);
  EXPECT_EQ(outer.refs, 2u);  // the inner interface counts on the outer object
  IUnknown* identity = nullptr;
  // The query goes through the inner interface and still ends at the outer object, which counts
  // it: refs goes from 2 to 3, and the two releases below bring it back to 1.
  animation->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
  EXPECT_EQ(identity, &outer);
  identity->Release();
  animation->Release();
  EXPECT_EQ(outer.refs, 1u);
  EXPECT_EQ(FakeAnimation::live, 1);

  // Releases the single reference that CreateInstance gave. OuterUnknown never does this itself,
  // so without this line the inner object would stay alive and keep the module locked.
  EXPECT_EQ(outer.inner->Release(), 0u);
  EXPECT_EQ(FakeAnimation::live, 0);
  EXPECT_EQ(ComModule::instance().canUnloadNow(), S_OK);
}

}  // namespace
