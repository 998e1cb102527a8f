// CLotscopeDlg: the main dialog, template 102: search controls, result list, splitter and viewer.
#pragma once

#include "afx_controls.h"
#include "afx_dialog.h"
#include "web_browser2.h"

class CLotscopeDlg : public CDialog {
 public:
  explicit CLotscopeDlg(CWnd* parent = nullptr);

  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // Enter in a box presses the default button, Search; IDOK never ends the dialog.
  void OnOK() override {}
  bool ProcessMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  // Message map entries (lotscope_dlg.cpp and result_list.cpp).
  LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam);
  LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
  LRESULT OnQueryDragIcon(WPARAM wParam, LPARAM lParam);
  LRESULT OnSearch(WPARAM wParam, LPARAM lParam);
  LRESULT OnStop(WPARAM wParam, LPARAM lParam);
  LRESULT OnModeSwitch(WPARAM wParam, LPARAM lParam);
  LRESULT OnCategoryChange(WPARAM wParam, LPARAM lParam);
  LRESULT OnListingKindChange(WPARAM wParam, LPARAM lParam);
  LRESULT OnMaxHitsLeft(WPARAM wParam, LPARAM lParam);
  LRESULT OnSellerReliabilityChange(WPARAM wParam, LPARAM lParam);
  LRESULT OnMinutesToEndChange(WPARAM wParam, LPARAM lParam);
  LRESULT OnMaxPriceChange(WPARAM wParam, LPARAM lParam);
  LRESULT OnResultDoubleClick(WPARAM wParam, LPARAM lParam);
  LRESULT OnSize(WPARAM wParam, LPARAM lParam);
  LRESULT OnExit(WPARAM wParam, LPARAM lParam);
  LRESULT OnAbout(WPARAM wParam, LPARAM lParam);
  LRESULT OnHelpPage(WPARAM wParam, LPARAM lParam);

  // Steps of the initialisation and of Search.
  void CreateStatusBar();
  void PlaceStatusBar();
  void AddAboutToSystemMenu();
  void LoadCategories();
  void InsertResultColumns();
  void KeepCategoryHeight();
  void ReadDateWindow();
  int BoxNumber(const CEdit& box) const;
  // Result rows (result_list.cpp).
  void AddResultRow();
  void DropRowsPastResults();
  void OnSplitterMouse(WPARAM wParam, LPARAM lParam);

  CButton m_searchDescriptions;
  CStatic m_keywordsLabel;
  CEdit m_maxPrice;
  CComboBox m_listingKind;
  CEdit m_sellerReliability;
  CEdit m_minutesToEnd;
  CButton m_searchWithDates;
  CDateTimeCtrl m_startDate;
  CDateTimeCtrl m_endDate;
  CButton m_mode;
  CEdit m_maxHits;
  CComboBox m_category;
  CEdit m_keywords;
  CListCtrl m_results;
  CWebBrowser2 m_viewer;
  HICON m_hIcon;

  CWnd m_statusBar;
  int m_searchMode = 0;  // 0 keyword mode, 1 category mode
  int m_rowCount = 0;    // rows shown in the result list
  int m_categoryHeight = 0;  // the category control's height with its list, from initialisation
  char m_keywordText[100] = "";
};
