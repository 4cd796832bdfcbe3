/*
 * Builds the one-line describe texts of the control commands and registers their class
 * descriptors. The texts play no part in the stream body, which comes from each command's field
 * list.
 */
#include "client/command/control_commands.h"

#include "object/reflection/class_registration.h"

NBXString QVCallbackCommand::toString() const {
  return NBXString::format("Callback %d", callbackId_);
}

NBXString QVMessageCommand::toString() const {
  // The converted string is a temporary that lives until the full expression ends, so its c_str()
  // stays valid throughout format.
  return NBXString::format("Message %s", text_.toString().c_str());
}

NBXString QVWaitCommand::toString() const { return NBXString::format("Wait %d", value_); }

NBXString QVPreviewCommand::toString() const {
  // The two further values are sent but not shown here.
  return NBXString::format("Preview %d type %d", previewId_, mode_);
}

static const NBXClassRegistration registerCallback(&QVCallbackCommand::staticClass);
static const NBXClassRegistration registerMessage(&QVMessageCommand::staticClass);
static const NBXClassRegistration registerWait(&QVWaitCommand::staticClass);
static const NBXClassRegistration registerPreview(&QVPreviewCommand::staticClass);
