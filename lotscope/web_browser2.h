// CWebBrowser2: the wrapper of the embedded WebBrowser control, of which only Navigate is used.
#pragma once

#include "afx_activex.h"
#include "afx_wnd.h"

class CWebBrowser2 : public CWnd {
 public:
  // The WebBrowser control's class identifier, also the window class the dialog template names.
  static const char CLASS_ID[];

  // Registers the window class that hosts the control; before any dialog that holds it opens.
  static BOOL RegisterClass();
  // Shows the address: the control's Navigate method (dispatch id 104) with the address alone.
  void Navigate(const char* address);
};
