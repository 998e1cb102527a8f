// CAboutBox: the About box, dialog template 100; its OK button closes it through the framework.
#pragma once

#include "afx_dialog.h"

class CAboutBox : public CDialog {
 public:
  explicit CAboutBox(CWnd* parent = nullptr);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};
