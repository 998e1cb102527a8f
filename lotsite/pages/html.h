// Small HTML writing helpers shared by the site's pages.
#pragma once

#include <cstdint>
#include <string>

// Everything a page echoes (queries, names, text from the catalog): "<" and ">" escaped, an "&"
// that starts "&item=" written as "&amp;" (which a browser shows the same), so that no text but
// an item link holds "Item&item=", and control bytes written as blanks. Other "&" and the double
// quote stay as they stand.
void AppendText(std::string& out, const std::string& text);
// As AppendText, and the double quote escaped too: for attribute values.
void AppendAttribute(std::string& out, const std::string& text);
// The item page's own title, which the client captures as written: as AppendText but with every
// "&" as it stands (an item page holds no item links that the client collects).
void AppendItemTitle(std::string& out, const std::string& text);
// Percent-encodes text for a query value.
std::string UrlEncode(const std::string& text);

// "1 item", "2 items"
std::string CountOf(int64_t n, const char* one, const char* many);

// "1,234.50", "-0.05"
std::string FormatDollars(int64_t cents);

// The top of every page: head with the title, the site banner and its navigation bar.
void AppendPageTop(std::string& out, const std::string& title);
void AppendPageBottom(std::string& out);
// The keyword search box (a GET form to the results page).
void AppendSearchForm(std::string& out, const std::string& query);
