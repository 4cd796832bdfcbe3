// QVCommandFactory: the factory methods through which every server
// operation is asked for. Each checks its arguments, builds one command and
// hands it to addCommand, which owns it from then on; the factory keeps
// nothing. A failed check raises before anything is built or added:
// NBXIllegalArgumentException with the message below ("No node name"...),
// or NBXNullPointerException for a missing value or animation.
//
//   client.transactionBegin("update", false);
//   client.setAttribute("Root/T/text", "string", NBXString("Hello"));
//   client.activateAnimationObj(animation.get(), "Root/T", options);
//   client.transactionEnd();
//
// A value a factory takes over (setAttribute's pointer form) is deleted on
// every path that does not add it. An attribute value with a NaN in a
// floating-point channel is not sent: it is reported to the error log
// ("qv2.setAttribute(node,attribute) called with invalid value ...") and
// dropped, without an exception.
//
// Threads: the factory's name counter is not locked (one thread at a time,
// as the builder); callback ids come from one process-wide atomic counter.
//
// Members in other files: command_factory_set_attribute.cpp (the
// set-attribute forms and the value check).
#ifndef CLIENT_BUILDER_COMMAND_FACTORY_H
#define CLIENT_BUILDER_COMMAND_FACTORY_H

#include "base/string.h"
#include "base/wstring.h"
#include "client/action/command_list_builder.h"
#include "client/time.h"

#include <cstdint>

class NBXAttribute;
class QVActivateAnimationOptions;
class QVAnimation;
class QVZonesState;

class QVCommandFactory : public QVCommandListBuilder {
public:
  // Scene nodes, effects and scenes. createNode and createEffect give an
  // empty name the next "NoName<n>" first, and return the name used.
  NBXString createNode(const NBXString& type, const NBXString& name, const NBXString& parent);
  NBXString createEffect(const NBXWString& type, const NBXString& name, const NBXString& parent);
  void copyNode(const NBXString& source, const NBXString& name, const NBXString& parent);
  void deleteNode(const NBXString& node);
  void deleteEffect(const NBXString& target);
  void renameTarget(const NBXString& target, const NBXString& newName);
  void activateEffect(const NBXString& target);
  void preload(const NBXString& target);
  void loadScene(const NBXString& scene, const NBXString& parent, const NBXString& name,
                 const NBXString& titleNode = NBXString());

  // Takes value over. The other forms take a clone of value, or a new
  // NBXAttributeWString of the text (8-bit text in the process default
  // charset).
  void setAttribute(const NBXString& node, const NBXString& attribute, NBXAttribute* value);
  void setAttribute(const NBXString& node, const NBXString& attribute, const NBXAttribute& value);
  void setAttribute(const NBXString& node, const NBXString& attribute, const NBXWString& value);
  void setAttribute(const NBXString& node, const NBXString& attribute, const NBXString& value);

  // Animations. The two that carry a client-built animation add a reference
  // to it; with the play mode STOP, activateAnimationObj sends a new empty
  // animation instead of the given one.
  void activateAnimation(const NBXString& animationName, const NBXString& target,
                         const QVActivateAnimationOptions& options);
  void activateAnimationObj(QVAnimation* animation, const NBXString& target,
                            const QVActivateAnimationOptions& options);
  void stopAnimation(const NBXString& animationName, const NBXString& target,
                     QVTime time = QVTime());
  void accelerateAnimation(const NBXString& animationName, const NBXString& target, float factor,
                           QVTime time);
  void storeAnimation(const NBXString& animationName, const NBXString& target,
                      QVAnimation* animation);
  void removeAnimation(const NBXString& animationName, const NBXString& target);

  void activateAction(const NBXString& action, const NBXString& zone, bool flag,
                      const NBXString& target);

  // Transactions.
  void transactionBegin(const NBXString& name, bool flag);
  void transactionEnd();
  void transactionRoll(const NBXString& name);
  void transactionStop(const NBXString& name);

  // Control: zone states, callbacks (returns the id the server will send
  // back), messages, waits, preview captures.
  void setZoneState(const QVZonesState& states);
  int32_t commandCallback();
  void sendMessage(const NBXWString& text);
  void wait(int32_t value);
  void preview(int32_t previewId);
  void previewScheduleBegin(int32_t previewId);
  void previewScheduleEnd(int32_t previewId);

  // "NoName1", "NoName2"... counted per factory.
  NBXString nextNoName();
  // 1, 2, 3... unique across all factories and threads of the process.
  static int32_t nextCallbackId();
  // False when a floating-point channel of the value is NaN.
  static bool isValidValue(const NBXAttribute& value);

protected:
  QVCommandFactory() = default;
  ~QVCommandFactory() = default;

private:
  // NBXIllegalArgumentException(message) when text is empty.
  static void require(const NBXString& text, const char* message);

  int32_t nameCounter_ = 0;
};

#endif
