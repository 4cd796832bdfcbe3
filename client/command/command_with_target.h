// QVCommandWithTarget: a command aimed at one scene address, the target: a
// text of components separated by "/" ("Root/Title/text").
//
// The target is not written by this class: each command lists it at its own
// place among its fields; the default list is the target alone. A title
// re-sending a recorded command list turns the relative addresses into ones
// below its node with applyNodePrefix:
//
//   "a/b"    prefix "Root/T"  ->  "Root/T/a/b"
//   ""       prefix "P"       ->  "P"
//   "/a//b/" prefix ""        ->  "a/b"
//
// The class answers QVCommand's descriptor and clone; it is never sent by
// itself. Threads: as QVCommand.
#ifndef CLIENT_COMMAND_COMMAND_WITH_TARGET_H
#define CLIENT_COMMAND_COMMAND_WITH_TARGET_H

#include "client/command/command.h"

class QVCommandWithTarget : public QVCommand {
public:
  QVCommandWithTarget() = default;
  explicit QVCommandWithTarget(const NBXString& target) : target_(target) {}

  const NBXString& getTarget() const { return target_; }

  // Prefixes the target.
  void applyNodePrefix(const NBXString& prefix) override;

  // The address with its empty components dropped and the prefix, unsplit,
  // as its first component when it is not empty.
  static NBXString prefixedAddress(const NBXString& address, const NBXString& prefix);

  template <class Self, class Fields>
  static void fields(Self& self, Fields& f) {
    f.string(self.target_);
  }

protected:
  NBXString target_;
};

#endif
