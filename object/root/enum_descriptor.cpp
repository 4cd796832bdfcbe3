/*
 * Maps enum names to ids and back through two maps that addValue fills together; a failed lookup
 * throws.
 */
#include "object/root/enum_descriptor.h"

#include "object/root/enum_exception.h"

void NBXEnumDescriptor::addValue(const NBXString& name, int id) {
  // A repeated name throws before names_ is touched, so both maps stay unchanged.
  if (!ids_.emplace(name, id).second) throw NBXEnumDuplicateException();
  names_.emplace(id, name);
}

int NBXEnumDescriptor::idForName(const NBXString& name) const {
  const auto found = ids_.find(name);
  if (found == ids_.end()) throw NBXEnumNameNotFoundException(name);
  return found->second;
}

// The reference points into names_, so it must not outlive the descriptor.
const NBXString& NBXEnumDescriptor::nameForId(int id) const {
  const auto found = names_.find(id);
  if (found == names_.end()) throw NBXEnumIDNotFoundException(id);
  return found->second;
}
