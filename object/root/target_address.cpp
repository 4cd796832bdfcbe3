/*
 * Keeps an address as a list of name components. Text is split at "/" on the way in by insertPath
 * and joined again by toString, while appendName and an unsplit prependPath store their text
 * whole. A component that holds "/" therefore does not survive a round trip through text.
 */
#include "object/root/target_address.h"

#include "base/string_tokenizer.h"

#include <cstring>
#include <ostream>

namespace {

// Byte for byte over the whole length, a NUL included.
bool sameName(const NBXString& first, const NBXString& second) {
  // The lengths are compared first, so memcmp stays within both strings.
  return first.length() == second.length() &&
         std::memcmp(first.c_str(), second.c_str(), first.length()) == 0;
}

}  // namespace

void NBXTargetAddress::insertPath(const NBXString& text, Position position) {
  const NBXStringTokenizer tokens(text, NBXString("/"), true);
  // Inserting into a list leaves position valid, and each name lands just before it, so a/b goes
  // in as a, then b.
  for (const NBXString& name : tokens) names_.insert(position, name);
}

void NBXTargetAddress::prependPath(const NBXString& text, bool split) {
  if (split)
    insertPath(text, names_.begin());
  else if (!text.isEmpty())
    names_.push_front(text);
}

void NBXTargetAddress::appendAddress(const NBXTargetAddress& other) {
  names_.insert(names_.end(), other.names_.begin(), other.names_.end());
}

void NBXTargetAddress::appendName(const NBXString& name) {
  if (!name.isEmpty()) names_.push_back(name);
}

NBXString NBXTargetAddress::toString() const {
  NBXString text;
  for (Position name = names_.begin(); name != names_.end(); ++name) {
    if (name != names_.begin()) text.append('/');
    text.append(*name);
  }
  return text;
}

void NBXTargetAddress::checkNotEmpty() const {
  if (names_.empty()) throw NBXEmptyTargetAddressException();
}

NBXString NBXTargetAddress::getFirstName() const {
  checkNotEmpty();
  return names_.front();
}

NBXString NBXTargetAddress::getLastName() const {
  checkNotEmpty();
  return names_.back();
}

NBXTargetAddress NBXTargetAddress::copy() const {
  checkNotEmpty();
  return *this;
}

void NBXTargetAddress::removeFirstName() {
  if (!names_.empty()) names_.pop_front();
}

void NBXTargetAddress::removeLastName() {
  if (!names_.empty()) names_.pop_back();
}

// Walks both lists from the back. For a/b/c and a/c, the last components match, then b is skipped
// and a is found.
bool NBXTargetAddress::endsWith(const NBXTargetAddress& other) const {
  if (other.names_.empty() || names_.empty()) return false;
  auto mine = names_.rbegin();
  auto theirs = other.names_.rbegin();
  if (!sameName(*mine, *theirs)) return false;
  for (++mine, ++theirs; theirs != other.names_.rend(); ++theirs) {
    while (mine != names_.rend() && !sameName(*mine, *theirs)) ++mine;
    if (mine == names_.rend()) return false;
    // Steps past the match so that one component cannot serve twice: a/c does not end with a/a/c.
    ++mine;
  }
  return true;
}

std::ostream& operator<<(std::ostream& out, const NBXTargetAddress& address) {
  return out << address.toString();
}

void NBXEmptyTargetAddressException::print(std::ostream& out) const {
  out << "Empty target address";
}
