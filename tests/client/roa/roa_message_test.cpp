// The request and reply forms of remote object access: their bytes, their
// debug forms, and replies from a hostile server.
#include "client/roa/log_safe_text.h"
#include "client/roa/roa_message.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_string.h"
#include "object/stream/persistent_exception.h"
#include "tests/support/allocation_probe.h"
#include "tests/support/failure_text.h"
#include "tests/support/item_hex.h"

#include <gtest/gtest.h>

#include <string>

namespace {

NBXPtr<NBXObject> int32Value(int value) { return NBXPtr<NBXObject>(new NBXAttributeInt32(value)); }

// The expected bytes are spelled out item by item instead of being taken from the writer, so a
// change to the written form fails the tests even if reader and writer still agree with each
// other.
std::string int32Object(int value) {
  return items({newObjectItem("NBXAttributeInt32"), kMarker, uint8Item(1), int32Item(value)});
}

std::string stringObject(const std::string& text) {
  return items({newObjectItem("NBXAttributeString"), kMarker, uint8Item(1), stringItem(text)});
}

// Only a persistent read exception counts as the expected failure. The tests compare the text with
// "", which stands for a read that went through.
std::string readFailureOf(const std::string& hex) {
  return failureOf<NBXPersistentReadException>(
      [&] { QVROAReply::read(bufferOf(bytesOfHex(hex))); });
}

}  // namespace

TEST(RoaMessage, RequestBytesOfEachKind) {
  struct Case {
    const char* name;
    QVROARequest request;
    std::string hex;
  };
  // A request is written as its object name, its kind, the number of arguments and then the
  // arguments. The name is a bare string item, while addText wraps its text in a string attribute,
  // so "x" appears below as a whole object.
  QVROARequest set("::A", QVROAKind::kSetAttr);
  set.addText("x");
  set.addArgument(int32Value(5));
  QVROARequest asyncSet("::A", QVROAKind::kSetAttrAsync);
  asyncSet.addText("x");
  // A null argument is still counted and written as a null item, so the count stays 2.
  asyncSet.addArgument(NBXPtr<NBXObject>());
  QVROARequest get("::A", QVROAKind::kGetAttr);
  get.addText("x");
  QVROARequest features("", QVROAKind::kFeatures);
  features.addArgument(int32Value(3));
  const Case cases[] = {
      {"set", set,
       items({stringItem("::A"), int32Item(1), uint32Item(2), stringObject("x"), int32Object(5)})},
      {"async set with a null value", asyncSet,
       items({stringItem("::A"), int32Item(257), uint32Item(2), stringObject("x"),
              kNullObjectItem})},
      {"get", get, items({stringItem("::A"), int32Item(2), uint32Item(1), stringObject("x")})},
      {"enumerate", QVROARequest("::A", QVROAKind::kEnumProps),
       items({stringItem("::A"), int32Item(5), uint32Item(0)})},
      {"features", features,
       items({stringItem(""), int32Item(7), uint32Item(1), int32Object(3)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hexOf(bytesOf(c.request.write())), c.hex);
    // The round trip is compared by debug form, which shows kind, object and arguments together.
    // The request is written a second time here, so write() must leave it unchanged.
    const QVROARequest back = QVROARequest::read(c.request.write());
    EXPECT_EQ(back.debugForm(), c.request.debugForm());
  }
}

TEST(RoaMessage, ReplyFormsRead) {
  const QVROAReply value = QVROAReply::read(bufferOf(
      bytesOfHex(items({int32Item(2), uint32Item(2), int32Object(640), kNullObjectItem}))));
  EXPECT_EQ(value.getKind(), QVROAReplyKind::kValue);
  // The null counts as a value and keeps its position. Dropping it would shift the values after
  // it, which callers match by index.
  ASSERT_EQ(value.getValues().size(), 2u);
  EXPECT_EQ(value.getValues()[0]->toString(), NBXString("640"));
  EXPECT_FALSE(value.getValues()[1]);
  EXPECT_EQ(value.debugForm(), NBXString("ROA-REPLY[VALUE,640,<NULL>]"));

  const QVROAReply none =
      QVROAReply::read(bufferOf(bytesOfHex(items({int32Item(0), uint32Item(0)}))));
  EXPECT_EQ(none.debugForm(), NBXString("ROA-REPLY[VOID]"));
  // The constructor takes a kind that it does not know, and the debug form shows it as a question
  // mark instead of failing.
  EXPECT_EQ(QVROAReply(99).debugForm(), NBXString("ROA-REPLY[?]"));
}

TEST(RoaMessage, DebugFormOfAnAsynchronousSet) {
  QVROARequest request("::Preview", QVROAKind::kSetAttrAsync);
  request.addText("width");
  request.addArgument(int32Value(640));
  EXPECT_EQ(request.debugForm(), NBXString("ROA-REQ[SET_ATTR_ASYNC,::Preview,width,640]"));
  // The comma after the kind belongs to the object name, so it stays even when the name is empty
  // and no arguments follow.
  EXPECT_EQ(QVROARequest("", 42).debugForm(), NBXString("ROA-REQ[?,]"));
}

// A reply value can only be of a persistent class, and the class name alone
// decides: nothing else is ever constructed.
TEST(RoaMessage, HostileValueClassesAreRefusedBeforeConstruction) {
  for (const char* name : {"QVAnimation", "QVClientTcp", "QVConnectListener",
                           "QVActivateAnimationOptionsObject", "NBXClass"}) {
    SCOPED_TRACE(name);
    // The data stops right after the marker. A reader that built the object first and checked
    // later would get past the name, while the refusals accepted below all concern the class
    // itself.
    const std::string failure =
        readFailureOf(items({int32Item(2), uint32Item(1), newObjectItem(name), kMarker}));
    EXPECT_NE(failure, "");
    // The wording depends on where the class is turned down: it may be unknown by name, or be
    // found and then not fit. Each of the three counts as a refusal, and the text is printed if
    // another one turns up.
    EXPECT_TRUE(failure.find("Bad type of created instance") != std::string::npos ||
                failure.find("Null pointer") != std::string::npos ||
                failure.find("Can't find class") != std::string::npos)
        << failure;
  }
}

TEST(RoaMessage, ShortRepliesFailWithoutReservingForTheirCount) {
  // Fewer values than the count says.
  EXPECT_NE(readFailureOf(items({int32Item(2), uint32Item(3), int32Object(1)})), "");
  // No count at all.
  EXPECT_NE(readFailureOf(items({int32Item(2)})), "");
  // An empty reply (a send that got nothing back) is no VOID.
  EXPECT_NE(readFailureOf(""), "");

  // A count of four thousand million over a few bytes costs nothing.
  AllocationProbe::largest = 0;
  // The count is 4,294,967,295. Room for that many pointers, even at four bytes each, would take
  // about 16 GB, so the reader may grow its list only as values really arrive. Here it reads one
  // and then runs out of data.
  EXPECT_NE(readFailureOf(items({int32Item(2), uint32Item(0xFFFFFFFFu), int32Object(1)})), "");
  // The probe was set to zero just before the read, so this bounds the largest single allocation
  // made since then, the helper's own hex and buffer work included.
  EXPECT_LT(AllocationProbe::largest, 4096u);
}

TEST(RoaMessage, ServerTextIsMadeLogSafe) {
  EXPECT_EQ(qvLogSafeText("Camera.A"), NBXString("Camera.A"));
  EXPECT_EQ(qvLogSafeText("x\nERROR: forged"), NBXString("x\\x0AERROR: forged"));
  // A backslash is doubled so that a text which already contains \x0A cannot be mistaken for an
  // escaped line break. Control characters and 0x7F become \x with two upper-case hex digits.
  EXPECT_EQ(qvLogSafeText(NBXString("a\\b\r\x7F", 5)), NBXString("a\\\\b\\x0D\\x7F"));
  // The length is given because the text holds a zero byte: read as a plain C string it would end
  // after "n", and the escape would not be tested.
  EXPECT_EQ(qvLogSafeText(NBXString("n\0l", 3)), NBXString("n\\x00l"));

  QVROAReply reply(QVROAReplyKind::kValue);
  reply.addValue(NBXPtr<NBXObject>(new NBXAttributeString("one\ntwo")));
  // The debug form escapes the values itself, so a reply can be logged on one line without its
  // caller doing so first.
  EXPECT_EQ(reply.debugForm(), NBXString("ROA-REPLY[VALUE,one\\x0Atwo]"));
}
