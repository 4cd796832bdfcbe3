// The NBXWString forms of the decomposition and transliteration lookups.
#include "base/unicode.h"

#include "base/wstring.h"

NBXWString NBXUnicode::decompose(wchar_t unit) {
  std::wstring_view decomposition = NBXUnicode::decomposition(unit);
  // The database's decomposition wins; the Latin spelling is only the fallback.
  if (decomposition.empty()) return transliterate(unit);
  return NBXWString(decomposition.data(), static_cast<int32_t>(decomposition.size()));
}

NBXWString NBXUnicode::transliterate(wchar_t unit) {
  std::wstring_view spelling = transliteration(unit);
  NBXWString result(spelling.data(), static_cast<int32_t>(spelling.size()));
  // The spelling is stored in capitals, so the case is decided by the category of the unit asked
  // about, not by the spelling.
  return category(unit) == kLl ? result.toLowerCase() : result;
}
