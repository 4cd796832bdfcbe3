// QVSetProjectCommand: makes a project the server's current one. It follows
// the command pattern of client/command/command.h; its body after the
// object-body marker is the project name, a wide text written as a type 11
// string item (not 14).
//
// Threads: as QVCommand.
#ifndef CLIENT_COMMAND_SET_PROJECT_COMMAND_H
#define CLIENT_COMMAND_SET_PROJECT_COMMAND_H

#include "base/wstring.h"
#include "client/command/command_fields.h"

class QVSetProjectCommand : public QVCommandOf<QVSetProjectCommand> {
public:
  static constexpr char kWireName[] = "QVSetProjectCommand";

  QVSetProjectCommand() = default;
  explicit QVSetProjectCommand(const NBXWString& project) : project_(project) {}

  const NBXWString& getProject() const { return project_; }

  template <class Self, class Fields>
  static void fields(Self& self, Fields& f) {
    f.string(self.project_);
  }
  // "SetProject <project>".
  NBXString toString() const override;

private:
  NBXWString project_;
};

#endif
