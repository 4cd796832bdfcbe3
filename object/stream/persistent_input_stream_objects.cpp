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
  expectItemHeader(kObject);
  const auto reference = static_cast<uint32_t>(readPayload(4));
  if (reference == kNullReference) return nullptr;
  if (reference == kNewObject) return readNewObject();
  return copyOfCompleted(reference);
}

NBXPersistent* NBXPersistentInputStream::readNewObject() {
  const DepthGuard guard(depth_);
  if (depth_ > kMaxObjectDepth) fail("Objects nested too deeply");
  readClassName(className_);
  std::unique_ptr<NBXPersistent> object(createInstance(className_));
  const size_t firstNested = completed_.size();
  try {
    object->read(*this);
    completed_.push_back(Completed{object.get(), firstNested});
  } catch (...) {
    // The objects completed inside the body died with it (their owner) or
    // leaked in a body reader; either way no reference may reach them.
    completed_.resize(firstNested);
    throw;
  }
  return object.release();
}

NBXPersistent* NBXPersistentInputStream::copyOfCompleted(uint32_t reference) {
  const size_t index = reference - 1;
  if (index >= completed_.size() || !completed_[index].object) fail("Bad object index");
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
  NBXClass* type = NBXClass::forName(className);
  if (!type) fail("Can't find class " + className);
  // Decided on the descriptor: the peer must not make this process construct
  // whatever it names.
  if (!type->findConstructor(0, nullptr)) fail(NBXString(NBXNullPointerException().what()));
  if (!type->isPersistent()) fail("Bad type of created instance");

  NBXObject* created;
  try {
    created = type->newInstance();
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
