// Failures at the COM boundary. Every method of the module's objects runs
// its body inside comBoundary, which turns what the body throws into an
// error record for the calling thread and an HRESULT:
//
//   HRESULT CCommandList::deleteNode(BSTR address) {
//     return comBoundary(CLSID_CommandList, [&] {
//       list_.deleteNode(bstrToString(address));
//       return S_OK;
//     });
//   }
//
// An NBXException gives E_FAIL with its text; a failed platform call inside
// a conversion (CComFailure) its own code with its text; out of memory
// E_OUTOFMEMORY; any other exception E_FAIL. Nothing escapes. A call starts
// with no error record, so a success leaves none.
//
// Threads: error records belong to the calling thread.
#ifndef COM_ERROR_H
#define COM_ERROR_H

#include "base/exception.h"

#include <windows.h>

#include <oleauto.h>

#include <new>

// Sets the calling thread's error record (source GUID, description from the
// 8-bit text in the thread's ANSI code page; null gives no description).
// Always E_FAIL, even when no record can be made.
HRESULT setComError(const GUID& source, const char* message);

// A platform call that failed with an HRESULT.
class CComFailure : public NBXException {
public:
  CComFailure(const char* operation, HRESULT code) : operation_(operation), code_(code) {}
  HRESULT getCode() const { return code_; }
  void print(std::ostream& out) const override;

private:
  const char* operation_;  // a literal
  HRESULT code_;
};

// Throws CComFailure (operation, code) when code is a failure.
inline void comCheck(HRESULT code, const char* operation) {
  if (FAILED(code)) throw CComFailure(operation, code);
}

template <class Body>
HRESULT comBoundary(const GUID& source, Body&& body) noexcept {
  SetErrorInfo(0, nullptr);
  try {
    return body();
  } catch (const CComFailure& failure) {
    setComError(source, failure.what());
    return failure.getCode();
  } catch (const std::bad_alloc&) {
    setComError(source, "Out of memory");
    return E_OUTOFMEMORY;
  } catch (const std::exception& exception) {
    return setComError(source, exception.what());
  } catch (...) {
    return setComError(source, "Unknown exception");
  }
}

// The boundary of objects that raise no error records: failures keep their
// codes (E_OUTOFMEMORY, a CComFailure's, else E_FAIL), and the thread is
// left without a record.
template <class Body>
HRESULT comQuietBoundary(Body&& body) noexcept {
  SetErrorInfo(0, nullptr);
  try {
    return body();
  } catch (const CComFailure& failure) {
    return failure.getCode();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

#endif
