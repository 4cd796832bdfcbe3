// WinSock 2.0 for the process: started once, when the first FD handler or
// socket is made (NBXSocket::startup is the sockets' name for it). A start
// that fails is reported to the error log and not tried again.
//
// Threads: any thread; concurrent first calls wait for the one start.
#ifndef SYSTEM_FD_WINSOCK_H
#define SYSTEM_FD_WINSOCK_H

void nbxStartWinSock();

#endif
