// Dialogs of the framework: run from a dialog template with a modal loop of our own.
#pragma once

#include "afx_wnd.h"

// What DoDataExchange is given: the dialog whose controls are bound.
class CDataExchange {
 public:
  CWnd* m_pDlgWnd;
  BOOL m_bSaveAndValidate;
};

// Binds a control wrapper to the dialog's control of that id.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

class CDialog : public CWnd {
 public:
  CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // Creates the dialog from its template and runs it until EndDialog; the result given to
  // EndDialog, or -1 when the dialog could not be created.
  virtual INT_PTR DoModal();
  void EndDialog(int result);

  // Sees every message of the modal loop before the dialog manager does; true when it took it.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Adds the template's initial list items, then binds the controls.
  virtual BOOL OnInitDialog();
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

 protected:
  virtual void DoDataExchange(CDataExchange*) {}
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }

  // The dialog's own entries: initialisation, OK and Cancel; commands it has no entry for go on
  // to the application object's map.
  bool ProcessMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  // The dialog manager's processing of the message.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnInitDialogMessage(WPARAM, LPARAM);
  LRESULT OnOKCommand(WPARAM, LPARAM);
  LRESULT OnCancelCommand(WPARAM, LPARAM);
  void AddInitialListItems();

  UINT m_templateId;
  CWnd* m_parent;
  WNDPROC m_dialogManagerProc = nullptr;
  bool m_running = false;
  INT_PTR m_result = -1;
};
