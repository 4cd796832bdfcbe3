// The registry behind NBXClass::registerClass, forName and getClasses, and
// the static registrars that fill it.
#include "object/reflection/class.h"

#include "object/reflection/class_ex.h"
#include "object/reflection/class_registration.h"
#include "object/reflection/reflection_name.h"

#include <unordered_map>

namespace {

struct Registry {
  std::unordered_map<NBXString, NBXClass*, NBXReflectionName::Hash, NBXReflectionName::Equal>
      classes;
  // What the empty name finds. Made with the registry, during static
  // initialisation, so that no two threads can race to make it.
  NBXClassEx globalClass;

  Registry() { globalClass.setName("NBXGlobalClassEx"); }
};

// Constant-initialised, so registrars of any translation unit find it null
// until the first of them creates it. Never destroyed: descriptors live as
// long as the process.
Registry* registry = nullptr;

}  // namespace

void NBXClass::registerClass(NBXClass* type) {
  if (!registry) registry = new Registry;
  registry->classes.emplace(type->getName(), type);
}

NBXClass* NBXClass::forName(const NBXString& name) {
  if (!registry) return nullptr;
  if (name.isEmpty()) return &registry->globalClass;
  auto entry = registry->classes.find(name);
  return entry == registry->classes.end() ? nullptr : entry->second;
}

NBXClass** NBXClass::getClasses(int* count, const NBXClass* base) {
  if (!registry) return nullptr;
  NBXClass** classes = new NBXClass*[registry->classes.size()];
  int found = 0;
  for (const auto& entry : registry->classes) {
    if (!base || entry.second->inheritsFrom(base)) classes[found++] = entry.second;
  }
  *count = found;
  return classes;
}

NBXClassRegistration::NBXClassRegistration(Accessor accessor) {
  if (NBXClass* type = accessor()) NBXClass::registerClass(type);
}
