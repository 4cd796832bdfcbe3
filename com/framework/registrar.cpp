/*
 * Turns a registry script into a tree of keys, then walks that tree to write or delete it under
 * HKEY_CLASSES_ROOT. ScriptReader is a recursive descent parser that moves one shared position
 * through the text: readBody collects keys and values, and readKeyTail calls it again for a nested
 * body. Parsing ends before the registry is touched, so a script refused as malformed changes
 * nothing. A registry failure halfway leaves the earlier changes in place.
 */
#include "com/framework/registrar.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

const HRESULT kBadScript = HRESULT_FROM_WIN32(ERROR_INVALID_DATA);

struct RegistryKey {
  enum Removal { kNormal, kForceRemove, kNoRemove };

  std::wstring name;
  Removal removal = kNormal;
  // Tells an empty default text, which is written, from none given, which leaves the registry's
  // default value alone.
  bool hasDefault = false;
  std::wstring defaultValue;
  std::vector<std::pair<std::wstring, std::wstring>> values;
  std::vector<RegistryKey> subkeys;
};

// Tokens: '{', '}', '=', quoted texts and bare words, split by white space.
class ScriptReader {
public:
  ScriptReader(const std::wstring& text, const std::wstring& modulePath)
      : text_(text), modulePath_(modulePath) {}

  // The keys of the HKCR root; false when the script is not well formed.
  bool readRoot(std::vector<RegistryKey>& keys) {
    std::wstring word;
    bool quoted = false;
    if (!next(word, quoted) || quoted || (word != L"HKCR" && word != L"HKEY_CLASSES_ROOT"))
      return false;
    if (!expect(L"{") || !readBody(keys, nullptr)) return false;
    // A further token after the root's closing brace makes the script malformed, so a script has
    // one root block.
    return !next(word, quoted);
  }

private:
  // Keys and values up to the closing brace; values go to owner.
  bool readBody(std::vector<RegistryKey>& keys, RegistryKey* owner) {
    for (;;) {
      std::wstring word;
      bool quoted = false;
      if (!next(word, quoted)) return false;
      if (!quoted && word == L"}") return true;
      if (!quoted && word == L"val") {
        std::wstring name, value;
        // owner is null directly under HKCR, so a val there is refused; inside a key's body it is
        // that key.
        if (!owner || !nextName(name) || !expect(L"=") || !readText(value)) return false;
        owner->values.emplace_back(name, value);
        continue;
      }
      RegistryKey key;
      // Quotes turn a keyword into a plain name: 'NoRemove' or 'val' in quotes is read as a key of
      // that name.
      if (!quoted && (word == L"ForceRemove" || word == L"NoRemove")) {
        key.removal = word == L"ForceRemove" ? RegistryKey::kForceRemove : RegistryKey::kNoRemove;
        if (!nextName(word)) return false;
      } else if (!quoted && isPunctuation(word)) {
        return false;
      }
      key.name = word;
      if (!readKeyTail(key)) return false;
      keys.push_back(std::move(key));
    }
  }

  // After a key's name: an optional default value and an optional body.
  bool readKeyTail(RegistryKey& key) {
    // Looking ahead consumes a token, so mark is where to return when that token belongs to the
    // next key or closes the parent's body. Once a default value is read, mark moves behind it.
    size_t mark = position_;
    std::wstring word;
    bool quoted = false;
    if (next(word, quoted) && !quoted && word == L"=") {
      if (!readText(key.defaultValue)) return false;
      key.hasDefault = true;
      mark = position_;
      if (!next(word, quoted)) return true;
    }
    if (!quoted && word == L"{") return readBody(key.subkeys, &key);
    position_ = mark;
    return true;
  }

  // s 'text'
  bool readText(std::wstring& value) {
    std::wstring word;
    bool quoted = false;
    if (!next(word, quoted) || quoted || word != L"s") return false;
    if (!next(word, quoted) || !quoted) return false;
    // Only value texts are expanded; %MODULE% in a key or value name stays as written.
    value = expandModule(word);
    return true;
  }

  bool nextName(std::wstring& name) {
    bool quoted = false;
    return next(name, quoted) && (quoted || !isPunctuation(name));
  }

  bool expect(const wchar_t* punctuation) {
    std::wstring word;
    bool quoted = false;
    return next(word, quoted) && !quoted && word == punctuation;
  }

  static bool isPunctuation(const std::wstring& word) {
    return word == L"{" || word == L"}" || word == L"=";
  }

  // A bare word ends only at white space, so braces touching other characters belong to the word:
  // {1392EF55-...} is one token and can name a key, while a brace meant as punctuation must stand
  // apart.
  bool next(std::wstring& word, bool& quoted) {
    while (position_ < text_.size() && iswspace(text_[position_])) ++position_;
    if (position_ >= text_.size()) return false;
    word.clear();
    quoted = text_[position_] == L'\'';
    if (quoted) return readQuoted(word);
    while (position_ < text_.size() && !iswspace(text_[position_])) word += text_[position_++];
    return true;
  }

  bool readQuoted(std::wstring& word) {
    for (++position_; position_ < text_.size(); ++position_) {
      if (text_[position_] != L'\'') {
        word += text_[position_];
        continue;
      }
      // Two quotes in a row give one, so 'it''s' reads as it's. A single one ends the text, and
      // position_ moves past it. Text that runs out first is a failure.
      if (position_ + 1 < text_.size() && text_[position_ + 1] == L'\'') {
        word += L'\'';
        ++position_;
        continue;
      }
      ++position_;
      return true;
    }
    return false;
  }

  std::wstring expandModule(std::wstring value) const {
    static const std::wstring kModule = L"%MODULE%";
    // The search resumes behind the inserted path, so a path that itself contains %MODULE% is not
    // expanded again and the loop ends.
    for (size_t at = value.find(kModule); at != std::wstring::npos;
         at = value.find(kModule, at + modulePath_.size()))
      value.replace(at, kModule.size(), modulePath_);
    return value;
  }

  // References, not copies: both strings must outlive the reader.
  const std::wstring& text_;
  const std::wstring& modulePath_;
  size_t position_ = 0;
};

HRESULT fromStatus(LSTATUS status) { return status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(status); }

HRESULT setText(HKEY key, const wchar_t* name, const std::wstring& value) {
  // The size is in bytes and includes the terminator: Apartment has 9 characters, so (9 + 1) * 2 =
  // 20.
  return fromStatus(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))));
}

HRESULT installKey(HKEY parent, const RegistryKey& key) {
  // The result is ignored because the key is normally absent on a first registration; the create
  // below reports its own failure.
  if (key.removal == RegistryKey::kForceRemove) RegDeleteTreeW(parent, key.name.c_str());
  HKEY opened = nullptr;
  // Opens the key when it already exists, so a shared one such as CLSID keeps its other contents.
  HRESULT result = fromStatus(RegCreateKeyExW(parent, key.name.c_str(), 0, nullptr, 0,
                                              KEY_READ | KEY_WRITE, nullptr, &opened, nullptr));
  if (FAILED(result)) return result;
  if (key.hasDefault) result = setText(opened, nullptr, key.defaultValue);
  for (size_t i = 0; SUCCEEDED(result) && i < key.values.size(); ++i)
    result = setText(opened, key.values[i].first.c_str(), key.values[i].second);
  for (size_t i = 0; SUCCEEDED(result) && i < key.subkeys.size(); ++i)
    result = installKey(opened, key.subkeys[i]);
  RegCloseKey(opened);
  return result;
}

HRESULT uninstallKey(HKEY parent, const RegistryKey& key) {
  if (key.removal != RegistryKey::kNoRemove) {
    LSTATUS status = RegDeleteTreeW(parent, key.name.c_str());
    // A key that is already gone counts as removed, so unregistering twice still succeeds.
    return status == ERROR_FILE_NOT_FOUND ? S_OK : fromStatus(status);
  }
  // A NoRemove key keeps its own values too, even those the script lists; only the listed subkeys
  // are handled, each by its own removal mode.
  HKEY opened = nullptr;
  LSTATUS status = RegOpenKeyExW(parent, key.name.c_str(), 0, KEY_READ | KEY_WRITE, &opened);
  if (status == ERROR_FILE_NOT_FOUND) return S_OK;
  HRESULT result = fromStatus(status);
  for (size_t i = 0; SUCCEEDED(result) && i < key.subkeys.size(); ++i)
    result = uninstallKey(opened, key.subkeys[i]);
  if (opened) RegCloseKey(opened);
  return result;
}

}  // namespace

HRESULT comRunRegistryText(const std::wstring& script, const std::wstring& modulePath, bool install) {
  std::vector<RegistryKey> keys;
  if (!ScriptReader(script, modulePath).readRoot(keys)) return kBadScript;
  for (const RegistryKey& key : keys) {
    HRESULT result = install ? installKey(HKEY_CLASSES_ROOT, key) : uninstallKey(HKEY_CLASSES_ROOT, key);
    if (FAILED(result)) return result;
  }
  return S_OK;
}

HRESULT comRunRegistryScript(HINSTANCE module, UINT resourceId, const std::wstring& modulePath,
                             bool install) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resourceId), L"REGISTRY");
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
  if (!bytes) return HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
  int size = static_cast<int>(SizeofResource(module, found));
  // The first call measures, the second converts. The size is passed explicitly because resource
  // data need not end in a null, so length counts no terminator.
  int length = MultiByteToWideChar(CP_UTF8, 0, bytes, size, nullptr, 0);
  std::wstring script(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes, size, &script[0], length);
  return comRunRegistryText(script, modulePath, install);
}
