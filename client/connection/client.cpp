#include "client/connection/client.h"

#include "base/buffer.h"
#include "client/connection/client_operation.h"
#include "client/connection/packet.h"
#include "client/setting.h"
#include "client/zones_state.h"
#include "object/reflection/class_ex.h"
#include "object/reflection/class_registration.h"
#include "object/reflection/modifiers.h"
#include "object/stream/persistent_input_stream_buffer.h"
#include "system/log/err_log_event.h"
#include "system/log/report.h"

#include <algorithm>

QVClient::QVClient() : trace_(QVSetting("QV2DEBUG").value_or(NBXString()).c_str()) {}

QVClient::~QVClient() { slaves_.clear(); }

const NBXClass* QVClient::getClass() const { return staticClass(); }

NBXClass* QVClient::staticClass() {
  // No superclass: reflection finds the client's methods here.
  static NBXClass* const descriptor = NBXClassEx::createNamed("QVClient", NBXModifiers::kClass);
  return descriptor;
}

void QVClient::setSilentErrors(bool) {}

void QVClient::addSlave(QVClient* slave) {
  if (isSlave_) {
    NBXReportError() << "Slave cannot have other slaves" << std::endl;
  } else if (slave->isSlave_) {
    NBXReportError() << "Slave already belongs to other master" << std::endl;
  } else {
    slaves_.push_back(slave);
    // The mark lives in the slave, so that a second master refuses it and the slave itself refuses
    // to take slaves.
    slave->isSlave_ = true;
  }
}

void QVClient::removeSlave(QVClient* slave) {
  if (!slave) {
    // The marks are cleared before the list is emptied, because the list is the way to reach the
    // slaves.
    for (QVClient* each : slaves_) each->isSlave_ = false;
    slaves_.clear();
    return;
  }
  slaves_.erase(std::remove(slaves_.begin(), slaves_.end(), slave), slaves_.end());
  slave->isSlave_ = false;
}

void QVClient::end() {
  const int32_t below = getDepth() - 1;
  try {
    QVCommandListBeginEndBuilder::end();
  } catch (const QVPacketTooLongException&) {
    rollback(below);
    throw;
  }
}

int32_t QVClient::flush(int32_t level) {
  QVClientOperation call(*this);
  return QVCommandListBeginEndBuilder::flush(level);
}

std::ostream& QVClient::debugStream() { return trace_.stream(); }

bool QVClient::isDebugEnabled() { return trace_.isEnabled(); }

void QVClient::setHead(int32_t head) {
  head_ = head;
  debugLine("setHead to ", head);
}

int32_t QVClient::getServerVersionCode() const {
  int64_t sub = sub_;
  // Build 2295 with sub 3 gives 2295103, and with sub 107 (beta 7) gives 2295007, so a beta ranks
  // below the releases of its build. The 64-bit product cannot overflow; the casts then keep its
  // low 32 bits.
  int64_t code = int64_t(getServerVersionBuild()) * 1000 + (sub < 101 ? sub + 100 : sub - 100);
  return static_cast<int32_t>(static_cast<uint32_t>(code));
}

NBXString QVClient::getServerVersion() const {
  NBXString text(getServerVersionBuild());
  // Sub 3 adds ".3", sub 107 adds "beta7", and sub 0 adds nothing.
  if (sub_ > 0 && sub_ <= 100) {
    text.append('.');
    text.append(NBXString(sub_));
  } else if (sub_ > 100) {
    text.append("beta");
    text.append(NBXString(sub_ - 100));
  }
  if (isServerDebugBuild()) text.append(" debug");
  return text;
}

bool QVClient::getZoneState1(const NBXString& zone) {
  QVZonesState states;
  // The entry names the zone to ask for, and its false remains the answer when getZoneState()
  // returns without filling the table.
  states.set(zone, false);
  getZoneState(states);
  return states.get(zone);
}

void QVClient::setZoneState1(const NBXString& zone, bool state) {
  QVZonesState states;
  states.set(zone, state);
  setZoneState(states);
}

void QVClient::handleAsyncPacket(uint32_t type, const NBXBuffer& payload) {
  NBXPersistentInputStreamBuffer in(payload);
  // Set before the first read, since the server's version decides how the payload is decoded.
  in.setVersion(static_cast<uint32_t>(getServerVersionCode()));
  switch (static_cast<QVPacketType>(type)) {
    case QVPacketType::ZONE_STATE: {
      QVZonesState states;
      states.read(in);
      fireZoneNotify(states);
      break;
    }
    case QVPacketType::ERRLOG_EVENT: {
      NBXErrLogEvent event;
      event.read(in);
      fireErrLog(event);
      break;
    }
    case QVPacketType::COMMAND_CALLBACK:
      fireCommandCallback(in.readInt32());
      break;
    case QVPacketType::PICK_RESULT:
      firePickResult(in.readWString());
      break;
    case QVPacketType::SERVER_MESSAGE:
      fireServerMessage(in.readWString());
      break;
    default:
      NBXReportWarning() << "Unexpected async packet received " << static_cast<int32_t>(type)
                         << std::endl;
  }
}

bool QVClient::operationHolds() {
  return !operationConnection_ || *operationConnection_ == connections_;
}

uint32_t QVClient::beginConnection() {
  ++connections_;
  if (operationConnection_) *operationConnection_ = connections_;
  return connections_;
}

void QVClient::setServerVersion(int32_t major, int32_t minor, int32_t buildWord, int32_t sub) {
  major_ = major;
  minor_ = minor;
  buildWord_ = buildWord;
  sub_ = sub;
}

static const NBXClassRegistration registerClient(&QVClient::staticClass);
