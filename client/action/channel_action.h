// QVChannelAction: an action for one output channel of the server, written
// as "QVChannelAction" with the channel as an int32 item after the list.
// The channel is a plain field that whoever builds the action sets; 0 at
// construction.
//
// A read takes the whole body or nothing: the channel too stays unchanged
// when any item fails. Threads: as QVAction.
#ifndef CLIENT_ACTION_CHANNEL_ACTION_H
#define CLIENT_ACTION_CHANNEL_ACTION_H

#include "client/action/action.h"

class QVChannelAction : public virtual QVAction {
public:
  // "QVChannelAction" (superclass "QVAction", modifiers 1).
  const NBXClass* getClass() const override;
  static NBXClass* staticClass();

  int getChannel() const override { return channel_; }
  void setChannel(int channel) { channel_ = channel; }

  void write(NBXPersistentOutputStream& out) const override;
  void read(NBXPersistentInputStream& in) override;

private:
  int channel_ = 0;
};

#endif
