// The enumerations of the animation attributes are built on first use; here
// that first use happens on many threads at once, in a process of its own,
// and every thread must get the one complete enumeration.
#include "bindings/animation_enums.h"
#include "tests/support/watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

TEST(AnimationEnumsFirstUse, ManyThreadsShareOneCompleteEnumeration) {
  Watchdog watchdog;
  constexpr int kThreads = 8;
  std::atomic<bool> go{false};
  std::vector<const NBXEnumDescriptor*> seen(kThreads, nullptr);
  std::vector<NBXString> names(kThreads);
  {
    std::vector<std::unique_ptr<HelperThread>> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back(new HelperThread([&, i] {
        while (!go.load()) {
        }
        QVChannelBeyondEnum mode(6);  // the last value: the enumeration is complete
        seen[i] = mode.getDescriptor();
        names[i] = mode.toString();
      }));
    }
    go = true;
  }
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(seen[i], QVChannelBeyondEnum::enumeration());
    EXPECT_EQ(names[i], NBXString("RELATIVE"));
  }
}
