/*
 * Converts script texts to names in the ANSI code page and refuses those that the conversion would
 * empty. The converted name alone cannot show such a loss, so bstrToName also looks at the
 * original wide text.
 */
#include "com/conversion/name_conversion.h"

#include "base/exception.h"
#include "base/wstring.h"
#include "com/conversion/text_conversion.h"
#include "com/error.h"
#include "com/framework/variant.h"

#include <algorithm>
#include <string>

namespace {

const char* kindText(NameKind kind) {
  switch (kind) {
    case NameKind::ZONE:
      return "Zone name";
    case NameKind::TITLE:
      return "Title name";
    case NameKind::TRANSACTION:
      return "Transaction name";
    case NameKind::NODE_ADDRESS:
      break;
  }
  return "Node address";
}

[[noreturn]] void refuse(NameKind kind) {
  throw NBXIllegalArgumentException((std::string(kindText(kind)) + " has no character of the ANSI code page").c_str());
}

// Converted, these units give no address component: nothing, or only "/".
bool namesNoNode(const wchar_t* units, int32_t count) {
  const NBXString part = NBXWString(units, count).toString();
  return std::all_of(part.c_str(), part.c_str() + part.length(), [](char c) { return c == '/'; });
}

// Each part is converted alone, because a lost part would not empty the whole address: "A/x/B"
// with an x that converts to nothing would become "A//B". Parts empty from the start are skipped,
// and the loop runs to end == length to close the last one.
void checkEachPart(const NBXWString& address) {
  const wchar_t* units = address.c_str();
  int32_t start = 0;
  for (int32_t end = 0; end <= address.length(); ++end) {
    if (end < address.length() && units[end] != L'/') continue;
    if (end > start && namesNoNode(units + start, end - start)) refuse(NameKind::NODE_ADDRESS);
    start = end + 1;
  }
}

}  // namespace

NBXString bstrToName(BSTR text, NameKind kind) {
  const NBXString name = bstrToString(text);
  if (!text) return name;
  const NBXWString given(static_cast<const wchar_t*>(text));
  if (kind == NameKind::NODE_ADDRESS)
    checkEachPart(given);
  else if (name.isEmpty() && !given.isEmpty())
    refuse(kind);
  return name;
}

NBXString optionalName(const VARIANT& argument, NameKind kind) {
  ComVariant value;
  comCheck(value.copyDereferenced(argument), "VariantCopyInd");
  // Nothing is coerced: a number gives an empty name, not its digits, and is not refused.
  return value.get().vt == VT_BSTR ? bstrToName(value.get().bstrVal, kind) : NBXString();
}
