/*
 * Rebases a command's target below a node by rebuilding the address component by component behind
 * the prefix.
 */
#include "client/command/command_with_target.h"

void QVCommandWithTarget::applyNodePrefix(const NBXString& prefix) {
  target_ = prefixedAddress(target_, prefix);
}

NBXString QVCommandWithTarget::prefixedAddress(const NBXString& address, const NBXString& prefix) {
  NBXString result = prefix;
  const int32_t length = address.length();
  // For "/a//b/" the passes see [0,0), [1,2), [3,3) and [4,5); the empty ranges add nothing, and
  // start 6 ends the loop.
  for (int32_t start = 0; start < length;) {
    int32_t end = address.indexOf('/', start);
    if (end < 0) end = length;
    if (end > start) {
      if (!result.isEmpty()) result.append('/');
      result.append(address.c_str() + start, end - start);
    }
    start = end + 1;
  }
  return result;
}
