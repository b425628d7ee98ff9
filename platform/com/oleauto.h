// Text strings of the component model (BSTR) and the per-thread error object a component leaves
// behind a failed call, so that the caller can tell the user more than the result code says.
#pragma once

#include "platform/com/unknwn.h"

// Length-prefixed UTF-16 text; null is the empty string.
typedef WCHAR* BSTR;

BSTR SysAllocString(const WCHAR* text);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);

inline constexpr IID IID_IErrorInfo = {0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};

struct IErrorInfo : IUnknown {
  STDMETHOD(GetGUID)(GUID* guid) = 0;
  STDMETHOD(GetSource)(BSTR* source) = 0;
  STDMETHOD(GetDescription)(BSTR* description) = 0;
  STDMETHOD(GetHelpFile)(BSTR* helpFile) = 0;
  STDMETHOD(GetHelpContext)(DWORD* helpContext) = 0;
};

COM_INTERFACE_ID(IErrorInfo, IID_IErrorInfo)

// Replaces this thread's error object (null clears it); the thread holds a reference.
HRESULT SetErrorInfo(DWORD reserved, IErrorInfo* info);
// Hands over this thread's error object and clears it: S_OK with the object, S_FALSE with null when
// there is none.
HRESULT GetErrorInfo(DWORD reserved, IErrorInfo** info);

namespace com {

// Leaves an error object with this description (UTF-8) and source on the calling thread.
void SetErrorDescription(const char* source, const char* description);

}  // namespace com
