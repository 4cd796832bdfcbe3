/*
 * Writes the messages for failed target lookups and duplicate names from the values that each
 * exception stored when it was constructed.
 */
#include "object/root/target_exception.h"

#include <ostream>

// Delegates nothing: it fills in the kind itself, so the name T1 prints as Target 'T1' not found!
NBXTargetNameNotFoundException::NBXTargetNameNotFoundException(const NBXString& name)
    : kind_("Target"), name_(name) {}

NBXTargetNameNotFoundException::NBXTargetNameNotFoundException(const NBXString& kind,
                                                               const NBXString& name)
    : kind_(kind), name_(name) {}

void NBXTargetNameNotFoundException::print(std::ostream& out) const {
  out << kind_ << " '" << name_ << "' not found!";
}

NBXDuplicateTargetNameException::NBXDuplicateTargetNameException(const NBXString& name,
                                                                 const NBXString& detail)
    : name_(name), detail_(detail) {}

void NBXDuplicateTargetNameException::print(std::ostream& out) const {
  out << "Duplicate name '" << name_ << "'";
  // The colon belongs to the detail, so T1 alone gives Duplicate name 'T1'. and with the detail
  // "in Root" Duplicate name 'T1': in Root.
  if (!detail_.isEmpty()) out << ": " << detail_;
  out << '.';
}

NBXTargetIDNotFoundException::NBXTargetIDNotFoundException(uint32_t id) : id_(id) {}

void NBXTargetIDNotFoundException::print(std::ostream& out) const {
  out << "TargetID " << id_ << " not found!";
}
