// Registry scripts: what registering writes, what unregistering removes,
// and scripts that are not well formed.
#include "com/framework/registrar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads a text value under HKCR; "<missing>" when the key or value is absent.
std::wstring readText(const std::wstring& key, const wchar_t* name = nullptr) {
  // RegGetValueW takes the size in bytes, hence sizeof, and ends the text with a null. A value
  // that is not text, such as a DWORD, or one too long for the 512 characters makes the call fail
  // and so also reads as "<missing>".
  wchar_t buffer[512];
  DWORD size = sizeof(buffer);
  LSTATUS status = RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buffer, &size);
  return status == ERROR_SUCCESS ? std::wstring(buffer) : L"<missing>";
}

// Opens the key for reading and closes it at once. A refusal for another reason, such as denied
// access, counts as absent too.
bool keyExists(const std::wstring& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

class RegistrarTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's keys.
    root = L"NBXRegistrarTest" + std::to_wstring(GetCurrentProcessId());
    RegCreateKeyExW(HKEY_CLASSES_ROOT, root.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &kept, nullptr);
  }
  void TearDown() override {
    RegCloseKey(kept);
    // Given a subkey name, RegDeleteTreeW deletes that key itself along with what is below it, so
    // a failed test leaves nothing behind for the next one.
    RegDeleteTreeW(HKEY_CLASSES_ROOT, root.c_str());
  }

  // The script with ROOT replaced by the test's own key name.
  std::wstring script(std::wstring text) const {
    // The search resumes at the start of the inserted name. That ends only because the name itself
    // does not contain ROOT in capitals.
    for (size_t at = text.find(L"ROOT"); at != std::wstring::npos; at = text.find(L"ROOT", at))
      text.replace(at, 4, root);
    return text;
  }

  std::wstring root;
  HKEY kept = nullptr;
};

// One script covers the forms the parser has to know: bare and quoted key names, nested blocks,
// default and named values, and both removal words. In the last value the doubled quote stands for
// one, so 'it''s %MODULE%' is stored as it's followed by the module path.
const wchar_t* const kClassScript = LR"(HKCR
{
  NoRemove ROOT
  {
    Sample.Class.1 = s 'Sample Class'
    {
      CLSID = s '{1392EF55-EAC3-42BD-BA3D-C110EB97D985}'
    }
    ForceRemove {1392EF55-EAC3-42BD-BA3D-C110EB97D985} = s 'Sample Class'
    {
      ForceRemove 'Programmable'
      InprocServer32 = s '%MODULE%'
      {
        val ThreadingModel = s 'Both'
      }
      'TypeLib' = s 'it''s %MODULE%'
    }
  }
}
)";

TEST_F(RegistrarTest, RegistersKeysAndValuesAndRemovesThemAgain) {
  const std::wstring clsid = root + L"\\{1392EF55-EAC3-42BD-BA3D-C110EB97D985}";
  // A value left from an older registration disappears with its ForceRemove key.
  RegSetKeyValueW(HKEY_CLASSES_ROOT, clsid.c_str(), L"Stale", REG_SZ, L"x", 4);

  // The path holds a quote of its own, which must arrive unchanged: the module name is data and
  // must not end the quoted text it is put into.
  ASSERT_EQ(comRunRegistryText(script(kClassScript), L"C:\\it's\\QVVm6.dll", true), S_OK);
  EXPECT_EQ(readText(root + L"\\Sample.Class.1"), L"Sample Class");
  EXPECT_EQ(readText(root + L"\\Sample.Class.1\\CLSID"), L"{1392EF55-EAC3-42BD-BA3D-C110EB97D985}");
  EXPECT_EQ(readText(clsid), L"Sample Class");
  EXPECT_EQ(readText(clsid, L"Stale"), L"<missing>");
  EXPECT_TRUE(keyExists(clsid + L"\\Programmable"));
  EXPECT_EQ(readText(clsid + L"\\InprocServer32"), L"C:\\it's\\QVVm6.dll");
  EXPECT_EQ(readText(clsid + L"\\InprocServer32", L"ThreadingModel"), L"Both");
  EXPECT_EQ(readText(clsid + L"\\TypeLib"), L"it's C:\\it's\\QVVm6.dll");

  // Unregistering gets a different module path on purpose: what is removed follows from the key
  // names, not from the values stored in them.
  ASSERT_EQ(comRunRegistryText(script(kClassScript), L"C:\\QVVm6.dll", false), S_OK);
  EXPECT_FALSE(keyExists(root + L"\\Sample.Class.1"));
  EXPECT_FALSE(keyExists(clsid));
  EXPECT_TRUE(keyExists(root));  // NoRemove
  // Removing what is already gone succeeds.
  EXPECT_EQ(comRunRegistryText(script(kClassScript), L"C:\\QVVm6.dll", false), S_OK);
}

TEST_F(RegistrarTest, RefusesScriptsThatAreNotWellFormed) {
  const wchar_t* const broken[] = {
      L"",
      L"HKLM { ROOT }",
      L"HKCR { ROOT = 'no type' }",
      L"HKCR { ROOT = s 'unterminated }",
      L"HKCR { ROOT { val = s 'x' } }",
      L"HKCR { val Name = s 'outside a key' }",
      L"HKCR { ROOT { }",
      L"HKCR { ROOT } trailing",
      L"HKCR { = }",
  };
  for (const wchar_t* text : broken) {
    // The message narrows the script character by character, which is enough because the scripts
    // are plain ASCII.
    EXPECT_EQ(comRunRegistryText(script(text), L"C:\\m.dll", true), HRESULT_FROM_WIN32(ERROR_INVALID_DATA))
        << std::string(text, text + wcslen(text));
  }
}

}  // namespace
