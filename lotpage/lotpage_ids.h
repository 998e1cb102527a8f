// lotpage's control, menu and table-row numbers, shared by the resource script, the control
// table, the layout and the window procedure.
#pragma once

// Control and menu identifiers.
#define ID_LABEL (-1)  // texts and the frame, which nothing addresses
#define ID_KEYWORDS 1000
#define ID_DATE_FROM 1001  // each of the start date's three edits
#define ID_DATE_TO 1002    // each of the end date's three edits
#define ID_CATEGORY 1003
#define ID_MAX_PRICE 1004
#define ID_MIN_FEEDBACK 1005
#define ID_MAX_MINUTES 1006
#define ID_SEARCH 1007
#define ID_BROWSER 1010
#define ID_TITLE_ONLY 1012
#define ID_MAX_HITS 1013
#define ID_LISTING_KIND 1014
#define ID_RESULT_LIST 1015
#define ID_STOP 1016
#define ID_STATUS 1020
#define ID_KEYWORD_MODE 2000   // a button and a menu item
#define ID_CATEGORY_MODE 2001  // a button and a menu item
#define ID_HELP 10000          // the menu's "Help"

#ifndef RC_INVOKED
// Rows of the control table that the program names.
enum ControlRow {
  ROW_TITLE_ONLY = 0,
  ROW_KEYWORDS = 3,
  ROW_MODE_FRAME = 4,
  ROW_KEYWORD_MODE = 5,
  ROW_CATEGORY_MODE = 6,
  ROW_CATEGORY = 8,
  ROW_FROM_MONTH = 10,
  ROW_FROM_DAY = 12,
  ROW_FROM_YEAR = 14,
  ROW_TO_MONTH = 16,
  ROW_TO_DAY = 18,
  ROW_TO_YEAR = 20,
  ROW_MAX_MINUTES = 21,
  ROW_MAX_PRICE = 24,
  ROW_MIN_FEEDBACK = 26,
  ROW_MAX_HITS = 28,
  ROW_SEARCH = 29,
  ROW_RESULT_LIST = 31,
  ROW_LISTING_KIND = 32,
  ROW_STATUS = 34,
};
#endif
