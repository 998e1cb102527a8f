// CLotscopeDlg: initialisation, the message map, the mode switch, Search and the number boxes.
#include "lotscope_dlg.h"

#include <string>

#include "about_box.h"
#include "category_file.h"
#include "dialog_rules.h"
#include "engine.h"
#include "error_box.h"
#include "frontend_windows.h"
#include "paint_hold.h"
#include "resource.h"

namespace {

const char CATEGORY_FILE[] = "category";
const char HELP_PAGE[] = "\\help\\help.html";
const char NO_BUFFERS[] = "The search has no buffers: memory could not be allocated at start-up";

struct ResultColumn {
  const char* title;
  int width;
};
const ResultColumn RESULT_COLUMNS[] = {
    {"Item Description", 265}, {"Price", 60}, {"Bid Count", 80}, {"Time To End", 100},
    {"End Date", 80},          {"Seller's Rank", 80}, {"Item ID", 80},
};

}  // namespace

CLotscopeDlg::CLotscopeDlg(CWnd* parent)
    : CDialog(IDD_LOTSCOPE_DIALOG, parent),
      m_hIcon(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME))) {}

void CLotscopeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SEARCH_DESCRIPTIONS, m_searchDescriptions);
  DDX_Control(pDX, IDC_KEYWORDS_LABEL, m_keywordsLabel);
  DDX_Control(pDX, IDC_MAX_PRICE, m_maxPrice);
  DDX_Control(pDX, IDC_LISTING_KIND, m_listingKind);
  DDX_Control(pDX, IDC_SELLER_RELIABILITY, m_sellerReliability);
  DDX_Control(pDX, IDC_MINUTES_TO_END, m_minutesToEnd);
  DDX_Control(pDX, IDC_SEARCH_WITH_DATES, m_searchWithDates);
  DDX_Control(pDX, IDC_START_DATE, m_startDate);
  DDX_Control(pDX, IDC_END_DATE, m_endDate);
  DDX_Control(pDX, IDC_MODE, m_mode);
  DDX_Control(pDX, IDC_MAX_HITS, m_maxHits);
  DDX_Control(pDX, IDC_CATEGORY, m_category);
  DDX_Control(pDX, IDC_KEYWORDS, m_keywords);
  DDX_Control(pDX, IDC_RESULTS, m_results);
  DDX_Control(pDX, IDC_VIEWER, m_viewer);
}

bool CLotscopeDlg::ProcessMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  using Self = CLotscopeDlg;
  static const MessageEntry<Self> map[] = {
      {WM_SYSCOMMAND, 0, 0, &Self::OnSysCommand},
      {WM_PAINT, 0, 0, &Self::OnPaint},
      {WM_QUERYDRAGICON, 0, 0, &Self::OnQueryDragIcon},
      {WM_COMMAND, IDC_SEARCH, BN_CLICKED, &Self::OnSearch},
      {WM_COMMAND, IDC_STOP, BN_CLICKED, &Self::OnStop},
      {WM_COMMAND, IDC_MODE, BN_CLICKED, &Self::OnModeSwitch},
      {WM_COMMAND, IDC_CATEGORY, CBN_SELCHANGE, &Self::OnCategoryChange},
      {WM_COMMAND, IDC_LISTING_KIND, CBN_SELCHANGE, &Self::OnListingKindChange},
      {WM_COMMAND, IDC_MAX_HITS, EN_KILLFOCUS, &Self::OnMaxHitsLeft},
      {WM_COMMAND, IDC_SELLER_RELIABILITY, EN_CHANGE, &Self::OnSellerReliabilityChange},
      {WM_COMMAND, IDC_MINUTES_TO_END, EN_CHANGE, &Self::OnMinutesToEndChange},
      {WM_COMMAND, IDC_MAX_PRICE, EN_CHANGE, &Self::OnMaxPriceChange},
      {WM_NOTIFY, IDC_RESULTS, static_cast<UINT>(NM_DBLCLK), &Self::OnResultDoubleClick},
      {WM_SIZE, 0, 0, &Self::OnSize},
      {WM_COMMAND, ID_FILE_EXIT, 0, &Self::OnExit},
      {WM_COMMAND, ID_HELP_ABOUT, 0, &Self::OnAbout},
      {WM_COMMAND, ID_HELP_HELP, 0, &Self::OnHelpPage},
  };
  return DispatchMessageMap(this, map, message, wParam, lParam, result) ||
         CDialog::ProcessMessageMap(message, wParam, lParam, result);
}

BOOL CLotscopeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetErrorBoxOwner(m_hWnd);
  CreateStatusBar();
  AddAboutToSystemMenu();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  LoadCategories();
  m_viewer.Navigate(HomePageUrl);
  UseFrontEndWindows(m_hWnd, m_statusBar.m_hWnd);
  m_listingKind.ShowWindow(SW_HIDE);
  m_maxHits.SetWindowText(std::to_string(LOTSCOPE_DEFAULT_HITS).c_str());
  m_category.SetCurSel(0);
  m_listingKind.SetCurSel(0);
  KeepCategoryHeight();
  InsertResultColumns();
  m_keywords.SetFocus();
  OnModeSwitch(0, 0);
  PlaceStatusBar();
  return FALSE;
}

// The dialog's first size change comes before its initialisation: until the next one, the list
// and the viewer keep the template's places, and the status bar takes the layout's.
void CLotscopeDlg::PlaceStatusBar() {
  RECT client;
  GetClientRect(&client);
  Placement p = LayoutForClientSize(client.right, client.bottom).status;
  m_statusBar.MoveWindow(p.x, p.y, p.width, p.height, TRUE);
}

void CLotscopeDlg::CreateStatusBar() {
  // The bar keeps the place the layout gives it instead of aligning itself with the bottom edge.
  HWND bar = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | WS_BORDER | CCS_NOPARENTALIGN | CCS_NORESIZE,
                             -100, -100, 10, 10, m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_STATUS_BAR)),
                             reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(m_hWnd, GWLP_HINSTANCE)), nullptr);
  m_statusBar.Attach(bar);
}

void CLotscopeDlg::AddAboutToSystemMenu() {
  HMENU menu = GetSystemMenu(FALSE);
  char text[100] = "";
  if (!menu || LoadStringA(GetModuleHandleA(nullptr), IDS_ABOUTBOX, text, sizeof text) <= 0 || !*text) return;
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, IDM_ABOUTBOX, text);
}

void CLotscopeDlg::LoadCategories() {
  LoadCategoryFile(CATEGORY_FILE, CATEGORY_LOTSCOPE, [this](int, const char* name) { m_category.AddString(name); });
}

// Moving a drop-down list sets the height of its field and its list together: the height the
// template gave, with a list of at least CATEGORY_LIST_ROWS rows, is kept for every resize.
void CLotscopeDlg::KeepCategoryHeight() {
  RECT field;
  m_category.GetWindowRect(&field);
  // What the message answers differs between systems: the rectangle it fills is what counts.
  RECT dropped = field;
  m_category.SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  int itemHeight = static_cast<int>(m_category.SendMessage(CB_GETITEMHEIGHT, 0));
  m_categoryHeight = DropDownHeight(field.bottom - field.top, itemHeight < 0 ? 0 : itemHeight, dropped.bottom - dropped.top);
}

void CLotscopeDlg::InsertResultColumns() {
  int column = 0;
  for (const ResultColumn& c : RESULT_COLUMNS) m_results.InsertColumn(column++, c.title, LVCFMT_CENTER, c.width);
}

LRESULT CLotscopeDlg::OnSysCommand(WPARAM wParam, LPARAM lParam) {
  if ((wParam & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutBox about(this);
    about.DoModal();
    return 0;
  }
  return DefWindowProc(WM_SYSCOMMAND, wParam, lParam);
}

LRESULT CLotscopeDlg::OnPaint(WPARAM wParam, LPARAM lParam) {
  if (!IsIconic()) return DefWindowProc(WM_PAINT, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(m_hWnd, &paint);
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  int iconWidth = GetSystemMetrics(SM_CXICON);
  int iconHeight = GetSystemMetrics(SM_CYICON);
  RECT client;
  GetClientRect(&client);
  DrawIcon(dc, (client.right - client.left - iconWidth + 1) / 2, (client.bottom - client.top - iconHeight + 1) / 2,
           m_hIcon);
  EndPaint(m_hWnd, &paint);
  return 0;
}

LRESULT CLotscopeDlg::OnQueryDragIcon(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_hIcon); }

LRESULT CLotscopeDlg::OnSearch(WPARAM, LPARAM) {
  if (!RunStateReady()) {
    ShowError(NO_BUFFERS);
    return 0;
  }
  if (!PrepareSearch()) return 0;
  m_rowCount = 0;
  ReleasePainting(m_results.m_hWnd);
  m_results.DeleteAllItems();
  m_keywords.GetWindowText(m_keywordText, sizeof m_keywordText);
  SetQueryFromKeywords(m_keywordText);
  ReadDateWindow();
  ApplyTitleOnly(m_searchDescriptions.GetCheck() != BST_CHECKED);
  LaunchSearch(m_hWnd, m_searchMode == 0 ? KEYWORD_MODE : CATEGORY_MODE);
  return 0;
}

// The pickers are read only with "Search with Dates" on; their whole displayed text counts, so
// that a four-digit year stays whole.
void CLotscopeDlg::ReadDateWindow() {
  if (m_searchWithDates.GetCheck() != BST_CHECKED) {
    searchSettings.dateFromOn = false;
    searchSettings.dateToOn = false;
    return;
  }
  char text[64] = "";
  m_startDate.GetDisplayedText(text, sizeof text);
  ApplyDateFrom(DateFromPickerText(text));
  text[0] = '\0';
  m_endDate.GetDisplayedText(text, sizeof text);
  ApplyDateTo(DateFromPickerText(text));
}

LRESULT CLotscopeDlg::OnStop(WPARAM, LPARAM) {
  StopSearch();
  return 0;
}

LRESULT CLotscopeDlg::OnModeSwitch(WPARAM, LPARAM) {
  bool toCategory = m_searchMode == 0;
  m_searchMode = toCategory ? 1 : 0;
  m_listingKind.ShowWindow(toCategory ? SW_SHOW : SW_HIDE);
  m_keywords.ShowWindow(toCategory ? SW_HIDE : SW_SHOW);
  m_searchDescriptions.ShowWindow(toCategory ? SW_HIDE : SW_SHOW);
  m_keywordsLabel.SetWindowText(toCategory ? "" : "Keywords");
  m_mode.SetWindowText(toCategory ? "Keyword Search" : "Category Search");
  return 0;
}

LRESULT CLotscopeDlg::OnCategoryChange(WPARAM, LPARAM) {
  searchSettings.category = CategoryForListIndex(m_category.GetCurSel(), searchSettings.category);
  return 0;
}

LRESULT CLotscopeDlg::OnListingKindChange(WPARAM, LPARAM) {
  int kind = m_listingKind.GetCurSel();
  if (kind >= 0) searchSettings.listingKind = kind;
  return 0;
}

int CLotscopeDlg::BoxNumber(const CEdit& box) const {
  char text[16] = "";
  box.GetWindowText(text, sizeof text);
  return ReadBoxNumber(text);
}

// The box takes digits only, but pasted text may be anything: a text that holds no number leaves
// the count as it was, and the box shows it again.
LRESULT CLotscopeDlg::OnMaxHitsLeft(WPARAM, LPARAM) {
  char text[16] = "";
  m_maxHits.GetWindowText(text, sizeof text);
  if (!BoxHoldsNumber(text)) {
    std::string kept = std::to_string(searchSettings.maxHits);
    m_maxHits.SetWindowText(kept.c_str());
    ShowStatus(("Max Hits takes a whole number: kept " + kept).c_str());
    return 0;
  }
  ApplyMaxHits(ReadBoxNumber(text));
  DropRowsPastResults();
  return 0;
}

LRESULT CLotscopeDlg::OnSellerReliabilityChange(WPARAM, LPARAM) {
  ApplyMinFeedback(BoxNumber(m_sellerReliability));
  return 0;
}

LRESULT CLotscopeDlg::OnMinutesToEndChange(WPARAM, LPARAM) {
  ApplyMaxMinutes(BoxNumber(m_minutesToEnd));
  return 0;
}

LRESULT CLotscopeDlg::OnMaxPriceChange(WPARAM, LPARAM) {
  char text[16] = "";
  m_maxPrice.GetWindowText(text, sizeof text);
  ApplyMaxPrice(ReadBoxPrice(text));
  return 0;
}

LRESULT CLotscopeDlg::OnExit(WPARAM, LPARAM) {
  EndDialog(IDOK);
  return 0;
}

LRESULT CLotscopeDlg::OnAbout(WPARAM, LPARAM) {
  CAboutBox about(this);
  about.DoModal();
  return 0;
}

// The working directory may be of any length: the buffer is as long as the system says it is.
LRESULT CLotscopeDlg::OnHelpPage(WPARAM, LPARAM) {
  DWORD length = GetCurrentDirectoryA(0, nullptr);
  std::string path(length + 1, '\0');
  DWORD written = GetCurrentDirectoryA(static_cast<DWORD>(path.size()), &path[0]);
  path.resize(written < path.size() ? written : 0);
  path += HELP_PAGE;
  m_viewer.Navigate(path.c_str());
  return 0;
}
