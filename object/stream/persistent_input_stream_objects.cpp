#include "object/stream/persistent_input_stream.h"

#include "object/reflection/class.h"
#include "object/reflection/constructor.h"
#include "object/root/persistent.h"
#include "object/stream/persistent_exception.h"
#include "object/stream/persistent_item.h"

#include <memory>

using namespace NBXPersistentItem;

namespace {

// Counts one more body being read for as long as it lives.
class DepthGuard {
public:
  explicit DepthGuard(int& depth) : depth_(++depth) {}
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

private:
  int& depth_;
};

}  // namespace

NBXPersistent* NBXPersistentInputStream::readObject() {
  const auto reference = static_cast<uint32_t>(readFixed<4>(kObject));
  if (reference == kNullReference) return nullptr;
  if (copyBudget_ < 0) copyBudget_ = getRemaining();
  if (reference == kNewObject) return readNewObject();
  return copyOfCompleted(reference);
}

const NBXString& NBXPersistentInputStream::takeClassName() {
  lastCreation_ = nullptr;
  if (windowEnd_ - windowNext_ >= 2) {
    const auto length = static_cast<uint32_t>(getBigEndian(windowNext_, 2));
    if (length > 0 && length <= windowEnd_ - windowNext_ - 2) {
      const auto* name = reinterpret_cast<const char*>(windowNext_ + 2);
      if ((lastCreation_ = NBXClass::findCreation(name, length))) {
        windowNext_ += 2 + length;
        return lastCreation_->name;
      }
    }
  }
  readClassName(className_);
  return className_;
}

NBXPersistent* NBXPersistentInputStream::readNewObject() {
  const DepthGuard guard(depth_);
  if (depth_ > kMaxObjectDepth) fail("Objects nested too deeply");
  const int64_t start = getRemaining();
  const int64_t copiedBefore = copiedWeight_;
  std::unique_ptr<NBXPersistent> object(createInstance(takeClassName()));
  const size_t firstNested = completed_.size();
  try {
    object->read(*this);
  } catch (...) {
    // The objects completed inside the body died with it (their owner) or
    // leaked in a body reader; either way no reference may reach them.
    completed_.cut(firstNested);
    throw;
  }
  const int64_t weight = start - getRemaining() + (copiedWeight_ - copiedBefore);
  completed_.push({object.get(), firstNested, weight});
  return object.release();
}

NBXPersistent* NBXPersistentInputStream::copyOfCompleted(uint32_t reference) {
  const size_t index = reference - 1;
  if (index >= completed_.size() || !completed_[index].object) fail("Bad object index");
  // A copy is memory the payload's bytes do not pay for: together, the
  // copies may weigh what the payload does, no more.
  copiedWeight_ += completed_[index].weight;
  if (copiedWeight_ > copyBudget_) fail("Back-references copy more than the payload holds");
  NBXObject* copy;
  try {
    copy = completed_[index].object->clone();
  } catch (const NBXException& e) {
    fail(NBXString(e.what()));
  }
  auto* persistent = dynamic_cast<NBXPersistent*>(copy);
  if (!persistent) {
    delete copy;
    fail("Bad type of created instance");
  }
  return persistent;
}

void NBXPersistentInputStream::rejectObject(NBXPersistent* object) {
  if (!object) return;
  for (size_t i = completed_.size(); i-- > 0;) {
    if (completed_[i].object != object) continue;
    // The object owns what was completed inside its body.
    for (size_t nested = completed_[i].firstNested; nested <= i; ++nested)
      completed_[nested].object = nullptr;
    break;
  }
  delete object;
}

NBXPersistent* NBXPersistentInputStream::createInstance(const NBXString& className) {
  // The name takeClassName just found needs no second look-up.
  const NBXClassCreation* creation =
      lastCreation_ && &className == &lastCreation_->name
          ? lastCreation_
          : NBXClass::findCreation(className.c_str(), static_cast<uint32_t>(className.length()));
  if (!creation) fail("Can't find class " + className);
  // Decided on the descriptor: the peer must not make this process construct
  // whatever it names.
  if (!creation->constructor) fail(NBXString(NBXNullPointerException().what()));
  if (!creation->persistent) fail("Bad type of created instance");

  NBXObject* created;
  try {
    created = creation->constructor->newInstance(0, nullptr);
  } catch (const NBXException& e) {
    fail(NBXString(e.what()));
  }
  if (!created) fail(NBXString(NBXNullPointerException().what()));
  auto* persistent = dynamic_cast<NBXPersistent*>(created);
  if (!persistent) {
    delete created;
    fail("Bad type of created instance");
  }
  return persistent;
}

NBXPersistentInputStream& operator>>(NBXPersistentInputStream& in, NBXPersistent*& object) {
  object = in.readObject();
  return in;
}
