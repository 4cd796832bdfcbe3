#include "client/connection/client_packet.h"

#include "client/action/action.h"
#include "client/action/channel_action.h"
#include "client/auth/auth_key.h"
#include "client/class_definition.h"
#include "client/command/command.h"
#include "client/command/set_project_command.h"
#include "client/connection/client_operation.h"
#include "client/connection/packet.h"
#include "client/zones_state.h"
#include "object/reflection/class_registration.h"
#include "object/reflection/modifiers.h"
#include "object/stream/persistent_input_stream_buffer.h"
#include "object/stream/persistent_output_stream_buffer.h"
#include "system/log/err_log_event.h"
#include "system/log/report.h"

#include <memory>
#include <vector>

namespace {

std::unique_ptr<QVAction> projectAction(int32_t channel, const NBXWString& project) {
  std::unique_ptr<QVAction> action = QVCommandListBeginEndBuilder::newAction(channel);
  action->addCommand(new QVSetProjectCommand(project));
  return action;
}

}  // namespace

const NBXClass* QVClientPacket::getClass() const { return staticClass(); }

NBXClass* QVClientPacket::staticClass() {
  static NBXClass* const descriptor =
      qvDefineClass("QVClientPacket", NBXModifiers::kClass, QVClient::staticClass());
  return descriptor;
}

template <class Write>
NBXBuffer QVClientPacket::streamPayload(Write&& write) {
  NBXPersistentOutputStreamBuffer out;
  // The version goes in before write() runs, so that the payload is written in the form this
  // server expects.
  out.setVersion(static_cast<uint32_t>(getServerVersionCode()));
  write(out);
  return out.getBuffer();
}

void QVClientPacket::setSilentErrors(bool silent) {
  silentErrors_ = silent;
  debugLine("setSilentErrors to ", silent ? 1 : 0);
}

void QVClientPacket::connect() {
  // A connection the server ended before anybody noticed ends now, and a
  // disconnect listener told of it may have connected again.
  if (connectionHolds() || isOpen()) return;
  openStream();
}

void QVClientPacket::close() {
  debugLine("close");
  // Cleared before the stream closes, so that an end the caller asked for is not told to the
  // disconnect listeners, even if onDisconnected() is reached on the way.
  endUntold_ = false;
  closeStream();
  resetConnectionState();
}

bool QVClientPacket::connectionHolds() {
  if (!operationHolds()) return false;  // the current connection is another call's
  if (isOpen()) return true;
  if (open_) endConnection(connectionNumber());
  return false;
}

void QVClientPacket::endConnection(uint32_t connection) {
  if (connection != connectionNumber()) return;  // a listener connected again meanwhile
  const bool untold = endUntold_;
  close();
  if (untold) tellLoss();
}

void QVClientPacket::tellLoss() {
  ++untoldLosses_;
  if (tellingLosses_) return;  // a listener runs: after it, from the loop below
  tellingLosses_ = true;
  while (untoldLosses_ > 0) {
    --untoldLosses_;
    try {
      fireDisconnect();
    } catch (...) {
      // The connection is gone either way; the caller has its own failure.
    }
  }
  tellingLosses_ = false;
}

void QVClientPacket::resetConnectionState() {
  open_ = false;
  discardAll();
  // Zero numbers bring the version code back to 100 until the next version exchange.
  setServerVersion(0, 0, 0, 0);
}

// ---- connect sequence ----

void QVClientPacket::onConnected() {
  QVClientOperation sequence(*this);
  beginConnection();
  open_ = true;
  forgetServer();  // this server's features may differ from the last one's
  requestServerVersion();
  authenticate();
  // Only a connection that its caller got can end: a failed connect is
  // told by its exception alone.
  endUntold_ = true;
  debugLine("server version ", getServerVersion());
  resendProjects();
  reapplyErrLogListeners();
  reapplyZoneNotifyListeners();
  // A listener told of this connection's end connected again: the connect
  // listeners heard of that connection, and this one is gone.
  if (!operationHolds()) return;
  try {
    fireConnect();
  } catch (...) {
    // A connect listener's failure is not the connect's.
  }
}

void QVClientPacket::requestServerVersion() {
  const uint32_t connection = connectionNumber();
  try {
    NBXBuffer reply;
    exchange(QVPacketNumber(QVPacketType::VERSION_REQUEST), NBXBuffer(),
             QVPacketNumber(QVPacketType::VERSION_REPLY), reply);
    if (reply.getSize() < kVersionReplySize) {
      throw QVCommunicationErrorException(
          NBXString::format("Version reply of %u bytes, 20 expected",
                            static_cast<unsigned>(reply.getSize())));
    }
    const uint8_t* words = reply.getData();
    setServerVersion(static_cast<int32_t>(QVBigEndianWord(words + 4)),
                     static_cast<int32_t>(QVBigEndianWord(words + 8)),
                     static_cast<int32_t>(QVBigEndianWord(words + 12)),
                     static_cast<int32_t>(QVBigEndianWord(words + 16)));
  } catch (const NBXException& e) {
    NBXString message("Can't get server version, ");
    message.append(e.what());
    NBXReportWarning() << message << std::endl;
    endConnection(connection);
    throw QVClientException(message);
  }
}

void QVClientPacket::authenticate() {
  if (getServerVersionCode() < kLoginCode) return;
  const uint32_t connection = connectionNumber();
  try {
    NBXBuffer challenge;
    exchange(QVPacketNumber(QVPacketType::AUTH_REQUEST), NBXBuffer(),
             QVPacketNumber(QVPacketType::AUTH_CHALLENGE), challenge);
    if (challenge.isEmpty()) return;
    NBXBuffer result;
    exchange(QVPacketNumber(QVPacketType::AUTH_ANSWER), answerChallenge(challenge),
             QVPacketNumber(QVPacketType::AUTH_RESULT), result);
    if (result.isEmpty() || result.getData()[0] == 0) {
      throw QVClientException("Incorrect password.");
    }
  } catch (const NBXException& e) {
    NBXReportWarning() << "Can't authenticate, " << e << std::endl;
    endConnection(connection);
    throw;
  }
}

NBXBuffer QVClientPacket::answerChallenge(const NBXBuffer& challenge) const {
  return QVAuthAnswer(challenge, password_);
}

void QVClientPacket::resendProjects() {
  // The actions are built under the lock and sent after it is released, so a slow or failing send
  // never holds projectLock_. Channels with an empty project are skipped.
  std::vector<std::unique_ptr<QVAction>> actions;
  {
    NBXCriticalSectionLock hold(&projectLock_);
    for (const auto& [channel, project] : projects_) {
      if (!project.isEmpty()) actions.push_back(projectAction(channel, project));
    }
  }
  debugLine("setProject for ", static_cast<int>(actions.size()), " channels");
  for (const std::unique_ptr<QVAction>& action : actions) sendAction(*action);
}

void QVClientPacket::reapplyErrLogListeners() {
  if (getServerVersionBuild() < kErrLogInterestBuild) {
    noticeLine("ErrLogListeners not supported by server");
  } else if (!errLogListeners_.empty()) {
    debugLine("reapplyErrLogListeners");
    // One packet turns the interest on, however many listeners are registered.
    sendPacket(QVPacketNumber(QVPacketType::ERRLOG_INTEREST_ON), NBXBuffer());
  }
}

void QVClientPacket::reapplyZoneNotifyListeners() {
  // One packet goes out per zone name, not per listener.
  for (const NBXString& zone : zoneListeners_.keys()) {
    debugLine("reapplyZoneNotifyListeners for ", zone);
    sendZonePacket(QVPacketNumber(QVPacketType::ZONE_INTEREST_ADD), zone);
  }
}

void QVClientPacket::onDisconnected() {
  resetConnectionState();
  if (!endUntold_) return;
  endUntold_ = false;
  tellLoss();
}

void QVClientPacket::dispatchAsyncPacket(uint32_t type, const NBXBuffer& payload) {
  handleAsyncPacket(type, payload);
}

// ---- actions, projects, zones ----

void QVClientPacket::sendAction(QVAction& action) {
  if (!open_ || !operationHolds()) return;
  if (isDebugEnabled()) {
    std::ostream& out = debugStream();
    out << "sendAction";
    if (auto* channelAction = dynamic_cast<QVChannelAction*>(&action)) {
      out << ", channel " << channelAction->getChannel();
    }
    if (action.getCommandCount() == 0) out << ", action empty!";
    out << std::endl;
  }
  if (action.getCommandCount() == 0) return;
  for (int i = 0; isDebugEnabled() && i < action.getCommandCount(); ++i) {
    QVCommand* command = action.getCommand(i);
    debugLine("  ", command ? command->toString() : NBXString("(null)"));
  }
  sendPacket(QVPacketNumber(QVPacketType::ACTION),
             streamPayload([&](NBXPersistentOutputStream& out) { out.writeObject(&action); }));
}

void QVClientPacket::setProject(const NBXWString& project) {
  debugLine("setProject(", project, ")");
  int32_t channel = currentChannel();
  storeProject(channel, project);
  sendAction(*projectAction(channel, project));
}

void QVClientPacket::storeProject(int32_t channel, const NBXWString& project) {
  NBXCriticalSectionLock hold(&projectLock_);
  projects_[channel] = project;
}

void QVClientPacket::remoteSetAttrAsync(const NBXString& object, const NBXString& attribute,
                                        NBXPtr<NBXAttribute> value) {
  QVClientOperation call(*this);  // the features question may meet the loss
  QVROAManager::remoteSetAttrAsync(object, attribute, value);
}

NBXWString QVClientPacket::getProject() {
  int32_t channel = currentChannel();
  NBXCriticalSectionLock hold(&projectLock_);
  auto found = projects_.find(channel);
  return found == projects_.end() ? NBXWString() : found->second;
}

void QVClientPacket::setZoneStateRequest(const QVZonesState& states) {
  if (getServerVersionBuild() < kZoneStateBuild) {
    noticeLine("setZoneStateRequest not supported by server");
    return;
  }
  sendPacket(QVPacketNumber(QVPacketType::ZONE_STATE_SET),
             streamPayload([&](NBXPersistentOutputStream& out) { states.write(out); }));
}

void QVClientPacket::getZoneState(QVZonesState& states) {
  if (getServerVersionBuild() < kZoneStateBuild) {
    // Closed, the build is 0 and nobody knows the state: that is a failure.
    if (!connectionHolds()) throw QVRequestRefusedException("Not connected");
    noticeLine("getZoneState not supported by server");
    return;
  }
  NBXBuffer reply;
  exchange(QVPacketNumber(QVPacketType::ZONE_STATE_GET),
           streamPayload([&](NBXPersistentOutputStream& out) { states.write(out); }),
           QVPacketNumber(QVPacketType::ZONE_STATE), reply);
  NBXPersistentInputStreamBuffer in(reply);
  in.setVersion(static_cast<uint32_t>(getServerVersionCode()));
  states.read(in);
}

void QVClientPacket::sendZonePacket(uint32_t type, const NBXString& zone) {
  sendPacket(type, streamPayload([&](NBXPersistentOutputStream& out) { out.writeString(zone); }));
}

static const NBXClassRegistration registerClientPacket(&QVClientPacket::staticClass);
