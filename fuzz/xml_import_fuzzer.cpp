// The auction file reader: any bytes as an auction file, from memory and through the file reader
// (plain or gzip); every item it hands on is within the catalog's bounds, whatever the file holds,
// a plain file reads through both the same, messages are short single lines, and the amount, text
// and message conversions keep their bounds.
#include <cstdio>

#include "catalog/catalog.h"
#include "windows1252.h"
#include "fuzz_input.h"
#include "loaders/xml_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  uint8_t stopAfter = input.Byte();
  std::string amount = input.CString();
  std::vector<char> rest = input.Rest();
  std::string text(rest.begin(), rest.end());

  int64_t cents = -1;
  if (ParseDollars(amount, cents)) FUZZ_CHECK(cents >= 0 && cents <= 100000000000LL * 100 + 99);
  std::string converted = Windows1252FromUtf8(text);
  FUZZ_CHECK(converted.size() <= text.size());

  std::string quoted = QuoteForMessage(text);
  FUZZ_CHECK(quoted.size() <= 40 * 6 + 32);  // a few dozen characters, each at most an escape
  for (char c : quoted) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);

  auto check = [stopAfter](int& taken) {
    return [&taken, stopAfter](const CatalogItem& item) {
      FUZZ_CHECK(item.id >= 1 && item.id <= 0x7FFFFFFF);
      FUZZ_CHECK(item.categoryPath.size() <= static_cast<size_t>(MAX_CATEGORY_DEPTH));
      FUZZ_CHECK(item.priceCents >= 0 && item.firstBidCents >= 0 && item.buyPriceCents >= -1);
      FUZZ_CHECK(item.bids >= 0);
      return ++taken != stopAfter;
    };
  };
  int taken = 0;
  std::string error;
  bool ok = ReadAuctionText("fuzz.xml", text, check(taken), error);
  if (!ok) {
    FUZZ_CHECK(error.compare(0, 8, "fuzz.xml") == 0);  // every message names its file
    FUZZ_CHECK(error.find_first_of("\r\n") == std::string::npos);
  }

  // The same bytes as a file: gzip when they start so, otherwise read as the text above.
  FILE* file = fmemopen(rest.data(), rest.size(), "rb");
  if (file == nullptr) return 0;  // fmemopen takes no empty buffer on some C libraries
  int takenFromFile = 0;
  std::string fileError;
  bool fileOk = ReadAuctionStream("fuzz.xml", file, check(takenFromFile), fileError);
  std::fclose(file);
  if (!fileOk) FUZZ_CHECK(fileError.compare(0, 8, "fuzz.xml") == 0);
  if (text.compare(0, 2, "\x1f\x8b") != 0) {
    FUZZ_CHECK(fileOk == ok && takenFromFile == taken && fileError == error);
  }
  return 0;
}
