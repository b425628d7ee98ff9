/*
 * Provides the component model's BSTR strings and the per-thread error object. A BSTR points at
 * text inside a heap block whose byte count comes just before it, so freeing and measuring step
 * back to the start of that block. Each thread keeps at most one error object, holding one
 * reference to it. Setting a new object releases the old one, and getting it hands that reference
 * to the caller and empties the slot. SetErrorDescription builds an error object from UTF-8 text
 * and leaves it on the calling thread.
 */
#include <cstring>
#include <string>

#include "platform/com/ComObject.h"
#include "platform/com/oleauto.h"

namespace {

// The length in bytes sits just before the text, as callers of SysStringLen expect.
struct BstrBlock {
  uint32_t bytes;
  WCHAR text[1];
};

// The first call asks for the size, which counts the terminator because the input length is -1.
// The text is then converted into that space and the terminator dropped. Null or unconvertible
// text gives an empty string.
std::u16string WideFromUtf8(const char* text) {
  std::u16string wide;
  if (!text) return wide;
  int needed = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  if (needed <= 0) return wide;
  wide.resize(static_cast<size_t>(needed));
  MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), needed);
  wide.pop_back();  // the terminator
  return wide;
}

class ErrorObject final : public com::ComObject<IErrorInfo> {
 public:
  ErrorObject(std::u16string source, std::u16string description)
      : m_source(std::move(source)), m_description(std::move(description)) {}

  STDMETHOD(GetGUID)(GUID* guid) override {
    if (!guid) return E_POINTER;
    *guid = GUID{};
    return S_OK;
  }
  STDMETHOD(GetSource)(BSTR* source) override { return Copy(m_source, source); }
  STDMETHOD(GetDescription)(BSTR* description) override { return Copy(m_description, description); }
  STDMETHOD(GetHelpFile)(BSTR* helpFile) override { return Copy(u"", helpFile); }
  STDMETHOD(GetHelpContext)(DWORD* helpContext) override {
    if (!helpContext) return E_POINTER;
    *helpContext = 0;
    return S_OK;
  }

 private:
  static HRESULT Copy(const std::u16string& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocString(text.c_str());
    return *out ? S_OK : E_OUTOFMEMORY;
  }

  std::u16string m_source;
  std::u16string m_description;
};

thread_local IErrorInfo* t_errorInfo = nullptr;

}  // namespace

BSTR SysAllocString(const WCHAR* text) {
  if (!text) return nullptr;
  size_t length = std::char_traits<char16_t>::length(text);
  // The block already holds one WCHAR, which takes the terminator, so length more characters are
  // enough; "ab" needs room for 2 beyond the block.
  auto* block = static_cast<BstrBlock*>(::operator new(sizeof(BstrBlock) + length * sizeof(WCHAR)));
  // The byte count leaves out the terminator: "ab" stores 4.
  block->bytes = static_cast<uint32_t>(length * sizeof(WCHAR));
  std::memcpy(block->text, text, (length + 1) * sizeof(WCHAR));
  return block->text;
}

void SysFreeString(BSTR text) {
  if (!text) return;
  ::operator delete(reinterpret_cast<char*>(text) - offsetof(BstrBlock, text));
}

UINT SysStringLen(BSTR text) {
  if (!text) return 0;
  auto* block = reinterpret_cast<const BstrBlock*>(reinterpret_cast<const char*>(text) - offsetof(BstrBlock, text));
  return block->bytes / sizeof(WCHAR);
}

HRESULT SetErrorInfo(DWORD, IErrorInfo* info) {
  if (info) info->AddRef();
  // AddRef comes before Release, so setting the object already held cannot free it in between.
  if (t_errorInfo) t_errorInfo->Release();
  t_errorInfo = info;
  return S_OK;
}

HRESULT GetErrorInfo(DWORD, IErrorInfo** info) {
  if (!info) return E_POINTER;
  *info = t_errorInfo;
  // The slot's reference passes to the caller, who releases it.
  t_errorInfo = nullptr;
  return *info ? S_OK : S_FALSE;
}

namespace com {

void SetErrorDescription(const char* source, const char* description) {
  IErrorInfo* info = new ErrorObject(WideFromUtf8(source), WideFromUtf8(description));
  SetErrorInfo(0, info);
  // Only this function's own reference is dropped; the thread's slot keeps the reference
  // SetErrorInfo took.
  info->Release();
}

}  // namespace com
