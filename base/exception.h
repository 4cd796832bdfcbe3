// The root of every failure the system raises, and the general failures of
// the base library.
//
// Every class of the family writes its own text with print(); what() renders
// that text into storage owned by the exception object, so exceptions caught
// on different threads never share a buffer. Catch the family by reference:
//
//   try { ... } catch (const NBXException& e) { NBXErrLog-report e; }
#ifndef BASE_EXCEPTION_H
#define BASE_EXCEPTION_H

#include <cstdint>
#include <exception>
#include <iosfwd>
#include <optional>
#include <string>

struct _EXCEPTION_POINTERS;

class NBXException : public std::exception {
public:
  ~NBXException() override = default;

  // The text print() writes, cut to kMaxWhatLength characters.
  const char* what() const noexcept final;
  virtual void print(std::ostream& out) const = 0;
  // Writes the text as one ERROR report, without area, to the current
  // error-log module.
  void log() const;

  static constexpr std::size_t kMaxWhatLength = 9999;

private:
  mutable std::string whatText_;
};

std::ostream& operator<<(std::ostream& out, const NBXException& e);

// The optional text (a message or a name) an exception owns a copy of.
class NBXExceptionText {
public:
  explicit NBXExceptionText(const char* text);
  // Writes prefix, then separator and the text when there is one.
  void print(std::ostream& out, const char* prefix, const char* separator) const;

private:
  std::optional<std::string> text_;
};

class NBXIllegalArgumentException : public NBXException {
public:
  explicit NBXIllegalArgumentException(const char* message = nullptr);
  void print(std::ostream& out) const override;

private:
  NBXExceptionText message_;
};

class NBXIllegalStateException : public NBXException {
public:
  explicit NBXIllegalStateException(const char* message = nullptr);
  void print(std::ostream& out) const override;

private:
  NBXExceptionText message_;
};

class NBXNullPointerException : public NBXException {
public:
  // name: what was missing, or null.
  explicit NBXNullPointerException(const char* name = nullptr);
  void print(std::ostream& out) const override;

private:
  NBXExceptionText name_;
};

class NBXRangeException : public NBXException {
public:
  NBXRangeException(int32_t index, int32_t min, int32_t max);
  void print(std::ostream& out) const override;

private:
  int32_t index_;
  int32_t min_;
  int32_t max_;
};

// A Win32 structured exception (access violation, division by zero...) seen
// as an exception of the family. A thread that installs the translator gets
// its faults as these exceptions, which ordinary handlers catch; a crash
// dump is written first when the dump level asks for one (NBXCrashDump):
//
//   NBXRunTimeException::installTranslator();
//   try { run(); } catch (const NBXException& e) { e.log(); }
//
// Faults in this module's code built with -fnon-call-exceptions are
// translated (the library's build passes the flag on to the code built on
// it); the others end the program as they always would, after the dump the
// level asks for when nothing handled them. Its members live in
// base/exception_crash.cpp, beside the crash wing's translator and dumps
// (system/crash/translator.h, system/crash/crash_dump.h).
class NBXRunTimeException : public NBXException {
public:
  static constexpr uint32_t kAccessViolation = 0xC0000005;

  // Turns the faults of the calling thread into NBXRunTimeExceptions from
  // now on; other threads are left as they are.
  static void installTranslator();

  // Takes the code, the code address and, for an access violation, the
  // address it touched; then makes the dump the level asks for.
  explicit NBXRunTimeException(const _EXCEPTION_POINTERS* pointers);
  void print(std::ostream& out) const override;

  uint32_t getCode() const { return code_; }
  uint64_t getCodeAddress() const { return codeAddress_; }
  // The address an access violation touched, else 0.
  uint64_t getDataAddress() const { return dataAddress_; }
  // The dump file written for this exception, or null.
  const char* getDumpFileName() const { return dumpFileName_ ? dumpFileName_->c_str() : nullptr; }
  void setDumpFileName(const char* fileName) { dumpFileName_ = fileName; }

private:
  uint32_t code_;
  uint64_t codeAddress_;
  uint64_t dataAddress_;
  std::optional<std::string> dumpFileName_;
};

#endif
