// CWebBrowser2: hosting of the WebBrowser control and its Navigate call through IDispatch.
#include "web_browser2.h"

#include <string>

const char CWebBrowser2::CLASS_ID[] = "{8856F961-340A-11D0-A96B-00C04FD705A2}";

namespace {

const DISPID DISPID_NAVIGATE = 104;
const int NAVIGATE_OPTIONALS = 4;  // Flags, TargetFrameName, PostData, Headers

}  // namespace

BOOL CWebBrowser2::RegisterClass() { return AfxRegisterControlClass(CLASS_ID); }

void CWebBrowser2::Navigate(const char* address) {
  IDispatch* control = AfxGetControlDispatch(m_hWnd);
  if (!control) return;  // no control to show it: the viewer stays empty
  int wide = MultiByteToWideChar(CP_ACP, 0, address, -1, nullptr, 0);
  std::wstring text(wide > 0 ? wide : 1, L'\0');
  MultiByteToWideChar(CP_ACP, 0, address, -1, &text[0], wide);
  // Arguments go last to first: the four optional ones are missing, the address comes last.
  VARIANT arguments[NAVIGATE_OPTIONALS + 1];
  for (VARIANT& v : arguments) {
    VariantInit(&v);
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
  }
  VARIANT& url = arguments[NAVIGATE_OPTIONALS];
  url.vt = VT_BSTR;
  url.bstrVal = SysAllocString(text.c_str());
  DISPPARAMS parameters = {arguments, nullptr, NAVIGATE_OPTIONALS + 1, 0};
  control->Invoke(DISPID_NAVIGATE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr, nullptr,
                  nullptr);
  VariantClear(&url);
  control->Release();
}
