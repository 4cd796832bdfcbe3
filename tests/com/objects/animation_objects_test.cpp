// The animation, channel and options objects through their interfaces, and
// the start options a script passes to animate.
#include "com/conversion/animation_options_conversion.h"
#include "com/framework/object.h"
#include "com/objects/animation.h"
#include "com/objects/animation_channel.h"
#include "com/objects/animation_options.h"
#include "tests/com/com_test_support.h"
#include "tests/support/failure_text.h"
#include "tests/support/memory_log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the COM objects against the native animation behind them: values go in through the
// interfaces and are read back both there and from the native object. Most cases start from a
// fixture with one animation and one channel. Getters return strings the caller owns, so they pass
// through a helper that copies and frees them, while strings passed in are freed by the test after
// the call. The last part turns script arguments into start options and shows which objects are
// accepted for that.
std::wstring taken(BSTR text) {
  std::wstring value = text ? text : L"";
  SysFreeString(text);
  return value;
}

// Starts with one channel already made, so a test that adds another finds two. ASSERT in SetUp is
// fatal: if either creation fails, the test body does not run with null pointers.
class AnimationObjectsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(ComObject<CAnimation>::create(animation), S_OK);
    ASSERT_EQ(animation->createChannel(channel.put()), S_OK);
  }

  ComPtr<ComObject<CAnimation>> animation;
  ComPtr<IQVAnimationChannel> channel;
};

TEST_F(AnimationObjectsTest, ChannelsAreAppendedInOrder) {
  ComPtr<IQVAnimationChannel> second;
  ASSERT_EQ(animation->createChannel(second.put()), S_OK);
  EXPECT_NE(second.get(), channel.get());
  BSTR first = SysAllocString(L"first");
  // Only the first channel gets a text. Finding it at the front of the native list shows that the
  // second was added behind it.
  channel->put_destination(first);
  SysFreeString(first);
  const QVAnimation::Channels& channels = animation->animation()->getChannels();
  ASSERT_EQ(channels.size(), 2u);
  EXPECT_STREQ(channels.front().getDestination().c_str(), "first");
  int* native = nullptr;
  // getNative hands out the native animation typed as int*. The cast back is valid only for
  // objects of this module, which the conversion test at the end relies on.
  animation->getNative(&native);
  EXPECT_EQ(reinterpret_cast<QVAnimation*>(native), animation->animation());
}

TEST_F(AnimationObjectsTest, ChannelTextsRoundTrip) {
  struct Case {
    const wchar_t* destination;
    const wchar_t* readBack;
    const char* target;
  };
  // The part before the colon becomes the target address. Without a colon the target is empty, and
  // the text still reads back as it was written.
  const Case cases[] = {
      {L"a/b:msg.ch", L"a/b:msg.ch", "a/b"},
      {L"msg.ch", L"msg.ch", ""},
  };
  for (const Case& test : cases) {
    BSTR text = SysAllocString(test.destination);
    EXPECT_EQ(channel->put_destination(text), S_OK);
    SysFreeString(text);
    BSTR back = nullptr;
    EXPECT_EQ(channel->get_destination(&back), S_OK);
    EXPECT_EQ(taken(back), test.readBack);
    EXPECT_STREQ(animation->animation()->getChannels().front().getTargetAddress().c_str(), test.target);
  }
  // "sideways" is no known mode. After it the channel reads CONSTANT, not the unknown text.
  BSTR mode = SysAllocString(L"sideways");
  channel->put_after(mode);
  SysFreeString(mode);
  BSTR after = nullptr;
  channel->get_after(&after);
  EXPECT_EQ(taken(after), L"CONSTANT");
  // The other end gets a different mode, so a mix-up of before and after would be noticed.
  mode = SysAllocString(L"CYCLE");
  channel->put_before(mode);
  SysFreeString(mode);
  BSTR before = nullptr;
  channel->get_before(&before);
  EXPECT_EQ(taken(before), L"CYCLE");
}

TEST_F(AnimationObjectsTest, KeyframesTakeTimesInSecondsAndKnownInterpolations) {
  BSTR linear = SysAllocString(L"LINEAR");
  BSTR unknown = SysAllocString(L"wobbly");
  // The later key is added first, so the order checked below can only come from sorting by time.
  // The third argument is the incoming interpolation, the fourth the outgoing one.
  EXPECT_EQ(channel->addKeyframe(2.0f, 10.0f, linear, unknown), S_OK);
  EXPECT_EQ(channel->addKeyframeWithTangents(0.5f, 1.0f, unknown, linear, 1, 2, 3, 4), S_OK);
  SysFreeString(linear);
  SysFreeString(unknown);
  const auto& keys = animation->animation()->getChannels().front().getKeyframes();
  ASSERT_EQ(keys.size(), 2u);
  // The key added second, at 0.5 seconds, comes first.
  EXPECT_EQ(keys[0].time, QVTime(0.5f));
  EXPECT_EQ(keys[1].time, QVTime(2.0f));
  EXPECT_EQ(keys[1].in.interpolation, QVInterpolation::kLinear);
  // An interpolation name that is not known falls back to smooth and the call still succeeds.
  EXPECT_EQ(keys[1].out.interpolation, QVInterpolation::kSmooth);
  EXPECT_EQ(keys[0].in.interpolation, QVInterpolation::kSmooth);
}

TEST_F(AnimationObjectsTest, AChannelOutlivesItsAnimationObject) {
  // Assigning an empty pointer gives up the fixture's only reference to the animation. The calls
  // below work only if the channel itself keeps alive what it writes to.
  animation = ComPtr<ComObject<CAnimation>>();
  BSTR text = SysAllocString(L"x:y.z");
  EXPECT_EQ(channel->put_destination(text), S_OK);
  SysFreeString(text);
  BSTR back = nullptr;
  channel->get_destination(&back);
  EXPECT_EQ(taken(back), L"x:y.z");
}

TEST(AnimationChannelTest, AnUnboundChannelRefusesEveryMember) {
  ComPtr<ComObject<CAnimationChannel>> unbound;
  // Made directly and not by createChannel, so it belongs to no animation.
  ComObject<CAnimationChannel>::create(unbound);
  // A pointer that is neither null nor real. The getter has to overwrite it with null even though
  // it fails, because a caller might otherwise free garbage. It is never read or freed here.
  BSTR text = reinterpret_cast<BSTR>(1);
  EXPECT_EQ(unbound->get_destination(&text), E_INVALIDARG);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(unbound->put_after(nullptr), E_INVALIDARG);
  EXPECT_EQ(unbound->addKeyframe(0, 0, nullptr, nullptr), E_INVALIDARG);
}

TEST(AnimationOptionsTest, StartsWithTheDefaults) {
  ComPtr<ComObject<CAnimationOptions>> options;
  ComObject<CAnimationOptions>::create(options);
  // The numbers start at values other than the expected defaults, so a getter that writes nothing
  // is caught.
  float offset = -1, skip = -1, end = 0;
  long finish = 0;
  int watch = -1;
  BSTR mode = nullptr, name = nullptr;
  options->get_offset(&offset);
  options->get_skip(&skip);
  options->get_end(&end);
  options->get_enableFinish(&finish);
  options->get_watchID(&watch);
  options->get_playMode(&mode);
  options->get_name(&name);
  EXPECT_EQ(offset, 0.0f);
  EXPECT_EQ(skip, 0.0f);
  // Comparing for equality works because the literal is exactly a float: 8796093 times 1048576,
  // the spacing of floats of this size.
  EXPECT_EQ(end, 9223372013568.0f);
  EXPECT_EQ(finish, 1);
  EXPECT_EQ(watch, 0);
  EXPECT_EQ(taken(mode), L"FORWARD");
  EXPECT_EQ(taken(name), L"");
}

TEST(AnimationOptionsTest, AnUnknownPlayModeKeepsTheModeAndWarns) {
  // Made before the options, so that it is in place when the warning is written.
  MemoryLog log;
  ComPtr<ComObject<CAnimationOptions>> options;
  ComObject<CAnimationOptions>::create(options);
  BSTR stop = SysAllocString(L"STOP");
  // The unknown name contains a known one. A lookup that searched for part of the text would take
  // it for STOP.
  BSTR prefixed = SysAllocString(L"MSTOP");
  options->put_playMode(stop);
  options->put_playMode(prefixed);
  SysFreeString(stop);
  SysFreeString(prefixed);
  BSTR mode = nullptr;
  options->get_playMode(&mode);
  EXPECT_EQ(taken(mode), L"STOP");
  // One report for two calls: the valid STOP is accepted silently.
  ASSERT_EQ(log.reports().size(), 1u);
  EXPECT_NE(log.reports()[0].find("Unknown playMode type MSTOP"), std::string::npos);
}

// An IQVAnimationOptions of somebody else's.
class ForeignOptions : public ComObjectRoot<ComSingleThreaded>, public ComDispatch<IQVAnimationOptions> {
public:
  using Interfaces = ComInterfaces<IQVAnimationOptions, ComVia<IDispatch, IQVAnimationOptions>>;
  // Succeeds with an address in the lowest 64 KB, which Windows never maps. A conversion that
  // trusted the interface alone and used this as a native object would crash the test.
  HRESULT STDMETHODCALLTYPE getNative(int** native) override {
    *native = reinterpret_cast<int*>(0x1234);  // never to be read
    return S_OK;
  }
  // The properties refuse as well, so options cannot be copied from such an object one property at
  // a time.
  HRESULT STDMETHODCALLTYPE get_offset(float*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_offset(float) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_skip(float*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_skip(float) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_end(float*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_end(float) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_playMode(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_playMode(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_enableFinish(long*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_enableFinish(long) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_name(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_name(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_watchID(int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_watchID(int) override { return E_NOTIMPL; }
};

TEST(AnimationOptionsConversionTest, ReadsOnlyThisModulesOptions) {
  ComPtr<ComObject<CAnimationOptions>> options;
  ComObject<CAnimationOptions>::create(options);
  options->put_watchID(4);
  options->put_offset(1.5f);
  // The temporary pointer releases its reference at the end of this statement. The raw one stays
  // valid because options still holds the object.
  IDispatch* own = options.query<IDispatch>().get();
  QVActivateAnimationOptions read = variantToAnimationOptions(objectValue(own));
  EXPECT_EQ(read.getWatchID(), 4);
  EXPECT_EQ(read.getOffsetToFloat(), 1.5f);
  // A VBScript variable arrives by reference.
  VARIANT inner = objectValue(own);
  VARIANT reference;
  reference.vt = VT_BYREF | VT_VARIANT;
  // The reference only points at inner, which therefore has to outlive the conversion.
  reference.pvarVal = &inner;
  EXPECT_EQ(variantToAnimationOptions(reference).getWatchID(), 4);

  // An argument left out is no error and gives the defaults, here watch id 0.
  EXPECT_EQ(variantToAnimationOptions(missingValue()).getWatchID(), 0);

  ComPtr<ComObject<ForeignOptions>> foreign;
  ComObject<ForeignOptions>::create(foreign);
  EXPECT_EQ(failureOf([&] { variantToAnimationOptions(objectValue(foreign.query<IDispatch>().get())); }),
            "Illegal Argument Exception, Object is not anim options");
  // A null object is not the same as an argument left out: it is refused with the text used for a
  // foreign object.
  EXPECT_EQ(failureOf([&] { variantToAnimationOptions(objectValue(nullptr)); }),
            "Illegal Argument Exception, Object is not anim options");
}

}  // namespace
