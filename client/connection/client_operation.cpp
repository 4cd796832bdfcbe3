#include "client/connection/client_operation.h"

#include "client/connection/client.h"

QVClientOperation::QVClientOperation(QVClient& client, Start start)
    : client_(client), outer_(client.operationConnection_) {
  if (start == kJoin && outer_) return;
  began_ = true;
  connection_ = client.connectionNumber();
  client.operationConnection_ = &connection_;
  if (start == kOwnTurn) keptChannel_ = client.chosenChannel();
}

QVClientOperation::~QVClientOperation() {
  if (!began_) return;
  client_.operationConnection_ = outer_;
  if (keptChannel_) client_.setChannel(*keptChannel_);
}
