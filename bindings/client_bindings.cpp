// The bindings of the client: the 62 methods of "QVClient", found from every
// layer through the superclass chain, and the factory of "QVClientTcp", a new
// client that is not connected. The client layers define the four
// descriptors with their names and superclasses; these registrars add the
// rest and register them again.
//
// Particulars of the methods:
// - short overloads call their long form with a fixed value:
//   setSilentErrors() true, beginImmediate() nested, stopAnimation(name,
//   target) time 0, transactionBegin(name) no flag; flush takes level 0;
// - beginImmediate and rollback return null, not the depth or the flag;
//   createEffect returns null though it makes a name;
// - times of stopAnimation and accelerateAnimation are whole seconds;
// - setAttribute sends a copy of the value; the value stays the caller's;
// - activateAnimationObj and storeAnimation take the animation or null: a
//   caller by name that uses the animation after the send holds a
//   QVAnimationRef of its own, since the command's release destroys an
//   animation nobody else holds (client/animation/animation.h);
// - remoteSetAttr and remoteSetAttrAsync send any third argument that is no
//   attribute as null, and never take the caller's attribute over;
// - remoteGetAttr and remoteInvoke return a copy of the server's value,
//   owned by the caller, or null; remoteInvoke takes four arguments (object
//   and method texts, an Int32, and anything) and calls the remote method
//   without arguments.
#include "bindings/activate_animation_options_object.h"
#include "bindings/binding.h"
#include "client/animation/animation.h"
#include "client/connection/client_listeners.h"
#include "client/connection/client_tcp.h"
#include "client/time.h"
#include "object/attribute/attribute_bool.h"
#include "object/attribute/attribute_float.h"
#include "object/attribute/attribute_int32.h"
#include "object/attribute/attribute_string.h"
#include "object/attribute/attribute_wstring.h"
#include "object/reflection/class_registration.h"

namespace {

using Text = NBXValue<NBXAttributeString>;
using WideText = NBXValue<NBXAttributeWString>;
using Int32 = NBXValue<NBXAttributeInt32>;
using Flag = NBXValue<NBXAttributeBool>;
using Number = NBXValue<NBXAttributeFloat>;
using Options = NBXReference<QVActivateAnimationOptionsObject>;
using Animation = NBXPointer<QVAnimation>;
using None = NBXNoResult;

// The argument no operation reads: any object, or null.
struct Unexamined {
  using Value = NBXObject*;
  static NBXClass* declaredClass() { return NBXObject::staticClass(); }
  // Hands on null and objects of every class without a cast, so this position cannot fail to
  // convert. It still counts: invoke compares the argument count with the number of kinds, so
  // remoteInvoke called with three arguments is refused.
  static NBXObject* take(NBXObject* argument, int) { return argument; }
};

// A copy of a value the client shares, owned by the caller; null for none.
template <class Object>
struct ReturnsCopy {
  // Only the declared class is fixed here. clone() makes an object of the value's own class, so a
  // method declared with NBXAttribute can return a more derived attribute.
  static NBXClass* declaredClass() { return Object::staticClass(); }
  // The NBXPtr that an operation returns is a temporary in NBXBinding::call and lives until wrap
  // has returned, so the object is still held while it is cloned. Returning the raw pointer
  // instead could leave the caller with an object whose last reference goes away with that
  // temporary.
  static NBXObject* wrap(const NBXPtr<Object>& value) { return value ? value->clone() : nullptr; }
};

// Connection and settings.
constexpr auto setServerAddress = [](QVClient& c, const NBXString& a) { c.setServerAddress(a); };
// With no return type written, the lambda returns by value even if the client hands out a
// reference. NBXReturns then forwards that value into the new attribute, which therefore does not
// refer to the client's own text.
constexpr auto getServerAddress = [](QVClient& c) { return c.getServerAddress(); };
constexpr auto setSilentErrors = [](QVClient& c, bool on) { c.setSilentErrors(on); };
// A lambda has one signature and method<> takes the operation as a template argument, so each
// overload needs a lambda with a name of its own. The overloads meet again only in the text name
// given at registration.
constexpr auto setSilentErrorsOn = [](QVClient& c) { c.setSilentErrors(true); };
// Names such as connect and close may also be functions of the platform's socket headers.
// bindClient is in the same unnamed namespace, so its lookup finds these lambdas first; used from
// file scope, such a name could be ambiguous.
constexpr auto connect = [](QVClient& c) { c.connect(); };
constexpr auto close = [](QVClient& c) { c.close(); };
constexpr auto isOpen = [](QVClient& c) { return c.isOpen(); };
// Project names are wide, unlike node and animation names. An attribute of another class is
// accepted as well: NBXValue converts it through a temporary NBXAttributeWString first.
constexpr auto setProject = [](QVClient& c, const NBXWString& p) { c.setProject(p); };
constexpr auto getProject = [](QVClient& c) { return c.getProject(); };
constexpr auto setHead = [](QVClient& c, int32_t head) { c.setHead(head); };
constexpr auto getHead = [](QVClient& c) { return c.getHead(); };

// Levels.
constexpr auto beginImmediate = [](QVClient& c, bool nested) { c.beginImmediate(nested); };
constexpr auto beginImmediateNested = [](QVClient& c) { c.beginImmediate(true); };
constexpr auto end = [](QVClient& c) { c.end(); };
// The body has no return, so whatever the client gives back is dropped here. Exposing it takes two
// changes together: a return in the lambda, and a result kind other than None where the method is
// registered.
constexpr auto rollback = [](QVClient& c, int32_t level) { c.rollback(level); };
constexpr auto flush = [](QVClient& c) { c.flush(0); };

// Scene commands.
constexpr auto createNode = [](QVClient& c, const NBXString& type, const NBXString& name,
                               const NBXString& parent) {
  // Unlike the other scene commands, this one passes on the client's result: the text is wrapped
  // in a new NBXAttributeString that the caller owns.
  return c.createNode(type, name, parent);
};
constexpr auto copyNode = [](QVClient& c, const NBXString& source, const NBXString& name,
                             const NBXString& parent) { c.copyNode(source, name, parent); };
constexpr auto deleteNode = [](QVClient& c, const NBXString& node) { c.deleteNode(node); };
constexpr auto deleteEffect = [](QVClient& c, const NBXString& target) { c.deleteEffect(target); };
constexpr auto renameTarget = [](QVClient& c, const NBXString& target, const NBXString& name) {
  c.renameTarget(target, name);
};
constexpr auto setAttribute = [](QVClient& c, const NBXString& node, const NBXString& attribute,
                                 NBXAttribute& value) {
  // The cast makes overload resolution see a const attribute, which selects the form that leaves
  // the value with the caller. Without it, a form taking a non-const attribute could be the better
  // match.
  c.setAttribute(node, attribute, static_cast<const NBXAttribute&>(value));
};
constexpr auto createEffect = [](QVClient& c, const NBXString& type, const NBXString& name,
                                 const NBXString& parent) {
  // The client takes the effect type as wide text but the name and parent as narrow text.
  // Converting here lets callers by name pass three values of the same kind, as for createNode.
  c.createEffect(NBXWString(type), name, parent);
};
constexpr auto activateEffect = [](QVClient& c, const NBXString& target) {
  c.activateEffect(target);
};
// The parent comes before the name here, while createNode, copyNode and createEffect take the name
// first. All three values are NBXString, so swapping them compiles and no conversion step notices
// it.
constexpr auto loadScene = [](QVClient& c, const NBXString& scene, const NBXString& parent,
                              const NBXString& name) { c.loadScene(scene, parent, name); };
constexpr auto preload = [](QVClient& c, const NBXString& target) { c.preload(target); };

// Animations.
constexpr auto activateAnimation = [](QVClient& c, const NBXString& name, const NBXString& target,
                                      QVActivateAnimationOptionsObject& options) {
  // The options are used in place, not copied by the binding, and null is refused with
  // NBXInvalidArgumentTypeException before the client is called.
  c.activateAnimation(name, target, options);
};
constexpr auto activateAnimationObj = [](QVClient& c, QVAnimation* animation,
                                         const NBXString& target,
                                         QVActivateAnimationOptionsObject& options) {
  // Only the animation may be null. For the arguments (null, null, options), the first converts to
  // a null pointer, then the target raises NBXNullPointerException naming "args[1]", and the
  // client is not called.
  c.activateAnimationObj(animation, target, options);
};
constexpr auto stopAnimation = [](QVClient& c, const NBXString& name, const NBXString& target,
                                  int32_t seconds) {
  c.stopAnimation(name, target, QVTime(seconds));
};
constexpr auto stopAnimationNow = [](QVClient& c, const NBXString& name, const NBXString& target) {
  c.stopAnimation(name, target, QVTime());
};
constexpr auto accelerateAnimation = [](QVClient& c, const NBXString& name,
                                        const NBXString& target, float factor, int32_t seconds) {
  // The factor arrives as a float and keeps its fraction, while the time passes through an
  // int32_t. For a factor of 0.5 and a time of 2, the client receives 0.5f and QVTime(2).
  c.accelerateAnimation(name, target, factor, QVTime(seconds));
};
constexpr auto storeAnimation = [](QVClient& c, const NBXString& name, const NBXString& target,
                                   QVAnimation* animation) {
  // The animation is the last argument here but the first one in activateAnimationObj, so the
  // kinds in the two registrations are not in the same order.
  c.storeAnimation(name, target, animation);
};
constexpr auto removeAnimation = [](QVClient& c, const NBXString& name, const NBXString& target) {
  c.removeAnimation(name, target);
};

// Transactions, zones, control.
constexpr auto transactionBegin = [](QVClient& c, const NBXString& name, bool flag) {
  c.transactionBegin(name, flag);
};
constexpr auto transactionBeginPlain = [](QVClient& c, const NBXString& name) {
  c.transactionBegin(name, false);
};
// Takes no name, although begin, roll and stop each take one; a caller that passes the name here
// gets NBXInvalidArgumentCountException.
constexpr auto transactionEnd = [](QVClient& c) { c.transactionEnd(); };
constexpr auto transactionRoll = [](QVClient& c, const NBXString& name) {
  c.transactionRoll(name);
};
constexpr auto transactionStop = [](QVClient& c, const NBXString& name) {
  c.transactionStop(name);
};
constexpr auto setZoneState1 = [](QVClient& c, const NBXString& zone, bool on) {
  c.setZoneState1(zone, on);
};
constexpr auto getZoneState1 = [](QVClient& c, const NBXString& zone) {
  return c.getZoneState1(zone);
};
constexpr auto commandCallback = [](QVClient& c) { return c.commandCallback(); };
constexpr auto sendMessage = [](QVClient& c, const NBXWString& text) { c.sendMessage(text); };
constexpr auto preview = [](QVClient& c, int32_t id) { c.preview(id); };

// Listeners.
constexpr auto addErrLog = [](QVClient& c, QVErrLogListener* l) { c.addErrLogListener(l); };
// Add and remove use the same NBXPointer kind, so one listener object yields the same
// QVErrLogListener address both times, even if its class has several listener bases. The client
// gets the caller's own object, which the binding neither copies nor deletes, and a null is passed
// on to the client.
constexpr auto removeErrLog = [](QVClient& c, QVErrLogListener* l) { c.removeErrLogListener(l); };
constexpr auto addConnect = [](QVClient& c, QVConnectListener* l) { c.addConnectListener(l); };
constexpr auto removeConnect = [](QVClient& c, QVConnectListener* l) {
  c.removeConnectListener(l);
};
constexpr auto addDisconnect = [](QVClient& c, QVDisconnectListener* l) {
  c.addDisconnectListener(l);
};
constexpr auto removeDisconnect = [](QVClient& c, QVDisconnectListener* l) {
  c.removeDisconnectListener(l);
};
constexpr auto addCallback = [](QVClient& c, QVCallbackCommandListener* l) {
  c.addCommandCallbackListener(l);
};
constexpr auto removeCallback = [](QVClient& c, QVCallbackCommandListener* l) {
  c.removeCommandCallbackListener(l);
};
constexpr auto addMessage = [](QVClient& c, QVServerMessageListener* l) {
  c.addServerMessageListener(l);
};
constexpr auto removeMessage = [](QVClient& c, QVServerMessageListener* l) {
  c.removeServerMessageListener(l);
};

// Server version.
constexpr auto getServerVersion = [](QVClient& c) { return c.getServerVersion(); };
constexpr auto getServerVersionMajor = [](QVClient& c) { return c.getServerVersionMajor(); };
constexpr auto getServerVersionMinor = [](QVClient& c) { return c.getServerVersionMinor(); };
constexpr auto getServerVersionBuild = [](QVClient& c) { return c.getServerVersionBuild(); };

// Remote objects.
constexpr auto remoteSetAttr = [](QVClient& c, const NBXString& object, const NBXString& attribute,
                                  NBXAttribute* value) {
  // The false goes with leaving the attribute in the caller's ownership. A null value, which is
  // also what NBXAttributeOrNull makes of an object that is no attribute, is wrapped the same way
  // and sent as null.
  c.remoteSetAttr(object, attribute, NBXPtr<NBXAttribute>(value, false));
};
constexpr auto remoteSetAttrAsync = [](QVClient& c, const NBXString& object,
                                       const NBXString& attribute, NBXAttribute* value) {
  c.remoteSetAttrAsync(object, attribute, NBXPtr<NBXAttribute>(value, false));
};
constexpr auto remoteGetAttr = [](QVClient& c, const NBXString& object,
                                  const NBXString& attribute) {
  return c.remoteGetAttr(object, attribute);
};
constexpr auto remoteInvoke = [](QVClient& c, const NBXString& object, const NBXString& method,
                                 int32_t, NBXObject*) {
  // The third argument is dropped, but it is still converted to an Int32 first: null there raises
  // NBXNullPointerException naming "args[2]", and an object that is no attribute raises
  // NBXInvalidArgumentTypeException. Only the fourth may be anything.
  return c.remoteInvoke(object, method, 0, nullptr);
};
constexpr auto fetchGet = [](QVClient& c, const NBXString& object, const NBXString& attribute) {
  // Takes the same two texts as remoteGetAttr but returns nothing to the caller by name, who
  // always gets null from a successful call.
  c.fetchGet(object, attribute);
};

NBXClass* bindClient() {
  using B = NBXBinding<QVClient>;
  using S = NBXReturns<NBXAttributeString>;
  using I = NBXReturns<NBXAttributeInt32>;
  using Z = NBXReturns<NBXAttributeBool>;
  // The static's initialiser runs once, so calling bindClient again returns the finished
  // descriptor. Without this guard, each further call would add every method a second time to the
  // shared QVClient descriptor.
  static NBXClass* const descriptor = [] {
    NBXClassEx& t = nbxBindingOf(QVClient::staticClass());
    // The template arguments are the operation, the result kind, then one kind per argument in the
    // lambda's order. Called with one text, this method passes the count check (1 equals 1),
    // Text::take yields the NBXString, self is tested as a QVClient, the lambda runs, and None
    // makes the call return null.
    t.addMethod(B::method<setServerAddress, None, Text>("setServerAddress"));
    t.addMethod(B::method<getServerAddress, S>("getServerAddress"));
    t.addMethod(B::method<setSilentErrors, None, Flag>("setSilentErrors"));
    // Same text name as the line above, but its invoker expects 0 arguments instead of 1. Each
    // invoker refuses the other's count, so the two forms stay apart even if the wrong one is
    // picked.
    t.addMethod(B::method<setSilentErrorsOn, None>("setSilentErrors"));
    t.addMethod(B::method<connect, None>("connect"));
    t.addMethod(B::method<close, None>("close"));
    t.addMethod(B::method<isOpen, Z>("isOpen"));
    t.addMethod(B::method<setProject, None, WideText>("setProject"));
    t.addMethod(B::method<getProject, NBXReturns<NBXAttributeWString>>("getProject"));
    t.addMethod(B::method<setHead, None, Int32>("setHead"));
    t.addMethod(B::method<getHead, I>("getHead"));
    t.addMethod(B::method<beginImmediate, None, Flag>("beginImmediate"));
    t.addMethod(B::method<beginImmediateNested, None>("beginImmediate"));
    t.addMethod(B::method<end, None>("end"));
    t.addMethod(B::method<rollback, None, Int32>("rollback"));
    t.addMethod(B::method<flush, None>("flush"));
    t.addMethod(B::method<createNode, S, Text, Text, Text>("createNode"));
    t.addMethod(B::method<copyNode, None, Text, Text, Text>("copyNode"));
    t.addMethod(B::method<deleteNode, None, Text>("deleteNode"));
    t.addMethod(B::method<deleteEffect, None, Text>("deleteEffect"));
    t.addMethod(B::method<renameTarget, None, Text, Text>("renameTarget"));
    // NBXReference<NBXAttribute> accepts an attribute of any class but refuses null. The remote
    // setters below use NBXAttributeOrNull for their value instead, so the same wrong argument
    // fails here and goes through there.
    t.addMethod(
        B::method<setAttribute, None, Text, Text, NBXReference<NBXAttribute>>("setAttribute"));
    t.addMethod(B::method<activateAnimation, None, Text, Text, Options>("activateAnimation"));
    t.addMethod(
        B::method<activateAnimationObj, None, Animation, Text, Options>("activateAnimationObj"));
    t.addMethod(B::method<stopAnimation, None, Text, Text, Int32>("stopAnimation"));
    t.addMethod(B::method<stopAnimationNow, None, Text, Text>("stopAnimation"));
    t.addMethod(
        B::method<accelerateAnimation, None, Text, Text, Number, Int32>("accelerateAnimation"));
    t.addMethod(B::method<storeAnimation, None, Text, Text, Animation>("storeAnimation"));
    t.addMethod(B::method<removeAnimation, None, Text, Text>("removeAnimation"));
    t.addMethod(B::method<createEffect, None, Text, Text, Text>("createEffect"));
    t.addMethod(B::method<activateEffect, None, Text>("activateEffect"));
    t.addMethod(B::method<loadScene, None, Text, Text, Text>("loadScene"));
    t.addMethod(B::method<transactionBegin, None, Text, Flag>("transactionBegin"));
    t.addMethod(B::method<transactionBeginPlain, None, Text>("transactionBegin"));
    t.addMethod(B::method<transactionEnd, None>("transactionEnd"));
    t.addMethod(B::method<transactionRoll, None, Text>("transactionRoll"));
    t.addMethod(B::method<transactionStop, None, Text>("transactionStop"));
    t.addMethod(B::method<setZoneState1, None, Text, Flag>("setZoneState1"));
    t.addMethod(B::method<getZoneState1, Z, Text>("getZoneState1"));
    t.addMethod(B::method<commandCallback, I>("commandCallback"));
    t.addMethod(B::method<sendMessage, None, WideText>("sendMessage"));
    t.addMethod(B::method<preview, None, Int32>("preview"));
    t.addMethod(B::method<addErrLog, None, NBXPointer<QVErrLogListener>>("addErrLogListener"));
    t.addMethod(
        B::method<removeErrLog, None, NBXPointer<QVErrLogListener>>("removeErrLogListener"));
    t.addMethod(B::method<addConnect, None, NBXPointer<QVConnectListener>>("addConnectListener"));
    t.addMethod(
        B::method<removeConnect, None, NBXPointer<QVConnectListener>>("removeConnectListener"));
    t.addMethod(B::method<addDisconnect, None, NBXPointer<QVDisconnectListener>>(
        "addDisconnectListener"));
    t.addMethod(B::method<removeDisconnect, None, NBXPointer<QVDisconnectListener>>(
        "removeDisconnectListener"));
    // The text name says CommandCallback while the listener class says CallbackCommand. Callers by
    // name depend on the text, which the compiler cannot check against the C++ method.
    t.addMethod(B::method<addCallback, None, NBXPointer<QVCallbackCommandListener>>(
        "addCommandCallbackListener"));
    t.addMethod(B::method<removeCallback, None, NBXPointer<QVCallbackCommandListener>>(
        "removeCommandCallbackListener"));
    t.addMethod(B::method<addMessage, None, NBXPointer<QVServerMessageListener>>(
        "addServerMessageListener"));
    t.addMethod(B::method<removeMessage, None, NBXPointer<QVServerMessageListener>>(
        "removeServerMessageListener"));
    t.addMethod(B::method<getServerVersion, S>("getServerVersion"));
    t.addMethod(B::method<getServerVersionMajor, I>("getServerVersionMajor"));
    t.addMethod(B::method<getServerVersionMinor, I>("getServerVersionMinor"));
    t.addMethod(B::method<getServerVersionBuild, I>("getServerVersionBuild"));
    t.addMethod(B::method<remoteSetAttr, None, Text, Text, NBXAttributeOrNull>("remoteSetAttr"));
    t.addMethod(
        B::method<remoteSetAttrAsync, None, Text, Text, NBXAttributeOrNull>("remoteSetAttrAsync"));
    t.addMethod(B::method<remoteGetAttr, ReturnsCopy<NBXAttribute>, Text, Text>("remoteGetAttr"));
    t.addMethod(B::method<remoteInvoke, ReturnsCopy<NBXObject>, Text, Text, Int32, Unexamined>(
        "remoteInvoke"));
    t.addMethod(B::method<fetchGet, None, Text, Text>("fetchGet"));
    t.addMethod(B::method<preload, None, Text>("preload"));
    // This is the address of the descriptor that QVClient::staticClass() returned, now extended,
    // not of a new one, so code already holding that pointer sees the added methods too.
    return &t;
  }();
  return descriptor;
}

// Adds a factory and no method. The factory takes no arguments, so a client created by name gets
// its address and other settings through the QVClient methods afterwards. bindClient adds no
// constructor, so this binding makes only QVClientTcp creatable.
NBXClass* bindClientTcp() {
  static NBXClass* const descriptor = [] {
    NBXClassEx& type = nbxBindingOf(QVClientTcp::staticClass());
    type.addConstructor(NBXBinding<QVClientTcp>::constructor());
    return &type;
  }();
  return descriptor;
}

}  // namespace

// The registrars are given the bind functions, not the staticClass() accessors, so what gets
// registered is the descriptor after the additions. Each function extends a different descriptor
// and fetches it itself, so neither relies on the other having run.
static const NBXClassRegistration registerClientBinding(&bindClient);
static const NBXClassRegistration registerClientTcpBinding(&bindClientTcp);
