/*
 * Keeps a list of requests that it does not own, and ties handlers to one registry per thread,
 * found through a thread-data slot. threadRegistry makes that registry on first use, and
 * makeDefault hands it the handler. Requests change registry through handOver, which is given the
 * old and the new one.
 */
#include "system/fd/fd_handler.h"

#include "system/fd/fd_event.h"
#include "system/fd/fd_randevous.h"
#include "system/fd/fd_request.h"
#include "system/log/report.h"
#include "system/fd/winsock.h"
#include "system/sync/thread_data.h"

#include <algorithm>
#include <ostream>

namespace {

// Made on first need and never destroyed: threads may end while statics are
// destroyed.
NBXThreadData& registrySlot() {
  static NBXThreadData* slot = new NBXThreadData;
  return *slot;
}

NBXFDRandevous* currentRegistry() { return static_cast<NBXFDRandevous*>(registrySlot().get()); }

}  // namespace

NBXFDHandler::NBXFDHandler() { nbxStartWinSock(); }

NBXFDHandler::~NBXFDHandler() { releaseRequests(); }

void NBXFDHandler::addRequest(NBXFDRequest* request) { requests_.push_back(request); }

void NBXFDHandler::removeRequest(NBXFDRequest* request) {
  requests_.erase(std::remove(requests_.begin(), requests_.end(), request), requests_.end());
}

void NBXFDHandler::makeDefault() { threadRegistry()->setHandler(this); }

void NBXFDHandler::simpleMainLoop(int32_t) {
  NBXReportError("libNBX") << "NBXFDHandler: simpleMainLoop is not supported" << std::endl;
}

// The registries of other threads only forget the handler: their queues
// are theirs to change.
void NBXFDHandler::releaseRequests() {
  NBXFDRandevous* registry = currentRegistry();
  // Detaching comes while the list is still full, so that the thread's requests can return to its
  // registry; the loop below then drops whatever is left.
  if (registry && registry->getHandler() == this) registry->detachHandler(this);
  NBXFDRandevous::forgetHandler(this);
  while (!requests_.empty()) removeRequest(requests_.back());
}

void NBXFDHandler::handOverRequests(NBXFDAsyncRegistry* from, NBXFDAsyncRegistry* to) {
  for (NBXFDRequest* request : requests_) request->handOver(from, to);
}

std::vector<NBXFDRequest*> NBXFDHandler::takeRequestsOf(NBXFDAsyncRegistry* registry) {
  std::vector<NBXFDRequest*> taken;
  // Collected before anything is removed, since removeRequest erases from the vector being walked
  // here. Of matching requests added as A, B, C the result is C, B, A.
  for (auto request = requests_.rbegin(); request != requests_.rend(); ++request)
    if ((*request)->belongsTo(registry, this)) taken.push_back(*request);
  for (NBXFDRequest* request : taken) {
    removeRequest(request);
    request->handOver(this, registry);
  }
  return taken;
}

uint32_t NBXFDHandler::applyCloseRule(SOCKET socket, uint32_t events, uint32_t* wanted) {
  if (!(events & NBXFDEvent::CLOSE)) return events;
  u_long unread = 0;
  // A failed query counts as nothing unread, so the close still gets through. With 10 bytes
  // unread, READ and CLOSE (1 + 8 = 9) leave as 1 and wanted stays untouched.
  if (ioctlsocket(socket, FIONREAD, &unread) != 0 || unread == 0) {
    *wanted |= NBXFDEvent::CLOSE;
    return events;
  }
  return events & ~NBXFDEvent::CLOSE;
}

NBXFDRandevous* NBXFDHandler::threadRegistry() {
  NBXFDRandevous* registry = currentRegistry();
  if (!registry) {
    registry = new NBXFDRandevous;
    registrySlot().set(registry);
  }
  return registry;
}

// The slot is emptied first, so that the handler's destructor does not see
// itself as the default and its requests are not carried over.
void NBXFDHandler::deleteThreadDefault() {
  NBXFDRandevous* registry = currentRegistry();
  if (!registry) return;
  registrySlot().set(nullptr);
  delete registry->takeHandler();
  delete registry;
}

// Unlike deleteThreadDefault, this does not delete the default handler itself. Without a registry
// it does nothing more than clear the slot.
void NBXFDHandler::releaseThreadRegistry() {
  NBXFDRandevous* registry = currentRegistry();
  registrySlot().set(nullptr);
  delete registry;
}

void NBXFDHandler::ensureRegistrySlot() { registrySlot(); }
