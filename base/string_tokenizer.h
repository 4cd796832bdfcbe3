// NBXStringTokenizer and NBXWStringTokenizer: split an NBXString (bytes) or
// an NBXWString (UTF-16 units) into the tokens between the characters of a
// delimiter set.
//
// Without skipEmpty, adjacent delimiters enclose an empty token and a
// leading delimiter gives an empty first token; a trailing delimiter gives
// no empty last token. With skipEmpty, runs of delimiters count as one
// separator and leading and trailing ones are ignored. The empty text has no
// tokens.
//
//   NBXStringTokenizer hosts(NBXString("host1,host2"), NBXString(","), false);
//   for (NBXString host : hosts) connectTo(host);
//   NBXString second = hosts.getToken(1);   // "host2"
//
// Thread rules: a tokenizer and its iterators are used by one thread at a
// time; the tokenizer keeps its own copies of the text and the delimiters.
#ifndef BASE_STRING_TOKENIZER_H
#define BASE_STRING_TOKENIZER_H

#include "base/string.h"
#include "base/wstring.h"

#include <cstdint>

template <class String>
class NBXTokenizer {
public:
  // Iterates over the tokens; a token is the text from start to end.
  class iterator {
  public:
    String operator*() const;
    iterator& operator++();
    iterator operator++(int);
    bool operator!=(const iterator& other) const;
    bool operator==(const iterator& other) const { return !(*this != other); }

  private:
    friend class NBXTokenizer;
    iterator(uint32_t start, uint32_t end, const NBXTokenizer* tokenizer)
        : start_(start), end_(end), tokenizer_(tokenizer) {}

    uint32_t start_;
    uint32_t end_;
    const NBXTokenizer* tokenizer_;
  };

  NBXTokenizer(const String& text, const String& delimiters, bool skipEmpty);

  iterator begin() const;
  iterator end() const;

  int32_t countTokens() const;
  // The token at index n, from 0; the empty string when there is none.
  String getToken(int32_t n) const;
  // True when the character at index (within the text) is a delimiter.
  bool isDelimiter(uint32_t index) const;

private:
  uint32_t length() const { return static_cast<uint32_t>(text_.length()); }
  uint32_t findTokenStart(uint32_t position) const;
  uint32_t findTokenEnd(uint32_t position) const;

  String text_;
  String delimiters_;
  bool skipEmpty_;
};

extern template class NBXTokenizer<NBXString>;
extern template class NBXTokenizer<NBXWString>;

using NBXStringTokenizer = NBXTokenizer<NBXString>;
using NBXWStringTokenizer = NBXTokenizer<NBXWString>;

#endif  // BASE_STRING_TOKENIZER_H
