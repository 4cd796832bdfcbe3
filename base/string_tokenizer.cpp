/*
 * Splits a text step by step: an iterator holds only the start and end index of the current token,
 * and each increment searches onward from there. The token's string is built on dereference.
 * Iterators point back to their tokenizer, which must outlive them.
 */
#include "base/string_tokenizer.h"

template <class String>
String NBXTokenizer<String>::iterator::operator*() const {
  return String(tokenizer_->text_.c_str() + start_, static_cast<int32_t>(end_ - start_));
}

template <class String>
typename NBXTokenizer<String>::iterator& NBXTokenizer<String>::iterator::operator++() {
  // end_ is the index of the delimiter that closed the token, so the search resumes one past it.
  // For "a,,b" without skipEmpty the index pairs are 0-1, 2-2 (empty) and 3-4. After the last
  // token both searches return length(), which equals end().
  start_ = tokenizer_->findTokenStart(end_ + 1);
  end_ = tokenizer_->findTokenEnd(start_);
  return *this;
}

template <class String>
typename NBXTokenizer<String>::iterator NBXTokenizer<String>::iterator::operator++(int) {
  iterator before = *this;
  ++*this;
  return before;
}

template <class String>
bool NBXTokenizer<String>::iterator::operator!=(const iterator& other) const {
  return start_ != other.start_ || end_ != other.end_;
}

template <class String>
NBXTokenizer<String>::NBXTokenizer(const String& text, const String& delimiters, bool skipEmpty)
    : text_(text), delimiters_(delimiters), skipEmpty_(skipEmpty) {}

template <class String>
typename NBXTokenizer<String>::iterator NBXTokenizer<String>::begin() const {
  uint32_t start = findTokenStart(0);
  return iterator(start, findTokenEnd(start), this);
}

template <class String>
typename NBXTokenizer<String>::iterator NBXTokenizer<String>::end() const {
  return iterator(length(), length(), this);
}

template <class String>
int32_t NBXTokenizer<String>::countTokens() const {
  int32_t count = 0;
  for (iterator it = begin(), last = end(); it != last; ++it) ++count;
  return count;
}

template <class String>
String NBXTokenizer<String>::getToken(int32_t n) const {
  iterator it = begin();
  iterator last = end();
  for (; it != last && n > 0; --n) ++it;
  // A negative n skips the loop and fails the n == 0 test, so it yields the empty string like an
  // index past the last token.
  return it != last && n == 0 ? *it : String();
}

template <class String>
bool NBXTokenizer<String>::isDelimiter(uint32_t index) const {
  auto c = text_.charAt(static_cast<int32_t>(index));
  for (int32_t i = delimiters_.length() - 1; i >= 0; --i) {
    if (delimiters_.charAt(i) == c) return true;
  }
  return false;
}

template <class String>
uint32_t NBXTokenizer<String>::findTokenStart(uint32_t position) const {
  for (; position < length(); ++position) {
    if (!isDelimiter(position) || !skipEmpty_) return position;
  }
  return length();
}

template <class String>
uint32_t NBXTokenizer<String>::findTokenEnd(uint32_t position) const {
  for (; position < length(); ++position) {
    if (isDelimiter(position)) return position;
  }
  return length();
}

// The member bodies are visible only in this file, so another String type needs its own
// instantiation here.
template class NBXTokenizer<NBXString>;
template class NBXTokenizer<NBXWString>;
