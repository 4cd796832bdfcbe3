// The client and listener bindings: every method's descriptor, creation by
// name, and calls by name that reach a scripted server.
#include "bindings/activate_animation_options_object.h"
#include "client/action/action.h"
#include "client/animation/animation.h"
#include "client/command/animation_commands.h"
#include "client/connection/client_tcp.h"
#include "client/roa/roa_message.h"
#include "object/attribute/attribute_bool.h"
#include "object/attribute/attribute_exception.h"
#include "object/attribute/attribute_float.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_string.h"
#include "object/attribute/attribute_wstring.h"
#include "base/guarded_ptr.h"
#include "object/reflection/constructor.h"
#include "system/log/err_log_event.h"
#include "tests/client/connection/memory_client.h"
#include "tests/client/connection/recording_listeners.h"
#include "tests/support/failure_text.h"
#include "tests/support/reflected_call.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kTypeFailure = "Invalid argument type";
// These short names keep the long table below readable. They hold class names, which are compared
// as text with the names of the descriptors' classes.
const char* const S = "NBXAttributeString";
const char* const W = "NBXAttributeWString";
const char* const I = "NBXAttributeInt32";
const char* const F = "NBXAttributeFloat";
const char* const B = "NBXAttributeBool";

// Carries no modifiers, unlike a row that would have to vary them: every method of the client is
// expected to have 8, and the table test checks that directly.
struct Row {
  const char* name;
  std::vector<const char*> arguments;
  const char* result;  // "" for none
};

// The method table of "QVClient", in definition order.
const std::vector<Row>& clientMethods() {
  static const char* const options = "QVActivateAnimationOptionsObject";
  static const std::vector<Row> rows = {
      {"setServerAddress", {S}, ""},
      {"getServerAddress", {}, S},
      {"setSilentErrors", {B}, ""},
      {"setSilentErrors", {}, ""},
      {"connect", {}, ""},
      {"close", {}, ""},
      {"isOpen", {}, B},
      {"setProject", {W}, ""},
      {"getProject", {}, W},
      {"setHead", {I}, ""},
      {"getHead", {}, I},
      {"beginImmediate", {B}, ""},
      {"beginImmediate", {}, ""},
      {"end", {}, ""},
      {"rollback", {I}, ""},
      {"flush", {}, ""},
      {"createNode", {S, S, S}, S},
      {"copyNode", {S, S, S}, ""},
      {"deleteNode", {S}, ""},
      {"deleteEffect", {S}, ""},
      {"renameTarget", {S, S}, ""},
      {"setAttribute", {S, S, "NBXAttribute"}, ""},
      {"activateAnimation", {S, S, options}, ""},
      {"activateAnimationObj", {"QVAnimation", S, options}, ""},
      {"stopAnimation", {S, S, I}, ""},
      {"stopAnimation", {S, S}, ""},
      {"accelerateAnimation", {S, S, F, I}, ""},
      {"storeAnimation", {S, S, "QVAnimation"}, ""},
      {"removeAnimation", {S, S}, ""},
      {"createEffect", {S, S, S}, ""},
      {"activateEffect", {S}, ""},
      {"loadScene", {S, S, S}, ""},
      {"transactionBegin", {S, B}, ""},
      {"transactionBegin", {S}, ""},
      {"transactionEnd", {}, ""},
      {"transactionRoll", {S}, ""},
      {"transactionStop", {S}, ""},
      {"setZoneState1", {S, B}, ""},
      {"getZoneState1", {S}, B},
      {"commandCallback", {}, I},
      {"sendMessage", {W}, ""},
      {"preview", {I}, ""},
      {"addErrLogListener", {"QVErrLogListener"}, ""},
      {"removeErrLogListener", {"QVErrLogListener"}, ""},
      {"addConnectListener", {"QVConnectListener"}, ""},
      {"removeConnectListener", {"QVConnectListener"}, ""},
      {"addDisconnectListener", {"QVDisconnectListener"}, ""},
      {"removeDisconnectListener", {"QVDisconnectListener"}, ""},
      {"addCommandCallbackListener", {"QVCallbackCommandListener"}, ""},
      {"removeCommandCallbackListener", {"QVCallbackCommandListener"}, ""},
      {"addServerMessageListener", {"QVServerMessageListener"}, ""},
      {"removeServerMessageListener", {"QVServerMessageListener"}, ""},
      {"getServerVersion", {}, S},
      {"getServerVersionMajor", {}, I},
      {"getServerVersionMinor", {}, I},
      {"getServerVersionBuild", {}, I},
      {"remoteSetAttr", {S, S, "NBXAttribute"}, ""},
      {"remoteSetAttrAsync", {S, S, "NBXAttribute"}, ""},
      {"remoteGetAttr", {S, S}, "NBXAttribute"},
      {"remoteInvoke", {S, S, I, "NBXObject"}, "NBXObject"},
      {"fetchGet", {S, S}, ""},
      {"preload", {S}, ""},
  };
  return rows;
}

// A null class becomes the empty text, matching the rows that declare no result.
std::string nameOf(const NBXClass* type) { return type ? type->getName().c_str() : ""; }

// A memory client that also keeps what each action it sends holds: the
// describe text of every command and the time of every stop command.
class RecordingClient : public MemoryClient {
public:
  using MemoryClient::MemoryClient;

  // Records first and passes the action on afterwards. Texts and times are copied out, so the
  // records stay readable once the action and its commands are gone.
  void sendAction(QVAction& action) override {
    for (int i = 0; i < action.getCommandCount(); ++i) {
      const QVCommand* command = action.getCommand(i);
      commands.push_back(command->toString().c_str());
      // The cast gives null for every other kind of command, so stopTimes grows only on stops and
      // its indexes do not line up with those of commands.
      if (auto* stop = dynamic_cast<const QVStopAnimationCommand*>(command))
        stopTimes.push_back(stop->getTime().getMicroseconds());
    }
    MemoryClient::sendAction(action);
  }

  std::vector<std::string> commands;
  // In microseconds: a stop after 3 seconds is kept as 3000000.
  std::vector<int64_t> stopTimes;
};

// A connected client on a scripted server that answers remote requests with
// VALUE 42 (features: none), recording what it was asked.
class ClientByName : public ::testing::Test {
protected:
  // The handler has to be in place before connect, so that a request made while connecting is
  // answered too. The clearing afterwards drops the packets of the connection itself, and tests
  // can then count only what they cause.
  ClientByName() {
    server.on(QVPacketType::ROA_REQUEST, [this](ServerScript& s, const Received& packet) {
      roaRequests.push_back(QVROARequest::read(bufferOf(packet.payload)));
      QVROAReply reply(QVROAReplyKind::kValue);
      // Looks at the request stored just above: a features request is answered with 0, any other
      // kind with 42, which is the number the remote tests expect back.
      reply.addValue(NBXPtr<NBXObject>(new NBXAttributeInt32(
          roaRequests.back().getKind() == QVROAKind::kFeatures ? 0 : 42)));
      s.sendPacket(QVPacketType::ROA_REPLY, bytesOf(reply.write()));
    });
    client.connect();
    server.clearReceived();
  }

  // Goes through the reflected method rather than the C++ one, so every use of it exercises the
  // lookup, the argument checks and the conversion of the result.
  NBXObject* call(const char* method, std::vector<NBXObject*> arguments) {
    return callByName(client, method, std::move(arguments));
  }

  const std::vector<std::string>& sent() const { return client.commands; }

  // Declared before the client because the client is constructed from it; members are destroyed in
  // reverse order, so the server also outlives the client.
  ServerScript server;
  RecordingClient client{server};
  std::vector<QVROARequest> roaRequests;
};

}  // namespace

// Checks the descriptor against the table by position, overloads included. The class itself must
// have no constructor, since only the TCP layer is created by name.
TEST(ClientBinding, TheClientsMethodTableInOrder) {
  NBXClass* type = NBXClass::forName("QVClient");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->getModifiers(), 1u);
  EXPECT_EQ(type->getConstructorCount(), 0);
  // Has to stop the test on a mismatch, because the loop runs to the descriptor's count and uses
  // the same index into the table.
  ASSERT_EQ(type->getMethodCount(), static_cast<int>(clientMethods().size()));
  for (int i = 0; i < type->getMethodCount(); ++i) {
    const Row& row = clientMethods()[i];
    const NBXMethod* method = type->getMethod(i);
    // The number counts from 1 and tells overloads apart: setSilentErrors appears as 3 and again
    // as 4.
    SCOPED_TRACE(std::to_string(i + 1) + " " + row.name);
    EXPECT_EQ(method->getName(), NBXString(row.name));
    EXPECT_EQ(method->getModifiers(), 8u);
    EXPECT_EQ(nameOf(method->getReturnType()), row.result);
    ASSERT_EQ(method->getArgumentCount(), static_cast<int>(row.arguments.size()));
    for (int a = 0; a < method->getArgumentCount(); ++a)
      EXPECT_EQ(nameOf(method->getArgumentType(a)), row.arguments[a]);
  }
}

TEST(ClientBinding, TheLayersAndListenersAreDefined) {
  struct Layer {
    const char* name;
    const char* superclass;
    uint32_t modifiers;
  };
  // Each layer names the one before it as its only superclass and adds no methods, so calls by
  // name on a TCP client depend on the search climbing this chain up to QVClient.
  for (const Layer& layer : {Layer{"QVClientPacket", "QVClient", 1},
                             Layer{"QVClientStream", "QVClientPacket", 1},
                             Layer{"QVClientTcp", "QVClientStream", 8}}) {
    SCOPED_TRACE(layer.name);
    NBXClass* type = NBXClass::forName(layer.name);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->getModifiers(), layer.modifiers);
    ASSERT_EQ(type->getSuperclassCount(), 1);
    EXPECT_EQ(nameOf(type->getSuperclass(0)), layer.superclass);
    EXPECT_EQ(type->getMethodCount(), 0);
  }
  struct Listener {
    const char* name;
    const char* callback;
    const char* argument;
  };
  // Every listener class has the same shape: derived from NBXListener, with a single callback that
  // takes one argument and returns nothing. Only the names and the argument class differ.
  for (const Listener& listener :
       {Listener{"QVCallbackCommandListener", "onCommandCallback", I},
        Listener{"QVConnectListener", "onServerConnect", I},
        Listener{"QVDisconnectListener", "onServerDisconnect", I},
        Listener{"QVErrLogListener", "onNewErrLog", "NBXErrLogEvent"},
        Listener{"QVPickResultListener", "onPickResult", W},
        Listener{"QVServerMessageListener", "onMessage", W}}) {
    SCOPED_TRACE(listener.name);
    NBXClass* type = NBXClass::forName(listener.name);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->getModifiers(), 1u);
    EXPECT_EQ(nameOf(type->getSuperclass(0)), "NBXListener");
    ASSERT_EQ(type->getMethodCount(), 1);
    const NBXMethod* method = type->getMethod(0);
    EXPECT_EQ(method->getName(), NBXString(listener.callback));
    EXPECT_EQ(method->getModifiers(), 512u);
    EXPECT_EQ(method->getReturnType(), nullptr);
    ASSERT_EQ(method->getArgumentCount(), 1);
    EXPECT_EQ(nameOf(method->getArgumentType(0)), listener.argument);
    // Both self and the argument array are null, so this passes only while the count is checked
    // before either of them is looked at.
    EXPECT_EQ(failureOf([&] { method->invoke(nullptr, 2, nullptr); }), "Invalid argument count");
    // Listeners can be created by name although their modifiers are 1, the same value as on the
    // client layers that cannot.
    std::unique_ptr<NBXObject> made(type->newInstance());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getClass(), type);
  }
}

TEST(ClientBinding, OnlyTheTcpClientIsCreatedByName) {
  std::unique_ptr<NBXObject> made(NBXClass::forName("QVClientTcp")->newInstance());
  // The cast only looks at the object; made keeps the ownership and deletes it at the end of the
  // test.
  auto* client = dynamic_cast<QVClientTcp*>(made.get());
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->getClass(), NBXClass::forName("QVClientTcp"));
  EXPECT_FALSE(client->isOpen());
  // Without a constructor, newInstance answers null and does not throw. The temporary unique_ptr
  // would still release an object if one were made by mistake.
  for (const char* name : {"QVClient", "QVClientPacket", "QVClientStream"})
    EXPECT_EQ(std::unique_ptr<NBXObject>(NBXClass::forName(name)->newInstance()), nullptr) << name;
  NBXAttributeInt32 argument(1);
  NBXObject* arguments[] = {&argument};
  EXPECT_EQ(failureOf([&] {
              NBXClass::forName("QVClientTcp")->getConstructor(0)->newInstance(1, arguments);
            }),
            "Invalid argument count");
}

// Runs the refusals over the whole table, with a client that is never connected, so the checks
// have to come before any use of the connection.
TEST(ClientBinding, EveryMethodRefusesAnotherCountAndAWrongFirstType) {
  ServerScript server;
  MemoryClient client(server);
  NBXAttributeString valid("x");
  // Eight slots are more than enough: the longest methods declare four arguments, so the largest
  // count passed is five.
  std::vector<NBXObject*> arguments(8, &valid);
  // An animation fits no argument but activateAnimationObj's first, whose
  // second then refuses it.
  QVAnimation wrong;
  std::vector<NBXObject*> wrongArguments(8, &wrong);
  for (const Row& row : clientMethods()) {
    SCOPED_TRACE(row.name);
    const int declared = static_cast<int>(row.arguments.size());
    const NBXMethod* method = methodNamed("QVClient", row.name, declared);
    ASSERT_NE(method, nullptr);
    // Methods sharing a name differ in their count: the next count up is a
    // method of its own when one exists.
    if (!NBXClass::forName("QVClient")->findMethod(row.name, declared + 1, nullptr)) {
      // With stopAnimation declared for two arguments, a count of three would find the other
      // overload, so that row is skipped here and the three-argument row tries four instead.
      EXPECT_EQ(failureOf([&] { method->invoke(&client, declared + 1, arguments.data()); }),
                "Invalid argument count");
    }
    if (declared > 0) {
      // The count is right this time, which leaves the class of an argument as the only reason to
      // refuse.
      EXPECT_EQ(failureOf([&] { method->invoke(&client, declared, wrongArguments.data()); }),
                kTypeFailure);
    }
  }
  // None of the refused calls may have written anything to the server.
  EXPECT_TRUE(server.received().empty());
}

// The search starts at the class of the test client and has to reach the method defined on
// QVClient.
TEST_F(ClientByName, MethodsAreFoundFromTheConcreteLayer) {
  NBXMethod* silent = client.getClass()->findMethod("setSilentErrors", 0, nullptr);
  ASSERT_NE(silent, nullptr);
  // Indexes count from 0, so 3 is the fourth row of the table, the setSilentErrors without
  // arguments. Comparing addresses shows that the inherited method itself is found, not a copy.
  EXPECT_EQ(silent, NBXClass::forName("QVClient")->getMethod(3));
  // With a count of 0 the argument array may be null. This overload switches silent errors on,
  // while the one taking a bool sets the given value.
  EXPECT_EQ(silent->invoke(&client, 0, nullptr), nullptr);
  EXPECT_TRUE(client.getSilentErrors());
  NBXAttributeBool off(false);
  call("setSilentErrors", {&off});
  EXPECT_FALSE(client.getSilentErrors());
}

TEST_F(ClientByName, SceneCommandsReachTheServer) {
  NBXAttributeString node("Root/T/old");
  call("deleteNode", {&node});
  EXPECT_EQ(sent(), (std::vector<std::string>{"DeleteNode Root/T/old"}));

  // An empty name is given the next generated one, which is returned.
  NBXAttributeString type("Text");
  NBXAttributeString empty("");
  NBXAttributeString parent("Root");
  auto name = ownedResult<NBXAttributeString>(call("createNode", {&type, &empty, &parent}));
  ASSERT_NE(name, nullptr);
  // This is the first name generated for this client, hence the 1; creating another unnamed node
  // earlier in the test would change it.
  EXPECT_EQ(name->getValue(), NBXString("NoName1"));
  // Takes the same three arguments as createNode but hands no name back, as its row in the table
  // declares.
  EXPECT_EQ(call("createEffect", {&type, &empty, &parent}), nullptr);

  // The builder's own checks pass through.
  EXPECT_EQ(failureOf([&] { call("deleteNode", {&empty}); }),
            "Illegal Argument Exception, No node name");
}

// Commands given after beginImmediate are held until flush, and rollback discards them. None of
// these calls returns anything by name.
TEST_F(ClientByName, LevelsReturnNothingAndFlushSendsThem) {
  server.clearReceived();
  EXPECT_EQ(call("beginImmediate", {}), nullptr);
  NBXAttributeString node("Root/a");
  call("deleteNode", {&node});
  // The deletion is only collected so far; it shows up in the next check, after the flush.
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(call("flush", {}), nullptr);
  EXPECT_EQ(sent(), (std::vector<std::string>{"DeleteNode Root/a"}));

  call("beginImmediate", {});
  call("deleteNode", {&node});
  NBXAttributeInt32 level(0);
  EXPECT_EQ(call("rollback", {&level}), nullptr);
  call("flush", {});
  // The single entry is the deletion flushed in the first half. A second one would mean that the
  // rollback had not removed the level begun after it.
  EXPECT_EQ(sent().size(), 1u);  // the rolled-back level was never sent
}

TEST_F(ClientByName, StopTimesAreWholeSeconds) {
  NBXAttributeString animation("intro");
  NBXAttributeString target("Root/T");
  NBXAttributeInt32 seconds(3);
  call("stopAnimation", {&animation, &target});
  call("stopAnimation", {&animation, &target, &seconds});
  // The first stop passed no time and is recorded as 0; the second passed 3, which becomes 3 times
  // 1000000 microseconds.
  EXPECT_EQ(client.stopTimes, (std::vector<int64_t>{0, 3000000}));
  // Each stop goes out in a packet of its own, as no level is open to collect them.
  EXPECT_EQ(server.receivedTypes().size(), 2u);
}

TEST_F(ClientByName, AnAnimationMadeByNameLivesWhileItsCallerHoldsIt) {
  // The reference takes over the new object and is its only holder in the test, so the last step
  // can show the moment at which the animation dies.
  QVAnimationRef animation(
      dynamic_cast<QVAnimation*>(NBXClass::forName("QVAnimation")->newInstance()));
  ASSERT_TRUE(animation);
  // Observes without keeping the animation alive: it reads null as soon as the object is gone,
  // which lets the test look at the animation's lifetime from outside.
  NBXGuardedPtr<QVAnimation> watch(animation.get());
  QVAnimationChannel& channel = animation->createChannel();
  channel.setDestination("Root/T:position.x");
  channel.addKeyframe(QVTime(0), 0.0f, 0, 0);
  QVActivateAnimationOptionsObject options;
  NBXAttributeString target("Root/T");
  NBXAttributeString name("stored");
  call("activateAnimationObj", {animation.get(), &target, &options});
  call("storeAnimation", {&name, &target, animation.get()});
  EXPECT_EQ(sent().size(), 2u);  // both sent, their commands gone
  // Both commands have come and gone by now. Had either of them released the animation as its own,
  // the caller's reference would be left pointing at a deleted object.
  EXPECT_NE(watch.get(), nullptr);
  EXPECT_EQ(animation->getChannelCount(), 1);
  animation = nullptr;  // the caller's reference was the last
  EXPECT_EQ(watch.get(), nullptr);
}

// Bad arguments must fail inside the binding, before the client does any work. The empty list of
// received packets proves it for getZoneState1, which otherwise asks the server.
TEST_F(ClientByName, ArgumentsAreCheckedBeforeTheClientIsAsked) {
  NBXAttributeString undefinedZone;
  EXPECT_EQ(failureOf<NBXUndefinedAttributeValue>([&] { call("getZoneState1", {&undefinedZone}); }),
            "Undefined value of type class NBXAttributeString");
  EXPECT_TRUE(server.received().empty());  // no zone query went out
  NBXAttributeInt32 notAListener(1);
  EXPECT_EQ(failureOf([&] { call("addErrLogListener", {&notAListener}); }), kTypeFailure);
  // A null listener is accepted, unlike a null string or a null attribute; only an object of
  // another class is refused.
  EXPECT_EQ(call("addErrLogListener", {nullptr}), nullptr);
  NBXAttributeString node("Root/T");
  // The third argument is declared as the general NBXAttribute, and a null there is a wrong type.
  // A null for a string is named by its position instead.
  EXPECT_EQ(failureOf([&] { call("setAttribute", {&node, &node, nullptr}); }), kTypeFailure);
  // Arguments 0 and 2 are both null here; they are examined in order, so the first one is
  // reported.
  EXPECT_EQ(failureOf([&] { call("setAttribute", {nullptr, &node, nullptr}); }),
            "Null pointer to args[0]");
}

// The value lives on the test's stack, so the command must carry an object of its own and leave
// this one unchanged.
TEST_F(ClientByName, SetAttributeSendsACopyOfTheCallersValue) {
  NBXAttributeString node("Root/T");
  NBXAttributeString attribute("text");
  NBXAttributeWString value(NBXWString("Hello"));
  call("setAttribute", {&node, &attribute, &value});
  EXPECT_EQ(sent().size(), 1u);
  EXPECT_EQ(value.toString(),
            NBXAttributeWString(NBXWString("Hello")).toString());  // still the caller's
  QVAnimation animation;
  // skip
  EXPECT_EQ(failureOf([&] { call("setAttribute", {&node, &attribute, &animation}); }),
            kTypeFailure);
}

// Sends four remote requests and then reads them back from the fixture's record, to see both the
// results and what went over the wire.
TEST_F(ClientByName, RemoteCallsByName) {
  NBXAttributeString object("::Preview");
  NBXAttributeString attribute("width");
  NBXAttributeInt32 value(640);
  QVAnimation notAnAttribute;
  call("remoteSetAttr", {&object, &attribute, &value});
  // An object that is no attribute is not refused here, as it is by setAttribute; the request goes
  // out with a null value, which the check of roaRequests[1] confirms.
  call("remoteSetAttr", {&object, &attribute, &notAnAttribute});
  EXPECT_EQ(value.getValue(), 640);  // still the caller's, not deleted

  auto got = ownedResult<NBXAttributeInt32>(call("remoteGetAttr", {&object, &attribute}));
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->getValue(), 42);

  NBXAttributeString method("generateID");
  NBXAttributeInt32 three(3);
  auto result =
      ownedResult<NBXAttributeInt32>(call("remoteInvoke", {&object, &method, &three, nullptr}));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->getValue(), 42);

  // Two sets, one get and one invoke, in the order of the calls. The size is asserted first
  // because the lines below index into the list.
  ASSERT_EQ(roaRequests.size(), 4u);
  EXPECT_EQ(roaRequests[0].getArguments()[1]->toString(), NBXString("640"));
  EXPECT_FALSE(roaRequests[1].getArguments()[1]);  // sent as null
  EXPECT_EQ(roaRequests[3].getKind(), QVROAKind::kInvoke);
  // The null passed as the last argument of remoteInvoke adds nothing to the request.
  EXPECT_EQ(roaRequests[3].getArguments().size(), 1u);  // the method name only
}

TEST(ListenerBinding, CallbacksByName) {
  // A listener made by the factory has no target: nothing happens.
  std::unique_ptr<NBXObject> plain(NBXClass::forName("QVConnectListener")->newInstance());
  NBXAttributeInt32 head(0);
  EXPECT_EQ(callByName(*plain, "onServerConnect", {&head}), nullptr);

  // A subclass that overrides the callback runs its override.
  Journal journal;
  // Both recording listeners write to the same journal, so its last entry tells which callback ran
  // most recently.
  RecordingDisconnect disconnect(journal);
  NBXAttributeInt32 two(2);
  EXPECT_EQ(callByName(disconnect, "onServerDisconnect", {&two}), nullptr);
  EXPECT_EQ(journal.events, (std::vector<std::string>{"disconnect 2"}));

  RecordingMessage message(journal);
  NBXAttributeString text("hello");
  callByName(message, "onMessage", {&text});
  EXPECT_EQ(journal.events.back(), "message hello");
  // The text is a value argument, so a null is named by its position. The event of onNewErrLog
  // below is a reference argument, and there a null is a wrong type, just like a string.
  EXPECT_EQ(failureOf([&] { callByName(message, "onMessage", {nullptr}); }),
            "Null pointer to args[0]");

  std::unique_ptr<NBXObject> errLog(NBXClass::forName("QVErrLogListener")->newInstance());
  EXPECT_EQ(failureOf([&] { callByName(*errLog, "onNewErrLog", {nullptr}); }), kTypeFailure);
  EXPECT_EQ(failureOf([&] { callByName(*errLog, "onNewErrLog", {&text}); }), kTypeFailure);
  // An event built without any details is enough, since only its class is tested before the
  // callback runs.
  NBXErrLogEvent event;
  EXPECT_EQ(callByName(*errLog, "onNewErrLog", {&event}), nullptr);
}
