// Connection points: advising, cookies, enumeration, the firing snapshot,
// and the class information of an object with events.
#include "tests/com/framework/fake_objects.h"

#include <gtest/gtest.h>

#include <olectl.h>

#include <functional>

#include "tests/support/allocation_probe.h"

namespace {

// A sink that answers IDispatch (and, when asked to, nothing at all).
class Sink : public ComObjectRoot<ComSingleThreaded>, public ComDispatch<IQVAnimation> {
public:
  using Interfaces = ComInterfaces<IQVAnimation, ComVia<IDispatch, IQVAnimation>>;
  // The sink is only connected and counted here, so its methods need no behaviour.
  HRESULT STDMETHODCALLTYPE getNative(int**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE createChannel(IQVAnimationChannel**) override { return E_NOTIMPL; }
};

// Offers IClassFactory and no IDispatch, which makes it a valid COM object that cannot take
// events.
class NotADispatch : public ComObjectRoot<ComSingleThreaded>, public IClassFactory {
public:
  using Interfaces = ComInterfaces<IClassFactory>;
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return E_NOTIMPL; }
};

class ConnectionPointTest : public ::testing::Test {
protected:
  void SetUp() override {
    ComObject<FakeAnimation>::create(source);
    ComPtr<IConnectionPointContainer> container = source.query<IConnectionPointContainer>();
    // The local container reference ends with SetUp; afterwards source and point are what the
    // fixture holds on the object.
    ASSERT_EQ(container->FindConnectionPoint(DIID_IQVCmdEvents, point.put()), S_OK);
    ComObject<Sink>::create(sink);
  }

  // Connects a sink that must be accepted and returns its cookie; refusals are tested by calling
  // Advise directly.
  DWORD advise(IUnknown* what) {
    DWORD cookie = 0;
    EXPECT_EQ(point->Advise(what, &cookie), S_OK);
    return cookie;
  }

  ComPtr<ComObject<FakeAnimation>> source;
  ComPtr<IConnectionPoint> point;
  ComPtr<ComObject<Sink>> sink;
};

TEST_F(ConnectionPointTest, CookiesCountFromOneAndReuseFreedSlots) {
  // The temporary pointer from query is released at the end of this line; the raw pointer stays
  // valid because the fixture's sink still holds the object.
  IUnknown* unknown = sink.query<IUnknown>().get();
  // The same sink may be connected several times, and each connection gets its own cookie.
  EXPECT_EQ(advise(unknown), 1u);
  EXPECT_EQ(advise(unknown), 2u);
  EXPECT_EQ(advise(unknown), 3u);
  EXPECT_EQ(point->Unadvise(2), S_OK);
  EXPECT_EQ(source->sinkCount(), 2u);
  // Slot 2 was freed above, so the new connection gets cookie 2 and not 4. A client that kept an
  // old cookie could therefore end somebody else's connection.
  EXPECT_EQ(advise(unknown), 2u);
  // 0 lies below the first cookie and 9 beyond the last slot.
  for (DWORD bad : {0u, 9u}) EXPECT_EQ(point->Unadvise(bad), CONNECT_E_NOCONNECTION);
  point->Unadvise(2);
  // Slot 2 is within the range but already empty, which must fail like an unknown cookie.
  EXPECT_EQ(point->Unadvise(2), CONNECT_E_NOCONNECTION);

  ComPtr<IEnumConnections> connections;
  ASSERT_EQ(point->EnumConnections(connections.put()), S_OK);
  CONNECTDATA data[4];
  ULONG fetched = 0;
  // Four were asked for and two are left, so Next answers S_FALSE and still delivers both.
  EXPECT_EQ(connections->Next(4, data, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2u);
  EXPECT_EQ(data[0].dwCookie, 1u);
  // The empty slot is skipped without renumbering: the second entry keeps cookie 3.
  EXPECT_EQ(data[1].dwCookie, 3u);
  // Next hands out each sink with a reference that the receiver must release.
  for (ULONG i = 0; i < fetched; ++i) data[i].pUnk->Release();
}

TEST_F(ConnectionPointTest, RefusesASinkWithoutDispatch) {
  ComPtr<ComObject<NotADispatch>> other;
  ComObject<NotADispatch>::create(other);
  // Starts at a value other than 0 so that the check below proves Advise resets the cookie when it
  // refuses.
  DWORD cookie = 7;
  EXPECT_EQ(point->Advise(other.query<IUnknown>().get(), &cookie), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(cookie, 0u);
  EXPECT_EQ(point->Advise(nullptr, &cookie), E_POINTER);
}

TEST_F(ConnectionPointTest, APointBelongsToItsContainer) {
  IID iid;
  point->GetConnectionInterface(&iid);
  EXPECT_EQ(iid, DIID_IQVCmdEvents);
  ComPtr<IConnectionPointContainer> container;
  point->GetConnectionPointContainer(container.put());
  // Only the IUnknown pointers may be compared, since COM guarantees one identity for that
  // interface alone.
  EXPECT_EQ(container.query<IUnknown>().get(), source.query<IUnknown>().get());
  ComPtr<IConnectionPoint> other;
  // IQVAnimation is an interface the object implements, not one it fires events on, so there is no
  // point for it.
  EXPECT_EQ(container->FindConnectionPoint(IID_IQVAnimation, other.put()), CONNECT_E_NOCONNECTION);

  ComPtr<IEnumConnectionPoints> points;
  container->EnumConnectionPoints(points.put());
  IConnectionPoint* listed[2] = {};
  ULONG fetched = 0;
  // Asks for two although one is expected, so a surplus point would show.
  points->Next(2, listed, &fetched);
  ASSERT_EQ(fetched, 1u);
  EXPECT_EQ(listed[0], point.get());
  listed[0]->Release();
}

TEST_F(ConnectionPointTest, ThePointKeepsItsObjectAlive) {
  // The point's reference is now the only thing holding the object; it must keep the object until
  // the point itself is let go.
  source = ComPtr<ComObject<FakeAnimation>>();
  EXPECT_EQ(FakeAnimation::live, 1);
  point = ComPtr<IConnectionPoint>();
  EXPECT_EQ(FakeAnimation::live, 0);
}

// Each allocation a call makes fails in turn: the call answers E_OUTOFMEMORY,
// never an exception, and keeps no reference it took (on the sinks or on
// the object, which the enumerated points count on).
TEST_F(ConnectionPointTest, OutOfMemoryIsAnAnswerAndLeaksNoReference) {
  ComPtr<IUnknown> unknown = sink.query<IUnknown>();
  ComPtr<IUnknown> object = source.query<IUnknown>();
  // One connection exists beforehand, so enumerating has a sink to take a reference on when an
  // allocation fails.
  advise(unknown.get());
  // Reads a count through the public interface: at 3, AddRef makes it 4 and Release returns 3
  // again.
  const auto references = [](IUnknown* of) {
    of->AddRef();
    return of->Release();
  };
  ComPtr<IConnectionPointContainer> container = source.query<IConnectionPointContainer>();
  struct Call {
    const char* name;
    std::function<HRESULT()> run;
  };
  DWORD cookie = 0;
  ComPtr<IEnumConnections> connections;
  ComPtr<IEnumConnectionPoints> points;
  const Call calls[] = {
      {"Advise", [&] { return point->Advise(unknown.get(), &cookie); }},
      {"EnumConnections", [&] { return point->EnumConnections(connections.put()); }},
      {"EnumConnectionPoints", [&] { return container->EnumConnectionPoints(points.put()); }},
  };
  for (const Call& call : calls) {
    // Measured anew for each call, because an earlier successful call may rightly keep references.
    const ULONG sinkBefore = references(unknown.get()), objectBefore = references(object.get());
    for (long long failing = 1;; ++failing) {
      // The target is relative to the allocations so far: with count at 40 and failing at 2 it is
      // 42. Each round moves the failure one allocation further into the call.
      AllocationProbe::failAt = AllocationProbe::count + failing;
      HRESULT result = call.run();
      // Switched off before the checks, whose own allocations would otherwise be hit.
      AllocationProbe::failAt = -1;
      // Success means the chosen allocation lies beyond those the call makes, so each of its own
      // has failed once.
      if (result == S_OK) break;
      EXPECT_EQ(result, E_OUTOFMEMORY) << call.name;
      EXPECT_EQ(references(unknown.get()), sinkBefore) << call.name;
      EXPECT_EQ(references(object.get()), objectBefore) << call.name;
      // Ends the loop if a call never succeeds.
      ASSERT_LT(failing, 100) << call.name;
    }
  }
  point->Unadvise(cookie);
}

TEST(ProvideClassInfoTest, GivesTheCoclassAndItsEvents) {
  ComPtr<ComObject<FakeAnimation>> object;
  ComObject<FakeAnimation>::create(object);
  ComPtr<IProvideClassInfo2> info = object.query<IProvideClassInfo2>();
  ComPtr<ITypeInfo> coclass;
  ASSERT_EQ(info->GetClassInfo(coclass.put()), S_OK);
  TYPEATTR* attributes = nullptr;
  coclass->GetTypeAttr(&attributes);
  EXPECT_EQ(attributes->guid, CLSID_Animation);
  EXPECT_EQ(attributes->typekind, TKIND_COCLASS);
  // The attributes belong to the type information and have to be given back to it.
  coclass->ReleaseTypeAttr(attributes);
  GUID events;
  EXPECT_EQ(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events), S_OK);
  EXPECT_EQ(events, DIID_IQVCmdEvents);
  EXPECT_EQ(info->GetGUID(7, &events), E_INVALIDARG);
}

}  // namespace
