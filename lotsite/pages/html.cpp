// HTML writing helpers: escaping, dollar amounts, and the frame around every page.
#include "pages/html.h"

#include <cctype>

#include "listing_kinds.h"

namespace {

// Copies the text byte by byte, so bytes of 0x80 and above pass unchanged. An ampersand also
// passes as it stands, except where itemToken is set and "&item=" begins there; entities already
// in the text therefore stay entities. Control characters other than tab, line feed and carriage
// return become one space each.
void Append(std::string& out, const std::string& text, bool attribute, bool itemToken) {
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"' && attribute) out += "&quot;";
    else if (c == '&' && itemToken && text.compare(i, 6, "&item=") == 0) out += "&amp;";
    else if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) out += ' ';
    else out += static_cast<char>(c);
  }
}

}  // namespace

void AppendText(std::string& out, const std::string& text) { Append(out, text, false, true); }
void AppendAttribute(std::string& out, const std::string& text) { Append(out, text, true, true); }
// Unlike AppendText, leaves "&item=" in a title exactly as it came.
void AppendItemTitle(std::string& out, const std::string& text) { Append(out, text, false, false); }

// Works on bytes, not characters, in the form style where a space becomes a plus: "a b&c" gives
// "a+b%26c". The loop variable is unsigned because isalnum must not get a negative value and the
// shift below indexes HEX.
std::string UrlEncode(const std::string& text) {
  static const char HEX[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 15];
    }
  }
  return out;
}

// Zero takes the plural too, as in "0 bids".
std::string CountOf(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string FormatDollars(int64_t cents) {
  bool negative = cents < 0;
  // Negated as unsigned, since the lowest int64_t has no positive counterpart and negating it
  // signed would overflow.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  std::string whole = std::to_string(magnitude / 100);
  std::string grouped;
  for (size_t i = 0; i < whole.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 1234567 gets one before the 2
    // and one before the 5. The test on i keeps 123 from starting with a comma.
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
    grouped += whole[i];
  }
  uint64_t rest = magnitude % 100;
  // The remainder is padded to two digits, so 5 cents give "0.05" and -123456 gives "-1,234.56".
  // The caller adds any dollar sign.
  return (negative ? "-" : "") + grouped + (rest < 10 ? ".0" : ".") + std::to_string(rest);
}

namespace {

// The listings every page links to at its top, in the order they are shown.
struct TopLink {
  ListingKind kind;
  const char* label;
};
const TopLink TOP_LINKS[] = {{ListingKind::ALL, "browse"},
                             {ListingKind::END_TODAY, "ending today"},
                             {ListingKind::NEW_TODAY, "new today"},
                             {ListingKind::GOING, "going, going, gone"},
                             {ListingKind::COMPLETED, "completed"}};

}  // namespace

// Leaves body and html open for the page's content; AppendPageBottom closes them and so comes
// last.
void AppendPageTop(std::string& out, const std::string& title) {
  out += "<html><head><title>";
  AppendText(out, title);
  out +=
      "</title></head>\n<body bgcolor=\"#FFFFFF\" link=\"#0000FF\" vlink=\"#660099\">\n"
      "<table border=0 cellpadding=0 cellspacing=0 width=\"100%\"><tr>"
      "<td width=\"1%\"><a href=\"/\"><font face=\"Arial\" size=6 color=\"#CC0000\">lot</font>"
      "<font face=\"Arial\" size=6 color=\"#0033CC\">site</font></a></td>\n"
      "<td align=right><font face=\"Arial\" size=-1><a href=\"/\">home</a>";
  for (const TopLink& link : TOP_LINKS) {
    out += " | <a href=\"" + ListingPath(link.kind, 0, 1) + "\">" + link.label + "</a>";
  }
  out +=
      "</font></td></tr>\n"
      "<tr><td colspan=2 bgcolor=\"#FFCC00\"><img src=\"/images/spacer.gif\" width=1 height=3 alt=\"\"></td></tr>"
      "</table>\n";
}

void AppendPageBottom(std::string& out) {
  out +=
      "\n<hr size=1 noshade><center><font face=\"Arial\" size=1>Copyright &copy; lotsite. "
      "All auctions on this site are listed by their sellers.</font></center>\n</body></html>\n";
}

// An unticked checkbox sends nothing, so titleonly=n arrives only when descriptions are to be
// searched too.
void AppendSearchForm(std::string& out, const std::string& query) {
  out +=
      "<form action=\"/cgi-bin/texis/ebay/results.html\" method=GET>"
      "<input type=hidden name=\"cobrandpartner\" value=\"\">"
      "<input type=hidden name=\"SortProperty\" value=\"MetaEndSort\">"
      "<input type=hidden name=\"maxRecordsPerPage\" value=\"50\">"
      "<font face=\"Arial\" size=2><input type=text name=\"query\" size=30 value=\"";
  // The query lands inside a quoted value, where a bare double quote would end it early.
  AppendAttribute(out, query);
  out +=
      "\"> <input type=submit value=\"Search\"> "
      "<input type=checkbox name=\"titleonly\" value=\"n\"> search titles <i>and</i> descriptions"
      "</font></form>\n";
}
