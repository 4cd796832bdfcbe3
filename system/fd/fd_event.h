// The readiness events a request asks for and receives (NBXFDEvent bits), and
// their translation to and from the network-event bits of WinSock, whose
// values differ.
//
//   request.addEvents(NBXFDEvent::READ | NBXFDEvent::CLOSE);
//   WSAAsyncSelect(socket, window, message, nbxFDEventsToWinSock(request.getEvents()));
//
// OOB has no WinSock counterpart here: it is never passed to WinSock and
// never reported by the handlers (only the select-based dispatch knows it).
#ifndef SYSTEM_FD_FD_EVENT_H
#define SYSTEM_FD_FD_EVENT_H

#include <cstdint>

// The bits are plain unsigned values, so that masks combine with | and &.
struct NBXFDEvent {
  enum : uint32_t {
    READ = 1,
    WRITE = 2,
    OOB = 4,
    CLOSE = 8,
    ACCEPT = 16,
    CONNECT = 32,
  };
};

enum class NBXFDRequestType : uint32_t {
  SOCKET = 0,
  HANDLE = 1,
};

// WinSock's FD_ bits of the events that have one.
uint32_t nbxFDEventsToWinSock(uint32_t events);
// The events of WinSock's FD_ bits (bits without a counterpart are dropped).
uint32_t nbxFDEventsFromWinSock(uint32_t networkEvents);

#endif
