/*
 * Forwards callbacks to a dispatch method by reflection and keeps the two pointers it needs from
 * dangling. setTarget registers a destroy handler on each object, with the address of the
 * listener's own field as its argument; when the object dies, the handler writes null there.
 * callTarget then finds either a live method or null.
 */
#include "object/root/listener.h"

#include "object/attribute/attribute_string.h"
#include "object/reflection/class_ex.h"
#include "object/reflection/class_registration.h"
#include "object/reflection/method.h"
#include "object/reflection/modifiers.h"

#include <vector>

namespace {

uint64_t addressOf(void* field) { return reinterpret_cast<uintptr_t>(field); }

// Moves a watch from the object a field holds to another one. Each field
// has its own handler, so that one watch can be removed without the other.
template <class T>
void rewatch(T*& field, T* object, NBXDieBase::Callback forget) {
  if (field == object) return;
  // Removal passes the same callback and field address as the registration did, so it names
  // exactly this field's watch.
  if (field) static_cast<NBXDieBase*>(field)->removeDestroyHandler(forget, addressOf(&field));
  field = object;
  if (field) static_cast<NBXDieBase*>(field)->addDestroyHandler(forget, addressOf(&field));
}

}  // namespace

NBXListener::~NBXListener() {
  // Without this, an object that outlives the listener would later write null into freed memory.
  // The template argument is explicit because it cannot be deduced from nullptr.
  rewatch<NBXObject>(target_, nullptr, &forgetTarget);
  rewatch<NBXMethod>(dispatchMethod_, nullptr, &forgetDispatchMethod);
}

const NBXClass* NBXListener::getClass() const { return staticClass(); }

NBXClass* NBXListener::staticClass() {
  static NBXClass* const descriptor =
      NBXClassEx::createNamed("NBXListener", NBXModifiers::kInitial);
  return descriptor;
}

void NBXListener::setTarget(NBXMethod* dispatchMethod, NBXObject* target) {
  rewatch(dispatchMethod_, dispatchMethod, &forgetDispatchMethod);
  rewatch(target_, target, &forgetTarget);
}

NBXObject* NBXListener::callTarget(const char* callbackName, int argumentCount,
                                   NBXObject** arguments) {
  if (!dispatchMethod_) return nullptr;
  // The name lives on this stack frame, so the argument is valid only until invoke returns.
  NBXAttributeString name{NBXString(callbackName)};
  std::vector<NBXObject*> forwarded;
  forwarded.reserve(static_cast<size_t>(argumentCount) + 1);
  forwarded.push_back(&name);
  for (int i = 0; i < argumentCount; ++i) forwarded.push_back(arguments[i]);
  return dispatchMethod_->invoke(target_, argumentCount + 1, forwarded.data());
}

void NBXListener::forgetDispatchMethod(void*, uint64_t field) {
  *reinterpret_cast<NBXMethod**>(static_cast<uintptr_t>(field)) = nullptr;
}

void NBXListener::forgetTarget(void*, uint64_t field) {
  *reinterpret_cast<NBXObject**>(static_cast<uintptr_t>(field)) = nullptr;
}

static const NBXClassRegistration registerListener(&NBXListener::staticClass);
