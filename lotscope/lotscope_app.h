// CLotscopeApp: the application object; the engine is set up while it is constructed.
#pragma once

#include "afx_app.h"

class CLotscopeApp : public CWinApp {
 public:
  CLotscopeApp();
  BOOL InitInstance() override;
};
