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
// as an exception of the family.
class NBXRunTimeException : public NBXException {
public:
  static constexpr uint32_t kAccessViolation = 0xC0000005;

  explicit NBXRunTimeException(const _EXCEPTION_POINTERS* pointers);
  void print(std::ostream& out) const override;

  uint32_t getCode() const { return code_; }
  uint64_t getCodeAddress() const { return codeAddress_; }
  // The address an access violation touched, else 0.
  uint64_t getDataAddress() const { return dataAddress_; }

private:
  uint32_t code_;
  uint64_t codeAddress_;
  uint64_t dataAddress_;
};

#endif
