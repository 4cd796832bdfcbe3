// The registry behind NBXClass::registerClass, forName, findCreation and
// getClasses (an open-addressing table of the registered classes, keyed by
// the string hash of their names), and the static registrars that fill it.
#include "object/reflection/class.h"

#include "object/reflection/class_ex.h"
#include "object/reflection/class_registration.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The string hash of every string-keyed table, over bytes taken as signed.
uint32_t hashOf(const char* name, uint32_t length) {
  uint32_t hash = 0;
  for (uint32_t i = 0; i < length; ++i)
    hash = hash * 8 + static_cast<uint32_t>(static_cast<signed char>(name[i])) * 3;
  return hash;
}

NBXClassCreation creationOf(NBXClass* type) {
  return NBXClassCreation{type->getName(), type, type->findConstructor(0, nullptr),
                          type->isPersistent()};
}

class Registry {
public:
  // What the empty name finds. Made with the registry, during static
  // initialisation, so that no two threads can race to make it.
  Registry() : global_(makeGlobal()) {}

  void add(NBXClass* type) {
    NBXClassCreation creation = creationOf(type);
    const char* name = creation.name.c_str();
    const auto length = static_cast<uint32_t>(creation.name.length());
    if (const NBXClassCreation* known = find(name, length)) {
      // The same descriptor once more: the bindings add constructors and
      // methods to descriptors that the client layers only name, in either
      // order of the two registrars, so what creating takes is worked out
      // anew.
      if (known->type == type) refresh(known, std::move(creation));
      return;
    }
    if (2 * (classes_.size() + 1) > slots_.size()) grow();
    classes_.emplace_back(new NBXClassCreation(std::move(creation)));
    place(classes_.back().get());
  }

  const NBXClassCreation* find(const char* name, uint32_t length) const {
    if (length == 0) return &global_;
    if (slots_.empty()) return nullptr;
    for (size_t i = slotOf(hashOf(name, length));; i = (i + 1) & (slots_.size() - 1)) {
      const NBXClassCreation* entry = slots_[i];
      if (!entry) return nullptr;
      if (static_cast<uint32_t>(entry->name.length()) == length &&
          std::memcmp(entry->name.c_str(), name, length) == 0)
        return entry;
    }
  }

  // In the order of registration.
  const std::vector<std::unique_ptr<NBXClassCreation>>& classes() const { return classes_; }

private:
  void refresh(const NBXClassCreation* known, NBXClassCreation creation) {
    for (const auto& entry : classes_) {
      if (entry.get() == known) *entry = std::move(creation);
    }
  }

  static NBXClassCreation makeGlobal() {
    auto* global = new NBXClassEx;  // lives as long as the process
    global->setName("NBXGlobalClassEx");
    return creationOf(global);
  }

  // The hash mixed over all slots: names that end alike (every "...Command")
  // share their low hash bits.
  size_t slotOf(uint32_t hash) const {
    return static_cast<size_t>((hash * 0x9E3779B1u) >> 8) & (slots_.size() - 1);
  }

  void place(const NBXClassCreation* entry) {
    size_t i = slotOf(hashOf(entry->name.c_str(), static_cast<uint32_t>(entry->name.length())));
    while (slots_[i]) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = entry;
  }

  void grow() {
    slots_.assign(slots_.empty() ? 64 : 2 * slots_.size(), nullptr);
    for (const auto& entry : classes_) place(entry.get());
  }

  NBXClassCreation global_;
  std::vector<std::unique_ptr<NBXClassCreation>> classes_;
  // A power of two of slots, at most half of them used.
  std::vector<const NBXClassCreation*> slots_;
};

// Constant-initialised, so registrars of any translation unit find it null
// until the first of them creates it. Never destroyed: descriptors live as
// long as the process.
Registry* registry = nullptr;

}  // namespace

void NBXClass::registerClass(NBXClass* type) {
  if (!registry) registry = new Registry;
  registry->add(type);
}

const NBXClassCreation* NBXClass::findCreation(const char* name, uint32_t length) {
  return registry ? registry->find(name, length) : nullptr;
}

NBXClass* NBXClass::forName(const NBXString& name) {
  const NBXClassCreation* creation =
      findCreation(name.c_str(), static_cast<uint32_t>(name.length()));
  return creation ? creation->type : nullptr;
}

NBXClass** NBXClass::getClasses(int* count, const NBXClass* base) {
  if (!registry) return nullptr;
  NBXClass** classes = new NBXClass*[registry->classes().size()];
  int found = 0;
  for (const auto& entry : registry->classes()) {
    if (!base || entry->type->inheritsFrom(base)) classes[found++] = entry->type;
  }
  *count = found;
  return classes;
}

NBXClassRegistration::NBXClassRegistration(Accessor accessor) {
  if (NBXClass* type = accessor()) NBXClass::registerClass(type);
}
