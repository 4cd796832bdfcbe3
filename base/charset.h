// NBXCharset: conversion between UTF-16 text (NBXWString) and 8-bit text
// (NBXString) in one of the system's character sets, chosen by id.
//
// Id 0 is the process default, worked out once from the ANSI code page and
// cached; a charset object of id 0 takes the resolved id at its first
// conversion. A character the target charset cannot hold is replaced by its
// decomposition or Latin transliteration (NBXUnicode) where that helps, and
// dropped otherwise. UTF-16BE and UTF-16LE decode only; encoding to them
// gives US-ASCII text. UTF-8 is encoded unit by unit (a surrogate pair as two
// three-byte sequences).
//
//   NBXString bytes = NBXCharset(NBXCharset::kUtf8).toNarrow(text);
//   NBXWString back = NBXCharset(NBXCharset::kUtf8).toWide(bytes);
//
// Thread rules: the tables are constant and the default is cached
// atomically, so any thread may convert; one NBXCharset object is used by
// one thread at a time.
//
// Members in other files: charset_data.cpp (the generated tables that
// charset_tables.h declares).
#ifndef BASE_CHARSET_H
#define BASE_CHARSET_H

#include <cstdint>

class NBXString;
class NBXWString;

class NBXCharset {
public:
  enum Id : uint32_t {
    kDefault = 0,
    kUtf8 = 2,
    kUsAscii = 3,
    kIso8859_1 = 4,   // ISO 8859-1 to -10 are 4 to 13
    kIso8859_13 = 14,
    kIso8859_14 = 15,
    kIso8859_15 = 16,
    kWindows1250 = 17,
    kWindows1252 = 18,
    kCp850 = 19,
    kCp852 = 20,
    kMacCe = 21,
    kMacL2 = 22,
    kWindows1251 = 23,
    kUtf16Be = 24,
    kUtf16Le = 25,
  };

  explicit NBXCharset(uint32_t id) : id_(id) {}

  // The process default id, from the ANSI code page on first use.
  static uint32_t getDefault();
  // The id for an ANSI code page: windows-1250/1251/1252, ISO 8859-1 to -9
  // and UTF-8 have their own; any other page gives US-ASCII.
  static uint32_t forCodePage(uint32_t codePage);
  // The id of a charset name (exact, case-sensitive); US-ASCII for an
  // unknown name.
  static uint32_t fromName(const NBXString& name);

  // For tests: makes id the resolved process default (0 resolves it afresh
  // at the next use).
  static void setDefaultForTest(uint32_t id);

  uint32_t getId() const { return id_; }

  NBXString toNarrow(const NBXWString& text);
  NBXWString toWide(const NBXString& bytes);
  // length must not be negative.
  NBXWString toWide(const char* bytes, int32_t length);

private:
  // The id to convert with: id 0 is replaced by the resolved default.
  uint32_t resolvedId();

  uint32_t id_;
};

#endif
