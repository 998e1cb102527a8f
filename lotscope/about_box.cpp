// CAboutBox: the About box, no members and no handlers of its own.
#include "about_box.h"

#include "resource.h"

CAboutBox::CAboutBox(CWnd* parent) : CDialog(IDD_ABOUTBOX, parent) {}

void CAboutBox::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }
