/*
 * Translates event masks in both directions from one table, so the two functions cannot disagree
 * about a pair.
 */
#include "system/fd/fd_event.h"

#include <winsock2.h>

namespace {

struct EventPair {
  uint32_t event;
  uint32_t winSock;
};

constexpr EventPair kPairs[] = {
    {NBXFDEvent::READ, FD_READ},     {NBXFDEvent::WRITE, FD_WRITE},
    {NBXFDEvent::CLOSE, FD_CLOSE},   {NBXFDEvent::ACCEPT, FD_ACCEPT},
    {NBXFDEvent::CONNECT, FD_CONNECT},
};

}  // namespace

uint32_t nbxFDEventsToWinSock(uint32_t events) {
  uint32_t bits = 0;
  for (const EventPair& pair : kPairs)
    if (events & pair.event) bits |= pair.winSock;
  // Bits missing from the table vanish: READ | OOB (5) gives FD_READ alone, which translates back
  // to READ (1).
  return bits;
}

uint32_t nbxFDEventsFromWinSock(uint32_t networkEvents) {
  uint32_t events = 0;
  for (const EventPair& pair : kPairs)
    if (networkEvents & pair.winSock) events |= pair.event;
  return events;
}
