// Counts the WinSock calls this test program makes, by replacing entries of
// its import table while a WinSockCalls object lives, and keeps the buffers
// recv was given. One object at a time; calls on every thread count.
//
//   WinSockCalls calls;
//   socket.readBuffer(10000, true);
//   EXPECT_EQ(calls.count("recv"), 3);
#ifndef TESTS_SYSTEM_NET_WINSOCK_CALLS_H
#define TESTS_SYSTEM_NET_WINSOCK_CALLS_H

#include <winsock2.h>
#include <windows.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The replacements are plain functions without an object, so everything they need lives in one
// static State. The constructor redirects the import slots and then empties the counts, and the
// destructor puts the old addresses back. A second living object would save the replacements as if
// they were the originals.
class WinSockCalls {
public:
  // One finished recv call: the target and length it was given and what it returned, which is
  // SOCKET_ERROR on failure.
  struct Received {
    char* buffer;
    int length;
    int result;
  };

  WinSockCalls() {
    patch("recv", reinterpret_cast<void*>(&countedRecv));
    patch("send", reinterpret_cast<void*>(&countedSend));
    patch("select", reinterpret_cast<void*>(&countedSelect));
    patch("ioctlsocket", reinterpret_cast<void*>(&countedIoctl));
    patch("WSAAsyncSelect", reinterpret_cast<void*>(&countedAsyncSelect));
    patch("WSAEventSelect", reinterpret_cast<void*>(&countedEventSelect));
    // Results of an earlier object stay readable in the static state until the next object starts
    // here.
    state().counts.clear();
    state().received.clear();
  }
  ~WinSockCalls() {
    for (const auto& entry : state().originals) write(entry.first, entry.second);
    // The next object saves the slots anew, so old pairs must not pile up.
    state().originals.clear();
  }
  // The destructor of a copy would put the slots back while the first object is still counting.
  WinSockCalls(const WinSockCalls&) = delete;
  WinSockCalls& operator=(const WinSockCalls&) = delete;

  // Looking up a name that was never called adds an entry of 0, which leaves total() unchanged.
  int count(const std::string& name) const { return state().counts[name]; }
  int total() const {
    int sum = 0;
    for (const auto& entry : state().counts) sum += entry.second;
    return sum;
  }
  const std::vector<Received>& received() const { return state().received; }

private:
  struct State {
    std::map<std::string, int> counts;
    std::vector<Received> received;
    // Pairs of a slot's address and its old content, used for restoring. The functions map holds
    // the same addresses by name, for the replacements to call.
    std::vector<std::pair<void**, void*>> originals;
    std::map<std::string, void*> functions;
  };
  // A static local of a function defined in the class is one object for the whole program, even
  // when several source files include this header.
  static State& state() {
    static State s;
    return s;
  }

  // Counts before the real function runs, so a call that fails is counted too. F must be the
  // function's exact type, calling convention included, because the stored address is untyped.
  template <class F>
  static F original(const char* name) {
    ++state().counts[name];
    return reinterpret_cast<F>(state().functions[name]);
  }

  static int WSAAPI countedRecv(SOCKET s, char* buffer, int length, int flags) {
    const int result = original<decltype(&recv)>("recv")(s, buffer, length, flags);
    // Recorded after the call, because the result is part of the entry.
    state().received.push_back({buffer, length, result});
    return result;
  }
  static int WSAAPI countedSend(SOCKET s, const char* bytes, int length, int flags) {
    // The replacement has the same signature as the function it stands in for, so its own type
    // serves for the cast.
    return original<decltype(&countedSend)>("send")(s, bytes, length, flags);
  }
  static int WSAAPI countedSelect(int n, fd_set* r, fd_set* w, fd_set* e, const timeval* t) {
    return original<decltype(&countedSelect)>("select")(n, r, w, e, t);
  }
  static int WSAAPI countedIoctl(SOCKET s, long command, u_long* argument) {
    return original<decltype(&countedIoctl)>("ioctlsocket")(s, command, argument);
  }
  static int WSAAPI countedAsyncSelect(SOCKET s, HWND window, u_int message, long events) {
    return original<decltype(&countedAsyncSelect)>("WSAAsyncSelect")(s, window, message, events);
  }
  static int WSAAPI countedEventSelect(SOCKET s, WSAEVENT event, long events) {
    return original<decltype(&countedEventSelect)>("WSAEventSelect")(s, event, events);
  }

  static void write(void** slot, void* function) {
    DWORD previous;
    // The page of an import table can be read-only, so it is made writable for the one assignment
    // and then gets its old protection back.
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &previous);
    *slot = function;
    VirtualProtect(slot, sizeof *slot, previous, &previous);
  }

  // Finds the import of ws2_32.dll by that name in this program's table.
  static void patch(const char* name, void* replacement) {
    // A null name gives the module of the running program, so calls made from inside other DLLs go
    // uncounted.
    auto* base = reinterpret_cast<unsigned char*>(GetModuleHandleA(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // Addresses in the table are offsets from the module's base. A descriptor with no name ends
    // the list.
    for (auto* module = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         module->Name; ++module) {
      if (_stricmp(reinterpret_cast<const char*>(base + module->Name), "ws2_32.dll") != 0) continue;
      // The loader overwrites the FirstThunk list with function addresses, while the
      // OriginalFirstThunk list keeps the names. Both have the same order, so walking them
      // together pairs a name with its slot.
      auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
      auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
      for (; names->u1.AddressOfData; ++names, ++slots) {
        // An import by ordinal has no name to compare.
        if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
        const auto* byName =
            reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
        if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) != 0) continue;
        void** slot = reinterpret_cast<void**>(&slots->u1.Function);
        // Saved before the slot changes, so a replacement that is called at once already finds the
        // real function.
        state().functions[name] = *slot;
        state().originals.push_back({slot, *slot});
        write(slot, replacement);
      }
    }
  }
};

#endif
