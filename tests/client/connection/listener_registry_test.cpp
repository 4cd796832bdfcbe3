/*
 * Checks the order in which a listener registry calls its entries and how it copes with changes
 * made while it is calling them. Each test registers Recorders that share one journal, then
 * compares what successive walks leave there; the second walk shows which effects of the first one
 * last. The final test covers the reflection data of the listener classes instead.
 */
#include "client/connection/listener_registry.h"

#include "client/connection/client_listeners.h"
#include "object/reflection/class.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A message listener that records its calls in a shared journal and may do
// something to the registry while it is called.
struct Recorder : QVServerMessageListener {
  Recorder(std::string name, std::vector<std::string>& journal) : name(name), journal(journal) {}
  void onMessage(const NBXWString&) override {
    journal.push_back(name);
    // Runs after the name is written, so the journal shows this call before anything the action
    // causes.
    if (during) during();
  }
  std::string name;
  std::vector<std::string>& journal;
  std::function<void()> during;
};

using Registry = QVListenerRegistry<QVServerMessageListener>;

// The journal of one walk: listener names, "null" for a destroyed one.
std::vector<std::string> walk(Registry& registry, std::vector<std::string>& journal) {
  // The journal must be the one the Recorders write to, since their names arrive through onMessage
  // and not through this function. A non-empty key adds an event such as "A:" before its
  // listener's name; an empty key adds none.
  journal.clear();
  registry.forEach([&](const NBXString& key, QVServerMessageListener* listener) {
    if (!key.isEmpty()) journal.push_back(std::string(key.c_str()) + ":");
    if (listener) listener->onMessage(NBXWString());
    else journal.push_back("null");
  });
  return journal;
}

using Names = std::vector<std::string>;

TEST(ListenerRegistry, CallsInRegistrationOrder) {
  Names journal;
  Recorder a("a", journal), b("b", journal);
  Registry registry;
  registry.add(&a);
  registry.add(&b);
  // Registering twice makes two entries and two calls. The remove below takes out only the
  // earliest, which leaves b before the second a.
  registry.add(&a);
  EXPECT_EQ(walk(registry, journal), (Names{"a", "b", "a"}));
  EXPECT_TRUE(registry.remove(&a));
  EXPECT_EQ(walk(registry, journal), (Names{"b", "a"}));
  // The key has to match as well as the listener: b is registered, but not under this key.
  EXPECT_FALSE(registry.remove(&b, "other key"));
}

TEST(ListenerRegistry, ListenerMayRemoveItselfOrTheNextOne) {
  Names journal;
  Recorder a("a", journal), b("b", journal), c("c", journal);
  Registry registry;
  registry.add(&a);
  registry.add(&b);
  registry.add(&c);
  a.during = [&] {
    // Both removals happen inside a's call. The walk must still get past the entry it stands on,
    // leave out b, whose turn had not come, and reach c.
    registry.remove(&a);
    registry.remove(&b);
  };
  EXPECT_EQ(walk(registry, journal), (Names{"a", "c"}));
  EXPECT_EQ(walk(registry, journal), (Names{"c"}));
}

TEST(ListenerRegistry, ListenerAddedDuringAWalkIsCalledFromTheNextOne) {
  Names journal;
  Recorder a("a", journal), b("b", journal);
  Registry registry;
  registry.add(&a);
  bool added = false;
  a.during = [&] {
    // Without the flag, a would register b once more on every walk.
    if (!added) registry.add(&b);
    added = true;
  };
  EXPECT_EQ(walk(registry, journal), (Names{"a"}));
  EXPECT_EQ(walk(registry, journal), (Names{"a", "b"}));
}

TEST(ListenerRegistry, DestroyedListenerIsSkippedOnceThenReclaimed) {
  Names journal;
  Recorder a("a", journal);
  auto* gone = new Recorder("gone", journal);
  Registry registry;
  registry.add(gone);
  registry.add(&a);
  // The registry is not told of the deletion, yet it hands out null for this entry in the next
  // walk and drops it afterwards.
  delete gone;
  EXPECT_EQ(walk(registry, journal), (Names{"null", "a"}));
  EXPECT_EQ(walk(registry, journal), (Names{"a"}));
  // A null never matches, so no entry is removed by it.
  EXPECT_FALSE(registry.remove(nullptr));
  EXPECT_FALSE(registry.empty());
}

TEST(ListenerRegistry, ListenerDestroyedByAnotherDuringAWalkIsSkipped) {
  Names journal;
  Recorder a("a", journal);
  auto* b = new Recorder("b", journal);
  Registry registry;
  registry.add(&a);
  registry.add(b);
  a.during = [&] { delete b; };
  EXPECT_EQ(walk(registry, journal), (Names{"a", "null"}));
  EXPECT_TRUE(registry.empty() == false);
  // The action must go before the second walk, which calls a again and would delete b twice.
  a.during = nullptr;
  EXPECT_EQ(walk(registry, journal), (Names{"a"}));
}

TEST(ListenerRegistry, KeysInByteOrderEqualKeysInRegistrationOrder) {
  Names journal;
  Recorder a("a", journal), b("b", journal), c("c", journal), d("d", journal);
  Registry registry;
  registry.add(&a, "a");
  registry.add(&b, "A");
  registry.add(&c, "");
  registry.add(&d, "A");
  // The empty key sorts first, and "A" (0x41) comes before "a" (0x61) although it was added later.
  // Under "A", b precedes d because it was registered first.
  EXPECT_EQ(walk(registry, journal), (Names{"c", "A:", "b", "A:", "d", "a:", "a"}));
  EXPECT_TRUE(registry.hasKey("A"));
  EXPECT_FALSE(registry.hasKey("B"));
  std::vector<NBXString> keys = registry.keys();
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[1], NBXString("A"));
  EXPECT_FALSE(registry.remove(&d, "a"));
  EXPECT_TRUE(registry.remove(&d, "A"));
  // The key lasts as long as one entry uses it: b still holds it after d is gone, and removing b
  // ends it.
  EXPECT_TRUE(registry.hasKey("A"));
  EXPECT_TRUE(registry.remove(&b, "A"));
  EXPECT_FALSE(registry.hasKey("A"));
}

TEST(ClientListeners, ClassNamesAndSuperclass) {
  const NBXClass* types[] = {QVConnectListener::staticClass(), QVDisconnectListener::staticClass(),
                             QVErrLogListener::staticClass(), QVCallbackCommandListener::staticClass(),
                             QVPickResultListener::staticClass(),
                             QVServerMessageListener::staticClass()};
  const char* names[] = {"QVConnectListener",         "QVDisconnectListener",
                         "QVErrLogListener",          "QVCallbackCommandListener",
                         "QVPickResultListener",      "QVServerMessageListener"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(std::string(types[i]->getName().c_str()), names[i]);
    // Stops the test on a mismatch, because the next line reads superclass 0.
    ASSERT_EQ(types[i]->getSuperclassCount(), 1);
    EXPECT_EQ(types[i]->getSuperclass(0), NBXListener::staticClass());
  }
  QVServerMessageListener listener;
  EXPECT_EQ(listener.getClass(), QVServerMessageListener::staticClass());
  // Without a target the default callback does nothing.
  listener.onMessage(NBXWString("hello"));
}

}  // namespace
