// The results page "temp.htm" that the Browser command writes and hands to the browser.
#pragma once

enum PageWrite {
  PAGE_WRITTEN,     // the whole page is in the file
  PAGE_NOT_OPENED,  // the file could not be created; an older page, if any, is left as it was
  PAGE_CUT,         // a write or the close failed (a full disk): the file holds part of a page
};

// Writes the results accepted so far as an HTML table, CR LF line breaks. Any failure shows
// ShowError "Could not write the html file" once.
PageWrite WriteResultsPage(const char* fileName);
