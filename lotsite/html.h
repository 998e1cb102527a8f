// Small HTML writing helpers shared by the site's pages.
#pragma once

#include <cstdint>
#include <string>

// "<" and ">" escaped; "&" and the double quote stay as they stand, so that titles read back unchanged.
void AppendText(std::string& out, const std::string& text);
// As AppendText, and the double quote escaped too: for attribute values.
void AppendAttribute(std::string& out, const std::string& text);
// Text for result and listing pages: as AppendText, and an "&" that starts "&item=" written as
// "&amp;" (which a browser shows the same), so that no text but an item link holds "Item&item=".
void AppendListText(std::string& out, const std::string& text);
// Percent-encodes text for a query value.
std::string UrlEncode(const std::string& text);

// "1,234.50"
std::string FormatDollars(int64_t cents);

// The top of every page: head with the title, the site banner and its navigation bar.
void AppendPageTop(std::string& out, const std::string& title);
void AppendPageBottom(std::string& out);
// The keyword search box (a GET form to the results page).
void AppendSearchForm(std::string& out, const std::string& query);
