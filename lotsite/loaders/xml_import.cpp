// Auction file reader on expat, fed through zlib (which reads plain files unchanged).
#include "loaders/xml_import.h"

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "windows1252.h"
#include "loaders/gzip_reader.h"

namespace {

// A whole number in 32 bits ("-" first only where `negativeOk`); false when it is none or too big.
bool ParseInt32(const std::string& text, bool negativeOk, int32_t& out) {
  size_t i = 0, end = text.size();
  while (i < end && text[i] == ' ') ++i;
  while (end > i && text[end - 1] == ' ') --end;
  bool negative = negativeOk && i < end && text[i] == '-';
  if (negative) ++i;
  if (i == end) return false;
  int64_t value = 0;
  for (; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
    if (value > 0x80000000LL) return false;
  }
  if (negative) value = -value;
  if (value > 0x7FFFFFFF || value < -0x7FFFFFFFLL - 1) return false;
  out = static_cast<int32_t>(value);
  return true;
}

// The most character data an Item field may hold (see catalog.h); 0 for fields the catalog does
// not keep, whose text is not gathered at all.
size_t FieldLimit(const std::string& field) {
  if (field == "Name") return MAX_TITLE_BYTES;
  if (field == "Description") return MAX_DESCRIPTION_BYTES;
  for (const char* name : {"Category", "Location", "Country", "Number_of_Bids", "Currently", "First_Bid", "Buy_Price",
                           "Started", "Ends"}) {
    if (field == name) return MAX_SHORT_FIELD_BYTES;
  }
  return 0;
}

// Expat hands over character data in pieces, but holds a tag (with its attributes), a comment or
// any other markup whole until it ends: a file whose markup runs on this far is refused.
const int64_t MAX_MARKUP_BYTES = 1 << 20;

// Auction files nest six deep (<Items>, <Item>, <Bids>, <Bid>, <Bidder>, <Location>); every open
// element costs expat memory, so a file of unclosed tags is refused here.
const int MAX_NESTING = 64;

// Where in the input expat is, and on which line, in 64 bits on both builds: expat 2.9 reports
// them so itself; before it, its long is 64 bits on Linux, where older expat is met.
#if XML_MAJOR_VERSION > 2 || (XML_MAJOR_VERSION == 2 && XML_MINOR_VERSION >= 9)
int64_t ByteIndex(XML_Parser parser) { return XML_GetCurrentByteIndex64(parser); }
uint64_t LineNumber(XML_Parser parser) { return XML_GetCurrentLineNumber64(parser); }
#else
static_assert(sizeof(XML_Index) == 8 && sizeof(XML_Size) == 8,
              "an expat before 2.9 counts bytes in 64 bits only where long has them");
int64_t ByteIndex(XML_Parser parser) { return XML_GetCurrentByteIndex(parser); }
uint64_t LineNumber(XML_Parser parser) { return XML_GetCurrentLineNumber(parser); }
#endif

struct ReaderState {
  const std::function<bool(const CatalogItem&)>* take = nullptr;
  XML_Parser parser = nullptr;
  int depth = 0;          // element depth; <Items> is 1, <Item> 2, its fields 3
  bool inItem = false;
  bool stopped = false;
  std::string field;      // name of the Item field being read, "" when none
  std::string text;       // its character data (UTF-8)
  size_t limit = 0;       // the most `text` may hold
  int64_t lastEvent = 0;  // where in the input the last element or text was reported
  CatalogItem item;
  std::string error;
};

const char* Attribute(const XML_Char** attributes, const char* name) {
  for (int i = 0; attributes[i] != nullptr; i += 2) {
    if (std::strcmp(attributes[i], name) == 0) return attributes[i + 1];
  }
  return nullptr;
}

void Fail(ReaderState& state, const std::string& message) {
  if (state.error.empty()) state.error = message;
  XML_StopParser(state.parser, XML_FALSE);
}

// "item N: " inside an item, "" outside one.
std::string ItemPrefix(const ReaderState& state) {
  return state.inItem && state.item.id > 0 ? "item " + std::to_string(state.item.id) + ": " : std::string();
}

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  ReaderState& state = *static_cast<ReaderState*>(data);
  state.lastEvent = ByteIndex(state.parser);
  ++state.depth;
  if (state.depth > MAX_NESTING) {
    Fail(state, ItemPrefix(state) + "elements nested deeper than " + std::to_string(MAX_NESTING));
    return;
  }
  if (state.depth == 1 && std::strcmp(name, "Items") != 0) {
    Fail(state, "not an auction file: its root element is <" + QuoteForMessage(name) + ">, not <Items>");
    return;
  }
  if (state.depth == 2 && std::strcmp(name, "Item") == 0) {
    state.inItem = true;
    state.item = CatalogItem();
    const char* id = Attribute(attributes, "ItemID");
    char* end = nullptr;
    long long value = id != nullptr ? std::strtoll(id, &end, 10) : 0;
    if (id == nullptr || *end != '\0' || value <= 0 || value > 0x7FFFFFFF) {
      Fail(state, "item without a valid ItemID (" + (id != nullptr ? QuoteForMessage(id) : std::string("none")) + ")");
      return;
    }
    state.item.id = value;
  } else if (state.inItem && state.depth == 3) {
    state.field = name;
    state.text.clear();
    state.limit = FieldLimit(state.field);
    if (state.field == "Seller") {
      const char* user = Attribute(attributes, "UserID");
      const char* rating = Attribute(attributes, "Rating");
      if (user != nullptr && std::strlen(user) > MAX_SHORT_FIELD_BYTES) {
        Fail(state, "item " + std::to_string(state.item.id) + ": Seller UserID is longer than " +
                        std::to_string(MAX_SHORT_FIELD_BYTES) + " bytes");
        return;
      }
      state.item.seller = Windows1252FromUtf8(user != nullptr ? user : "");
      if (rating != nullptr && !ParseInt32(rating, true, state.item.rating)) {
        Fail(state, "item " + std::to_string(state.item.id) + ": seller rating " + QuoteForMessage(rating) +
                        " is no whole number of 32 bits");
      }
    }
  }
}

void StoreField(ReaderState& state) {
  CatalogItem& item = state.item;
  const std::string& f = state.field;
  std::string value = Windows1252FromUtf8(state.text);
  if (f == "Name") item.title = value;
  else if (f == "Category") {
    if (item.categoryPath.size() >= static_cast<size_t>(MAX_CATEGORY_DEPTH)) {
      return Fail(state, "item " + std::to_string(item.id) + ": more than " + std::to_string(MAX_CATEGORY_DEPTH) +
                             " nested categories");
    }
    item.categoryPath.push_back(value);
  }
  else if (f == "Description") item.description = value;
  else if (f == "Location") item.location = value;
  else if (f == "Country") item.country = value;
  else if (f == "Number_of_Bids") {
    if (value.find_first_not_of(' ') != std::string::npos && !ParseInt32(value, false, item.bids)) {
      return Fail(state, "item " + std::to_string(item.id) + ": number of bids " + QuoteForMessage(state.text) +
                             " is no count of 32 bits");
    }
  }
  else if (f == "Currently" || f == "First_Bid" || f == "Buy_Price") {
    int64_t cents = 0;
    if (!ParseDollars(value, cents)) {
      return Fail(state, "item " + std::to_string(item.id) + ": bad amount " + QuoteForMessage(state.text));
    }
    if (f == "Currently") item.priceCents = cents;
    else if (f == "First_Bid") item.firstBidCents = cents;
    else item.buyPriceCents = cents;
  } else if (f == "Started" || f == "Ends") {
    SiteTime t = 0;
    if (!ParseAuctionTime(value, t)) {
      return Fail(state, "item " + std::to_string(item.id) + ": bad time " + QuoteForMessage(state.text));
    }
    (f == "Started" ? item.started : item.ends) = t;
  }
}

void XMLCALL OnEnd(void* data, const XML_Char*) {
  ReaderState& state = *static_cast<ReaderState*>(data);
  state.lastEvent = ByteIndex(state.parser);
  // Expat may still report the end of an empty element after a stop: nothing more is taken then.
  if (!state.error.empty()) return;
  if (state.inItem && state.depth == 3 && !state.field.empty()) {
    StoreField(state);
    state.field.clear();
  } else if (state.inItem && state.depth == 2) {
    state.inItem = false;
    if (!(*state.take)(state.item)) {
      state.stopped = true;
      XML_StopParser(state.parser, XML_FALSE);
    }
  }
  --state.depth;
}

// Auction files declare nothing (they name items.dtd at most, which is never read), so every
// declaration of an internal DTD subset is refused before it takes effect: declared entities may
// expand a few hundred bytes into gigabytes, declared default attributes multiply every element
// they name (50,000 defaults on 25 million elements kept the importer busy an hour).
void RefuseDeclaration(void* data, const char* kind, const XML_Char* name) {
  Fail(*static_cast<ReaderState*>(data),
       std::string(kind) + " declarations are not accepted (" + QuoteForMessage(name) + ")");
}

void XMLCALL OnEntityDeclaration(void* data, const XML_Char* name, int, const XML_Char*, int, const XML_Char*,
                                 const XML_Char*, const XML_Char*, const XML_Char*) {
  RefuseDeclaration(data, "entity", name);
}

void XMLCALL OnElementDeclaration(void* data, const XML_Char* name, XML_Content* model) {
  XML_FreeContentModel(static_cast<ReaderState*>(data)->parser, model);
  RefuseDeclaration(data, "element", name);
}

void XMLCALL OnAttributeDeclaration(void* data, const XML_Char* element, const XML_Char*, const XML_Char*,
                                    const XML_Char*, int) {
  RefuseDeclaration(data, "attribute list", element);
}

void XMLCALL OnNotationDeclaration(void* data, const XML_Char* name, const XML_Char*, const XML_Char*,
                                   const XML_Char*) {
  RefuseDeclaration(data, "notation", name);
}

void XMLCALL OnText(void* data, const XML_Char* text, int length) {
  ReaderState& state = *static_cast<ReaderState*>(data);
  state.lastEvent = ByteIndex(state.parser);
  if (!state.inItem || state.depth != 3 || state.field.empty() || state.limit == 0 || !state.error.empty()) return;
  if (state.text.size() + static_cast<size_t>(length) > state.limit) {
    // Gathered no further: the item is refused, however much more of the field follows.
    return Fail(state, "item " + std::to_string(state.item.id) + ": " + state.field + " is longer than " +
                           std::to_string(state.limit) + " bytes");
  }
  state.text.append(text, length);
}

}  // namespace

bool ParseDollars(const std::string& text, int64_t& cents) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '$')) ++i;
  int64_t whole = 0;
  bool digits = false;
  for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == ','); ++i) {
    if (text[i] == ',') continue;
    whole = whole * 10 + (text[i] - '0');
    digits = true;
    if (whole > 100000000000LL) return false;
  }
  int64_t fraction = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    int places = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++places) {
      if (places < 2) fraction = fraction * 10 + (text[i] - '0');
      digits = true;
    }
    if (places == 1) fraction *= 10;
  }
  if (!digits || i != text.size()) return false;
  cents = whole * 100 + fraction;
  return true;
}

std::string QuoteForMessage(const std::string& text) {
  const size_t MOST_CHARACTERS = 40;
  std::string out;
  size_t i = 0, shown = 0;
  auto escape = [&out](unsigned value, int digits) {
    static const char HEX[] = "0123456789abcdef";
    out += digits == 2 ? "\\x" : "\\u";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += HEX[(value >> shift) & 15];
  };
  for (; i < text.size() && shown < MOST_CHARACTERS; ++shown) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool whole = length > 0 && i + length <= text.size();
    for (size_t k = 1; whole && k < length; ++k) whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (!whole) {  // no UTF-8: the byte itself
      escape(c, 2);
      ++i;
    } else if (c < 0x20 || c == 0x7F || c == '\\') {
      if (c == '\\') out += "\\\\";
      else if (c == '\r') out += "\\r";
      else if (c == '\n') out += "\\n";
      else if (c == '\t') out += "\\t";
      else escape(c, 2);
      ++i;
    } else if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {  // C1 controls, U+0080 to U+009F
      escape(static_cast<unsigned char>(text[i + 1]), 4);
      i += 2;
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
  if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

namespace {

// Parses what `read` delivers (it returns the bytes it put in the buffer, 0 at the end, -1 on an
// error that it describes in `readError`).
bool ParseAuction(const std::string& name, const std::function<bool(const CatalogItem&)>& take,
                  const std::function<int(char*, int, std::string&)>& read, std::string& error) {
  ReaderState state;
  state.take = &take;
  state.parser = XML_ParserCreate(nullptr);
  XML_SetUserData(state.parser, &state);
  XML_SetElementHandler(state.parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(state.parser, OnText);
  XML_SetEntityDeclHandler(state.parser, OnEntityDeclaration);
  XML_SetElementDeclHandler(state.parser, OnElementDeclaration);
  XML_SetAttlistDeclHandler(state.parser, OnAttributeDeclaration);
  XML_SetNotationDeclHandler(state.parser, OnNotationDeclaration);
  std::vector<char> buffer(1 << 16);
  bool ok = true;
  int64_t fed = 0;
  for (;;) {
    std::string readError;
    int got = read(buffer.data(), static_cast<int>(buffer.size()), readError);
    if (got < 0) {
      error = name + ": " + readError;
      ok = false;
      break;
    }
    if (XML_Parse(state.parser, buffer.data(), got, got == 0) != XML_STATUS_OK) {
      if (!state.stopped) {
        ok = false;
        error = name + ":" + std::to_string(LineNumber(state.parser)) + ": " +
                (state.error.empty() ? XML_ErrorString(XML_GetErrorCode(state.parser)) : state.error);
      }
      break;
    }
    if (got == 0) break;
    fed += got;
    if (fed - state.lastEvent > MAX_MARKUP_BYTES) {
      ok = false;
      error = name + ":" + std::to_string(LineNumber(state.parser)) + ": " + ItemPrefix(state) +
              "markup (a tag, its attributes or a comment) longer than " + std::to_string(MAX_MARKUP_BYTES) + " bytes";
      break;
    }
  }
  XML_ParserFree(state.parser);
  return ok;
}

}  // namespace

bool ReadAuctionStream(const std::string& name, FILE* file, const std::function<bool(const CatalogItem&)>& take,
                       std::string& error) {
  GzipReader reader(file);
  return ParseAuction(name, take, [&reader](char* buffer, int size, std::string& readError) {
    return reader.Read(buffer, size, readError);
  }, error);
}

bool ReadAuctionFile(const std::string& path, const std::function<bool(const CatalogItem&)>& take,
                     std::string& error) {
  errno = 0;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open " + path + ": " + (errno != 0 ? std::strerror(errno) : "out of memory");
    return false;
  }
  bool ok = ReadAuctionStream(path, file, take, error);
  std::fclose(file);
  return ok;
}

bool ReadAuctionText(const std::string& name, const std::string& text,
                     const std::function<bool(const CatalogItem&)>& take, std::string& error) {
  size_t at = 0;
  return ParseAuction(name, take, [&](char* buffer, int size, std::string&) {
    size_t n = std::min(static_cast<size_t>(size), text.size() - at);
    std::memcpy(buffer, text.data() + at, n);
    at += n;
    return static_cast<int>(n);
  }, error);
}
