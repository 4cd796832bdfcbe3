// NBXUnhandledFaultDump: the crash dump of a fault that nothing handles,
// written by the process's last-chance filter before the process ends.
//
// The translator takes only the faults it can turn into a throw safely; any
// other fault (in the C runtime's DLL, say: a bad pointer handed to memcpy)
// goes on to the handlers around it, and when none takes it the system ends
// the process. The filter writes the dump that the dump level asks for
// (NBXCrashDump) for the faults that the caller's test names, once in the
// life of the process, and lets the fault end the process as it would have.
//
// The filter that was set before asks first: a fault that it takes (a
// signal handler of the C runtime, say) is no crash and leaves no dump. A
// filter set later that chains to this one (the mingw-w64 runtime's, set at
// the start of every program that it starts, chains to the one it replaces)
// asks it in turn, so the order of the two changes nothing. A filter set
// later that does not chain leaves no dump.
//
//   NBXUnhandledFaultDump::install(&isFaultOfTranslatingThread);
//
// Threads: install from any thread, any number of times: the filter is set
// once, with the first test given. The test and the dump run on the thread
// of the fault, inside the filter.
#ifndef SYSTEM_CRASH_UNHANDLED_FAULT_DUMP_H
#define SYSTEM_CRASH_UNHANDLED_FAULT_DUMP_H

struct _EXCEPTION_POINTERS;

class NBXUnhandledFaultDump {
public:
  NBXUnhandledFaultDump() = delete;

  // True when the unhandled exception is one to dump.
  using FaultTest = bool (*)(const _EXCEPTION_POINTERS* pointers);

  static void install(FaultTest isDumped);
};

#endif
