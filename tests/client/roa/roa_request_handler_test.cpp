// The serving side, through a client manager whose link is the handler
// itself: each kind served by reflection, and the failures it answers.
#include "bindings/binding.h"
#include "client/roa/roa_exception.h"
#include "client/roa/roa_manager.h"
#include "client/roa/roa_request_handler.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_string.h"
#include "object/reflection/declared_attribute_ex.h"
#include "object/reflection/method.h"
#include "tests/support/failure_text.h"
#include "tests/support/memory_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A served object: a declared attribute "camera" and a method "zoom".
class TestCamera : public NBXObject {
public:
  const NBXClass* getClass() const override { return staticClass(); }
  static NBXClass* staticClass();

  NBXString camera = "A";
  int zoomed = 0;
};

// It stores the factor and returns its double, so a test can tell the effect on the object from
// the result: 4 leaves zoomed at 4 and gives 8. It is a constexpr object because the binding takes
// it as a template argument.
constexpr auto zoom = [](TestCamera& self, int32_t factor) {
  self.zoomed = factor;
  return factor * 2;
};

NBXClass* TestCamera::staticClass() {
  // The class is built on the first call, and later calls return the same pointer. Registration
  // under its name thus happens once, and classes can be compared by address.
  static NBXClass* const descriptor = [] {
    NBXClassEx* type = NBXClassEx::createNamed("TestCamera", NBXModifiers::kClass);
    auto* attribute = new NBXDeclaredAttributeEx;
    attribute->setName("camera");
    attribute->setType(NBXAttributeString::staticClass());
    // The casts in getter and setter hold because the attribute is declared on this class alone,
    // so the object passed in must be a TestCamera. The getter returns a new attribute each time,
    // and changing that does not change the camera.
    attribute->setGetter([](NBXObject* object) {
      return NBXPtr<NBXObject>(new NBXAttributeString(static_cast<TestCamera*>(object)->camera));
    });
    attribute->setSetter([](NBXObject* object, NBXPtr<NBXObject> value) {
      static_cast<TestCamera*>(object)->camera = value->toString();
    });
    type->addDeclaredAttribute(attribute);
    type->addMethod(NBXBinding<TestCamera>::method<zoom, NBXReturns<NBXAttributeInt32>,
                                                   NBXValue<NBXAttributeInt32>>("zoom"));
    return type;
  }();
  return descriptor;
}

class Served : public QVROARequestHandler {
public:
  // The pointer leads to a member, so Served keeps ownership and must outlive the request. Null
  // means that the name is unknown, which the handler reports as "object ... not found!".
  NBXObject* resolve(const NBXString& name) override {
    return name == "::Camera" ? &camera : nullptr;
  }
  TestCamera camera;
};

// A client whose every request the handler answers.
class Loopback : public QVROAManager {
public:
  Served served;
  int asynchronousReplies = 0;

protected:
  // The handler runs inside the call, so even an asynchronous request has taken effect when send
  // returns. Both directions still pass through their written bytes, as they would on a real link.
  void send(NBXBuffer& reply, const NBXBuffer& request, bool synchronous) override {
    reply = served.handleRequest(request);
    // An asynchronous request must leave the reply empty, since nobody reads one. This counts the
    // times that rule is broken, and the tests expect zero.
    if (!synchronous && reply.getSize() != 0) ++asynchronousReplies;
  }
};

NBXPtr<NBXAttribute> text(const char* value) {
  return NBXPtr<NBXAttribute>(new NBXAttributeString(value));
}

}  // namespace

TEST(RoaRequestHandler, ServesAttributesMethodsAndFeatures) {
  Loopback roa;
  // Asking first also settles the negotiation: the handler offers both features, so the calls
  // below take the asynchronous and the prefetching paths instead of their fallbacks.
  EXPECT_TRUE(roa.hasFeature(QVROAManager::kAsyncSetFeature));
  EXPECT_TRUE(roa.hasFeature(QVROAManager::kMultiGetFeature));

  roa.remoteSetAttr("::Camera", "camera", text("B"));
  EXPECT_EQ(roa.served.camera.camera, NBXString("B"));
  roa.remoteSetAttrAsync("::Camera", "camera", text("C"));
  EXPECT_EQ(roa.served.camera.camera, NBXString("C"));
  EXPECT_EQ(roa.asynchronousReplies, 0);

  roa.fetchGet("::Camera", "camera");
  // Having been noted by fetchGet, the attribute is fetched through the handler's multi-get. "C"
  // shows that it reads the value left by the asynchronous set.
  NBXPtr<NBXAttribute> camera = roa.remoteGetAttr("::Camera", "camera");
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->toString(), NBXString("C"));

  NBXPtr<NBXObject> factor[] = {NBXPtr<NBXObject>(new NBXAttributeInt32(4))};
  NBXPtr<NBXObject> result = roa.remoteInvoke("::Camera", "zoom", 1, factor);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->toString(), NBXString("8"));
  EXPECT_EQ(roa.served.camera.zoomed, 4);

  QVROAProperties properties;
  roa.remoteEnumProps("::Camera", properties);
  ASSERT_EQ(properties.size(), 2u);
  EXPECT_EQ(properties[0].first, NBXString("camera"));
  EXPECT_EQ(properties[0].second, NBXAttributeString::staticClass());
  // Methods are listed with the attributes and after them. A method has no value type to name, so
  // its class is given as NBXMethod.
  EXPECT_EQ(properties[1].first, NBXString("zoom"));
  EXPECT_EQ(properties[1].second, NBXMethod::staticClass());
}

TEST(RoaRequestHandler, FailuresComeBackAsTheirTexts) {
  Loopback roa;
  // One client serves all the cases, so each failure must leave it usable for the next. Calling
  // zoom without its argument is reported as not found, just like the unknown name pan: a method
  // is matched by its arguments as well as its name.
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { roa.remoteGetAttr("::X", "camera"); }, "Remote exception: object ::X not found!"},
      {[&] { roa.remoteGetAttr("::Camera", "lens"); },
       "Remote exception: Attribute lens not found!"},
      {[&] { roa.remoteInvoke("::Camera", "pan", 0, nullptr); },
       "Remote exception: Method pan not found!"},
      {[&] { roa.remoteInvoke("::Camera", "zoom", 0, nullptr); },
       "Remote exception: Method zoom not found!"},
      {[&] {
         QVROAReply reply;
         // The request is built by hand and passed to execute, because this kind has to reach the
         // handler as it is to be refused.
         roa.execute(QVROARequest("::Camera", QVROAKind::kWatchAttr), reply);
       },
       "Remote exception: Bad ROA request"},
  };
  for (const auto& c : cases) EXPECT_EQ(failureOf<QVROARemoteException>(c.first), c.second);
}

TEST(RoaRequestHandler, AnAsynchronousFailureIsLoggedAndNotAnswered) {
  Loopback roa;
  // Without this feature the set below would go out synchronously, and the failure would come back
  // as an exception instead of a log line.
  ASSERT_TRUE(roa.hasFeature(QVROAManager::kAsyncSetFeature));
  MemoryLog log;
  // The call returns normally although the object does not exist: the caller of an asynchronous
  // set learns nothing of its failure. The line break in the name checks that the serving side
  // escapes names sent by a client before logging them.
  roa.remoteSetAttrAsync("::Nowhere\n", "camera", text("D"));
  EXPECT_EQ(roa.asynchronousReplies, 0);
  EXPECT_EQ(log.reports(),
            (std::vector<std::string>{"ERROR |ROA async set: object ::Nowhere\\x0A not found!"}));
}
