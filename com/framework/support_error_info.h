// ComSupportErrorInfo<I...>: tells callers that failures of the interfaces
// I carry an error record.
#ifndef COM_FRAMEWORK_SUPPORT_ERROR_INFO_H
#define COM_FRAMEWORK_SUPPORT_ERROR_INFO_H

#include <oaidl.h>

template <class... Interfaces>
class ComSupportErrorInfo : public ISupportErrorInfo {
public:
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override {
    return ((iid == __uuidof(Interfaces)) || ...) ? S_OK : S_FALSE;
  }
};

#endif
