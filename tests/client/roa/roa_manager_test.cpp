// Remote object access against a scripted server: each operation's request,
// the reply forms, feature negotiation, the prefetch cache, and replies a
// client must not trust.
#include "client/roa/roa_exception.h"
#include "object/attribute/attribute_float.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_string.h"
#include "tests/client/roa/scripted_roa_server.h"
#include "tests/support/failure_text.h"
#include "tests/support/item_hex.h"
#include "tests/support/memory_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Kinds = std::vector<int32_t>;
using Texts = std::vector<std::string>;

// A server with a feature mask that answers gets from a table of values
// (an unknown attribute gives null) and sets with VOID.
class FeatureServer : public ScriptedRoaServer {
public:
  // The answering lambda captures this, so values that a test adds or changes after construction
  // are seen by the next request. For the same reason a FeatureServer must stay where it was
  // built: a copy's server would still read the first object's table. A test may replace server
  // later, which drops the mask and the table together.
  explicit FeatureServer(int32_t mask) {
    server = [this, mask](const QVROARequest& request) {
      switch (request.getKind()) {
        case QVROAKind::kFeatures:
          return valueReply(new NBXAttributeInt32(mask));
        case QVROAKind::kGetAttr:
          return valueReply(valueOf(request.getObject(), request.getArguments()[0]));
        case QVROAKind::kGetMultiAttr: {
          QVROAReply reply(QVROAReplyKind::kValue);
          const QVROAObjects& names = request.getArguments();
          // The arguments are a flat list of object, attribute, object, attribute. Each complete
          // pair gives one value in the same order, and an unknown attribute gives a null rather
          // than being left out, because the client matches values to pairs by position. A last
          // name without a partner is passed over by the i + 1 test.
          for (size_t i = 0; i + 1 < names.size(); i += 2)
            reply.addValue(NBXPtr<NBXObject>(valueOf(names[i]->toString(), names[i + 1])));
          return reply;
        }
        default:
          return QVROAReply(QVROAReplyKind::kVoid);
      }
    };
  }

  std::map<std::string, int> values;  // "object.attribute" -> value

private:
  // The key is the object's name, a dot and the attribute's text, so "::A" and "x" look up
  // "::A.x". The result is a new object or null, and the callers wrap it in an NBXPtr at once.
  NBXObject* valueOf(const NBXString& object, const NBXPtr<NBXObject>& attribute) {
    auto found = values.find(std::string(object.c_str()) + "." + attribute->toString().c_str());
    return found == values.end() ? nullptr : new NBXAttributeInt32(found->second);
  }
};

NBXPtr<NBXAttribute> int32(int value) { return NBXPtr<NBXAttribute>(new NBXAttributeInt32(value)); }

// A null becomes -1, so a missing value shows as a failed comparison instead of a null
// dereference. The values served in these tests are therefore kept different from -1.
int valueOf(const NBXPtr<NBXAttribute>& value) { return value ? value->getInt() : -1; }

}  // namespace

TEST(RoaManager, SetGetAndInvokeSendTheirRequests) {
  FeatureServer roa(0);
  roa.values["::A.x"] = 7;
  // This value lives on the stack, so the pointer handed to the set is made with false and must
  // not delete it. Reading it again after the call checks that the set left it intact.
  NBXAttributeInt32 callersValue(5);
  roa.remoteSetAttr("::A", "x", NBXPtr<NBXAttribute>(&callersValue, false));
  EXPECT_EQ(callersValue.getValue(), 5);  // still the caller's
  EXPECT_EQ(valueOf(roa.remoteGetAttr("::A", "x")), 7);
  EXPECT_FALSE(roa.remoteGetAttr("::A", "missing"));

  // From here on the kind of request no longer matters: whatever is sent gets 2.5 back.
  roa.server = [](const QVROARequest&) { return valueReply(new NBXAttributeFloat(2.5f)); };
  NBXPtr<NBXObject> arguments[] = {NBXPtr<NBXObject>(new NBXAttributeInt32(1)),
                                   NBXPtr<NBXObject>()};
  NBXPtr<NBXObject> result = roa.remoteInvoke("::Preview", "generateID", 2, arguments);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->toString(), NBXString("2.500000"));

  // The get of the missing attribute is sent like the other one. No kFeatures request appears,
  // since a plain set, get or invoke with nothing prefetched does not need the server's mask, and
  // so the indexes below start at the set.
  EXPECT_EQ(roa.kinds(), (Kinds{QVROAKind::kSetAttr, QVROAKind::kGetAttr, QVROAKind::kGetAttr,
                                QVROAKind::kInvoke}));
  EXPECT_EQ(roa.argumentTexts(0), (Texts{"x", "5"}));
  // The method's name travels as the first argument, ahead of the two real ones, and the null
  // argument keeps its place. The object is not among the arguments but in the request's own
  // field.
  EXPECT_EQ(roa.argumentTexts(3), (Texts{"generateID", "1", "<NULL>"}));
  EXPECT_EQ(roa.requests[3].request.getObject(), NBXString("::Preview"));
}

TEST(RoaManager, ReplyValuesThatAreNoAttributeGiveNull) {
  ScriptedRoaServer roa;
  // A VALUE reply whose value is a persistent object but no attribute.
  roa.rawReply = bytesOfHex(items({int32Item(2), uint32Item(1), kNullObjectItem}));
  EXPECT_FALSE(roa.remoteGetAttr("::A", "x"));
  // A VOID reply carries no value at all. Both the get and the invoke take that as null and do not
  // raise. The raw reply above was used up by the first get, so this function answers the rest.
  roa.server = [](const QVROARequest&) { return QVROAReply(QVROAReplyKind::kVoid); };
  EXPECT_FALSE(roa.remoteGetAttr("::A", "x"));
  NBXPtr<NBXObject> none = roa.remoteInvoke("::A", "m", 0, nullptr);
  EXPECT_FALSE(none);
}

TEST(RoaManager, ExceptionRepliesRaiseWithTheServersText) {
  ScriptedRoaServer roa;
  // The three forms are an exception with a text, one whose single value is null, and one with no
  // values. The last two have no text to show, so the client puts a fixed one after the same
  // prefix. The lambdas run in place because a reply is filled by addValue after it is made.
  const std::pair<QVROAReply, std::string> cases[] = {
      {[] {
         QVROAReply reply(QVROAReplyKind::kException);
         reply.addValue(NBXPtr<NBXObject>(new NBXAttributeString("object ::X not found!")));
         return reply;
       }(),
       "Remote exception: object ::X not found!"},
      {[] {
         QVROAReply reply(QVROAReplyKind::kException);
         reply.addValue(NBXPtr<NBXObject>());
         return reply;
       }(),
       "Remote exception: ? null reply ?"},
      {QVROAReply(QVROAReplyKind::kException), "Remote exception: ? bad reply ?"},
  };
  for (const auto& c : cases) {
    // The function refers to c, which lives for one turn of the loop, so it is set anew for each
    // case and called only within that turn.
    roa.server = [&](const QVROARequest&) { return c.first; };
    EXPECT_EQ(failureOf<QVROARemoteException>([&] { roa.remoteSetAttr("::X", "a", int32(1)); }),
              c.second);
  }
}

TEST(RoaManager, AHostileReplyFailsTheCall) {
  ScriptedRoaServer roa;
  // The class named here is not one that a reply value may have. The second reply announces five
  // values and ends before the first. The checks ask only that the call fails with some text, not
  // which one.
  roa.rawReply = bytesOfHex(items({int32Item(2), uint32Item(1), newObjectItem("QVAnimation")}));
  EXPECT_NE(failureOf([&] { roa.remoteGetAttr("::A", "x"); }), "");
  roa.rawReply = bytesOfHex(items({int32Item(2), uint32Item(5)}));
  EXPECT_NE(failureOf([&] { roa.remoteGetAttr("::A", "x"); }), "");
}

TEST(RoaManager, EnumeratedPropertiesKeepKnownClasses) {
  ScriptedRoaServer roa;
  roa.server = [](const QVROARequest&) {
    QVROAReply reply(QVROAReplyKind::kProps);
    // Names and classes alternate, so this is three pairs. The middle class is unknown here: its
    // pair is dropped with a warning, and "name" moves up to index 1. Its line break checks that
    // the class name is escaped before it reaches the log.
    for (const char* text : {"width", "NBXAttributeInt32", "mode", "Fancy\nClass", "name",
                             "NBXAttributeString"})
      reply.addValue(NBXPtr<NBXObject>(new NBXAttributeString(text)));
    return reply;
  };
  MemoryLog log;
  QVROAProperties properties;
  roa.remoteEnumProps("::Preview", properties);
  ASSERT_EQ(properties.size(), 2u);
  EXPECT_EQ(properties[0].first, NBXString("width"));
  EXPECT_EQ(properties[0].second, NBXAttributeInt32::staticClass());
  EXPECT_EQ(properties[1].first, NBXString("name"));
  EXPECT_EQ(log.reports(),
            (Texts{"WARNING |Remote class Fancy\\x0AClass not found in local eoe!"}));

  // Pairs must be complete and non-null.
  roa.server = [](const QVROARequest&) {
    QVROAReply reply(QVROAReplyKind::kProps);
    reply.addValue(NBXPtr<NBXObject>(new NBXAttributeString("width")));
    return reply;
  };
  // One text is half a pair. It is refused as a bad reply, where an unknown class only costs its
  // own pair.
  EXPECT_EQ(failureOf<QVROABadReply>([&] { roa.remoteEnumProps("::A", properties); }),
            "Bad ROA reply: properties without their class");
  roa.server = [](const QVROARequest&) {
    QVROAReply reply(QVROAReplyKind::kProps);
    reply.addValue(NBXPtr<NBXObject>(new NBXAttributeString("width")));
    reply.addValue(NBXPtr<NBXObject>());
    return reply;
  };
  EXPECT_EQ(failureOf<QVROABadReply>([&] { roa.remoteEnumProps("::A", properties); }),
            "Bad ROA reply: a null property");
  // Still the two entries of the first call: neither failed call added to the caller's list or
  // emptied it.
  EXPECT_EQ(properties.size(), 2u);
}

TEST(RoaManager, AsynchronousSetFollowsTheServersFeatures) {
  struct Case {
    int32_t mask;
    Kinds expected;
    bool lastSynchronous;
  };
  // Only bit 1 of the mask decides. Mask 3 holds it (1 + 2) and sends the asynchronous kind, while
  // 2 and 0 lack it and fall back to an ordinary set that waits for its reply.
  const Case cases[] = {
      {1, {QVROAKind::kFeatures, QVROAKind::kSetAttrAsync}, false},
      {3, {QVROAKind::kFeatures, QVROAKind::kSetAttrAsync}, false},
      {2, {QVROAKind::kFeatures, QVROAKind::kSetAttr}, true},
      {0, {QVROAKind::kFeatures, QVROAKind::kSetAttr}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    // A new manager for each case, because the answer to the features question is kept and would
    // carry over to the next mask.
    FeatureServer roa(c.mask);
    roa.remoteSetAttrAsync("::A", "x", int32(1));
    EXPECT_EQ(roa.kinds(), c.expected);
    EXPECT_EQ(roa.requests.back().synchronous, c.lastSynchronous);
    EXPECT_EQ(roa.argumentTexts(0), (Texts{"3"}));  // the wanted mask
    // The question concerns the server and no object on it, so the object name is empty.
    EXPECT_EQ(roa.requests[0].request.getObject(), NBXString(""));
  }
}

TEST(RoaManager, NegotiationIsAskedOnceUnlessItFailed) {
  // Bit 1 only: asynchronous sets, and no cache for fetchGet.
  FeatureServer offersAsync(1);
  offersAsync.fetchGet("::A", "x");
  offersAsync.values["::A.x"] = 4;
  EXPECT_EQ(valueOf(offersAsync.remoteGetAttr("::A", "x")), 4);
  EXPECT_EQ(offersAsync.kinds(), (Kinds{QVROAKind::kFeatures, QVROAKind::kGetAttr}));

  // A server that does not know the question is not asked again.
  ScriptedRoaServer refuses;
  refuses.server = [](const QVROARequest& request) {
    QVROAReply reply(request.getKind() == QVROAKind::kFeatures ? QVROAReplyKind::kException
                                                               : QVROAReplyKind::kVoid);
    if (request.getKind() == QVROAKind::kFeatures)
      reply.addValue(NBXPtr<NBXObject>(new NBXAttributeString("Bad ROA request")));
    return reply;
  };
  EXPECT_FALSE(refuses.hasFeature(1));
  EXPECT_FALSE(refuses.hasFeature(2));
  refuses.remoteSetAttrAsync("::A", "x", int32(1));
  EXPECT_EQ(refuses.kinds(), (Kinds{QVROAKind::kFeatures, QVROAKind::kSetAttr}));
  EXPECT_EQ(refuses.abandoned, 0);

  // A failed question is asked again at the next test. Only a broken
  // stream abandons the connection it failed on rather than read on; a
  // refused request and a whole reply that does not decode leave it be.
  const struct {
    const char* what;
    std::function<void(ScriptedRoaServer&)> fail;
    int abandoned;
    Kinds asked;  // what reached the server
  } failures[] = {
      {"broken stream", [](ScriptedRoaServer& roa) { roa.failingSends = 1; }, 1,
       {QVROAKind::kFeatures}},
      {"refused request",
       [](ScriptedRoaServer& roa) {
         roa.failingSends = 1;
         roa.refusing = true;
       },
       0,
       {QVROAKind::kFeatures}},
      {"reply that does not decode",
       [](ScriptedRoaServer& roa) {
         roa.rawReply = bytesOfHex(items({int32Item(2), uint32Item(1)}));
       },
       0,
       {QVROAKind::kFeatures, QVROAKind::kFeatures}},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.what);
    FeatureServer roa(3);
    failure.fail(roa);
    EXPECT_FALSE(roa.hasFeature(1));
    EXPECT_EQ(roa.abandoned, failure.abandoned);
    EXPECT_TRUE(roa.hasFeature(1));
    EXPECT_EQ(roa.kinds(), failure.asked);
  }

  // A mask that is no attribute, or none at all, offers nothing.
  ScriptedRoaServer odd;
  odd.rawReply = bytesOfHex(items({int32Item(2), uint32Item(1), kNullObjectItem}));
  EXPECT_FALSE(odd.hasFeature(3));
  EXPECT_EQ(odd.abandoned, 0);
}

TEST(RoaManager, PrefetchedAttributesComeInOneRoundTripAndOnce) {
  FeatureServer roa(3);
  roa.values["::a.x"] = 1;
  roa.values["::a.y"] = 2;
  // fetchGet only notes what will be wanted. The sole request so far is the features question,
  // asked by the first call and not by the second.
  roa.fetchGet("::a", "x");
  roa.fetchGet("::a", "y");
  EXPECT_EQ(roa.kinds(), (Kinds{QVROAKind::kFeatures}));

  // The first get that needs a noted attribute sends all the noted pairs in one request, here x
  // and y, and keeps y's value for later.
  EXPECT_EQ(valueOf(roa.remoteGetAttr("::a", "x")), 1);
  EXPECT_EQ(roa.kinds(), (Kinds{QVROAKind::kFeatures, QVROAKind::kGetMultiAttr}));
  EXPECT_EQ(roa.argumentTexts(1), (Texts{"::a", "x", "::a", "y"}));
  EXPECT_EQ(roa.requests[1].request.getObject(), NBXString(""));

  EXPECT_EQ(valueOf(roa.remoteGetAttr("::a", "y")), 2);
  EXPECT_EQ(roa.requests.size(), 2u);  // y had arrived

  // The new value can only show if the client asks again, since a prefetched value is handed out
  // once.
  roa.values["::a.x"] = 10;
  EXPECT_EQ(valueOf(roa.remoteGetAttr("::a", "x")), 10);  // consumed: asked anew
  // Object and attribute both appear, so this was again a multi-get and not a plain get, whose
  // only argument would be "x". The pair for y is not sent along, though its value has been taken
  // too.
  EXPECT_EQ(roa.argumentTexts(2), (Texts{"::a", "x"}));
}

TEST(RoaManager, AnAttributeThatCameBackEmptyIsAskedForAgain) {
  FeatureServer roa(3);
  roa.fetchGet("::a", "x");
  // A null is not kept as an answer. The entry stays unfilled, so the next get sends a second
  // multi-get and finds the 5.
  EXPECT_FALSE(roa.remoteGetAttr("::a", "x"));  // the server had none
  roa.values["::a.x"] = 5;
  EXPECT_EQ(valueOf(roa.remoteGetAttr("::a", "x")), 5);
  EXPECT_EQ(roa.kinds(),
            (Kinds{QVROAKind::kFeatures, QVROAKind::kGetMultiAttr, QVROAKind::kGetMultiAttr}));

  // A reply with fewer values than pairs leaves the rest empty, and only
  // the entries still wanted are asked again.
  roa.fetchGet("::a", "x");
  roa.fetchGet("::b", "z");
  // Whatever is asked now gets a single value. The mask is already known, so this does not disturb
  // the negotiation.
  roa.server = [](const QVROARequest&) { return valueReply(new NBXAttributeInt32(8)); };
  EXPECT_EQ(valueOf(roa.remoteGetAttr("::b", "z")), -1);  // pairs in order: ::a.x got the 8
  EXPECT_EQ(valueOf(roa.remoteGetAttr("::a", "x")), 8);
  // One features question and three multi-gets. The 8 for ::a.x came with the request made for
  // ::b.z, so the last get sent nothing.
  EXPECT_EQ(roa.requests.size(), 4u);
}

TEST(RoaManager, ANewServerIsAskedAfresh) {
  FeatureServer roa(3);
  roa.values["::a.x"] = 1;
  roa.fetchGet("::a", "x");
  EXPECT_TRUE(roa.hasFeature(2));

  // Both the mask and the noted pair must go. If ::a.x stayed noted, the next get would send a
  // multi-get to a server that may not know that kind.
  roa.forgetServer();  // a new connection, perhaps to an older server
  roa.server = [](const QVROARequest& request) {
    return request.getKind() == QVROAKind::kFeatures ? valueReply(new NBXAttributeInt32(0))
                                                     : valueReply(new NBXAttributeInt32(6));
  };
  EXPECT_EQ(valueOf(roa.remoteGetAttr("::a", "x")), 6);  // no cache: a plain get
  roa.remoteSetAttrAsync("::a", "x", int32(1));
  // The second features question comes after the get, not before it: a plain get does not need the
  // mask, and the asynchronous set is the first call that does. The mask is now 0, so that set
  // goes out as a synchronous one.
  EXPECT_EQ(roa.kinds(), (Kinds{QVROAKind::kFeatures, QVROAKind::kGetAttr, QVROAKind::kFeatures,
                                QVROAKind::kSetAttr}));
}
