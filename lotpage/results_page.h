// The results page "temp.htm" that the Browser command writes and hands to the browser.
#pragma once

// Writes the results accepted so far as an HTML table, CR LF line breaks. Returns 0 (after
// ShowError "Could not write the html file") when the file cannot be created.
int WriteResultsPage(const char* fileName);
