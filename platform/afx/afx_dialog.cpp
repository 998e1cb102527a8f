// Dialogs of the framework: creation from a template, the modal loop, the dialog's default map.
#include "afx_dialog.h"

#include <cstring>

#include "afx_app.h"
#include "message_order.h"

namespace {

// Resource type of a dialog's initial control data: records of a control id (16 bits), a message
// (16 bits), a byte count (32 bits) and that many bytes, ended by a control id of 0.
const WORD RT_DIALOG_INIT = 240;

}  // namespace

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
  if (!control.m_hWnd) control.Attach(pDX->m_pDlgWnd->GetDlgItem(id));
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {}

CDialog::~CDialog() { DestroyWindow(); }

INT_PTR CDialog::DoModal() {
  HWND parentWindow = m_parent ? m_parent->m_hWnd : nullptr;
  HINSTANCE instance = AfxGetApp() ? AfxGetApp()->m_hInstance : GetModuleHandleA(nullptr);
  m_result = -1;
  HWND window = CreateDialogParamA(instance, MAKEINTRESOURCEA(m_templateId), parentWindow, DialogProc,
                                   reinterpret_cast<LPARAM>(this));
  if (!window) return -1;
  bool parentDisabled = parentWindow && IsWindowEnabled(parentWindow) && EnableWindow(parentWindow, FALSE) == 0;
  ShowWindow(SW_SHOW);
  m_running = m_hWnd != nullptr;
  MSG msg;
  while (m_running) {
    BOOL got = TakeNextMessage(&msg);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop that owns the quit
      break;
    }
    if (got < 0) break;
    if (PreTranslateMessage(&msg)) continue;
    if (m_hWnd && IsDialogMessageA(m_hWnd, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  if (parentDisabled) EnableWindow(parentWindow, TRUE);
  if (parentWindow) SetActiveWindow(parentWindow);
  DestroyWindow();
  return m_result;
}

void CDialog::EndDialog(int result) {
  m_result = result;
  m_running = false;
  if (m_hWnd) PostMessage(WM_NULL);  // wakes the modal loop
}

BOOL CDialog::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CDialog::OnInitDialog() {
  AddInitialListItems();
  UpdateData(FALSE);
  return TRUE;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange exchange = {this, saveAndValidate};
  DoDataExchange(&exchange);
  return TRUE;
}

void CDialog::AddInitialListItems() {
  HINSTANCE instance = AfxGetApp() ? AfxGetApp()->m_hInstance : GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(m_templateId), MAKEINTRESOURCEA(RT_DIALOG_INIT));
  if (!found) return;
  const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, found)));
  DWORD size = SizeofResource(instance, found);
  DWORD at = 0;
  while (data && at + 8 <= size) {
    WORD id, message;
    DWORD length;
    std::memcpy(&id, data + at, 2);
    std::memcpy(&message, data + at + 2, 2);
    std::memcpy(&length, data + at + 4, 4);
    if (id == 0 || length > size - at - 8) break;
    ::SendDlgItemMessageA(m_hWnd, id, message, 0, reinterpret_cast<LPARAM>(data + at + 8));
    at += 8 + length;
  }
}

bool CDialog::ProcessMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  static const MessageEntry<CDialog> map[] = {
      {WM_INITDIALOG, 0, 0, &CDialog::OnInitDialogMessage},
      {WM_COMMAND, IDOK, BN_CLICKED, &CDialog::OnOKCommand},
      {WM_COMMAND, IDCANCEL, BN_CLICKED, &CDialog::OnCancelCommand},
  };
  if (DispatchMessageMap(this, map, message, wParam, lParam, result)) return true;
  if (message == WM_COMMAND && AfxGetApp() && AfxGetApp()->OnCmdMsg(LOWORD(wParam), HIWORD(wParam))) {
    result = 0;
    return true;
  }
  return false;
}

LRESULT CDialog::OnInitDialogMessage(WPARAM, LPARAM) { return OnInitDialog(); }
LRESULT CDialog::OnOKCommand(WPARAM, LPARAM) {
  OnOK();
  return 0;
}
LRESULT CDialog::OnCancelCommand(WPARAM, LPARAM) {
  OnCancel();
  return 0;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcA(m_dialogManagerProc, m_hWnd, message, wParam, lParam);
}

// The dialog procedure serves only the initialisation: there the window is taken over by
// SubclassProc, so that every later message reaches WindowProc before the dialog manager.
INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_INITDIALOG) return FALSE;
  CDialog* self = reinterpret_cast<CDialog*>(lParam);
  self->m_hWnd = window;
  SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
  self->m_dialogManagerProc =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
  return self->WindowProc(WM_INITDIALOG, wParam, lParam);
}

LRESULT CALLBACK CDialog::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CDialog* self = reinterpret_cast<CDialog*>(GetWindowLongPtrA(window, DWLP_USER));
  if (!self) return DefDlgProcA(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    WNDPROC original = self->m_dialogManagerProc;
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    SetWindowLongPtrA(window, DWLP_USER, 0);
    self->m_hWnd = nullptr;
    self->m_running = false;
    return CallWindowProcA(original, window, message, wParam, lParam);
  }
  return self->WindowProc(message, wParam, lParam);
}
