// NBXCrashDump: the crash dumps written when a structured exception becomes
// an NBXRunTimeException, or when a fault of a translating thread that the
// translator left goes unhandled (NBXUnhandledFaultDump), and the lookup of
// the module that holds a code address (the "in module ... at offset" of the
// exception's text).
//
// The dump level is 0 (no dump) unless the environment variable OPUDUMP
// holds another number or the program called setEnabled(true) (level 2):
//
//   OPUDUMP=1   a full-memory dump: everything the process holds, passwords
//               and session data included
//   OPUDUMP=5   (any other non-zero number) a reduced dump: the threads'
//               stacks, the memory they refer to and the memory map
//
// The file goes to the temporary directory as
// "<program>_crash_2024-05-01T13-45-07_1.dmp", numbered from 1 in each
// process; a failed dump is an error-log report, never an exception.
// The debug-help and process-status libraries are loaded from the system
// folder only.
//
// Threads: any thread. Dumps run one at a time (the debug-help library is
// single-threaded); concurrent faults get distinct numbers.
#ifndef SYSTEM_CRASH_CRASH_DUMP_H
#define SYSTEM_CRASH_CRASH_DUMP_H

#include <cstddef>
#include <cstdint>

struct _EXCEPTION_POINTERS;
struct _MINIDUMP_CALLBACK_INPUT;
struct _MINIDUMP_CALLBACK_OUTPUT;
class NBXRunTimeException;

class NBXCrashDump {
public:
  NBXCrashDump() = delete;

  static constexpr std::size_t kFileNameSize = 260;
  static constexpr uint32_t kFullMemoryLevel = 1;
  static constexpr uint32_t kEnabledLevel = 2;

  // The dump decision of a new run-time exception: at a non-zero level it
  // names the dump file in the exception and writes the dump.
  static void dumpOnException(NBXRunTimeException& exception,
                              const _EXCEPTION_POINTERS* pointers);
  // At a non-zero level: writes a dump for the exception into the next file,
  // whose name it leaves in fileName (kFileNameSize characters), and answers
  // true. At level 0 it does nothing and answers false.
  static bool dumpAtLevel(const _EXCEPTION_POINTERS* pointers, char* fileName);

  // The default level: kEnabledLevel or 0.
  static void setEnabled(bool enabled);
  // OPUDUMP through atoi when it is set to a text of 1 to 31 characters,
  // else the default level.
  static uint32_t getLevel();

  // Writes the next dump file name into buffer (kFileNameSize characters):
  // the temporary directory and the name, or the name alone (the current
  // directory) when the directory is unknown or both would not fit.
  static void makeFileName(char* buffer);
  // Writes a dump of this process for the exception into a new file.
  static void write(const _EXCEPTION_POINTERS* pointers, uint32_t level, const char* fileName);
  // The filter of reduced dumps: keeps the data segments of the modules that
  // memory refers to only.
  static int reducedDumpCallback(void* parameter, _MINIDUMP_CALLBACK_INPUT* input,
                                 _MINIDUMP_CALLBACK_OUTPUT* output);

  // The module of this process that holds address: its full path into name
  // (size characters) and its base address. False when none holds it.
  static bool findModule(uint64_t address, char* name, uint32_t size, uint64_t* base);
};

#endif
