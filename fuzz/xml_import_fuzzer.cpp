// The auction file reader: any bytes as an auction file; every item it hands on is within the
// catalog's bounds, whatever the file holds, and the amount and text conversions keep theirs.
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

  int taken = 0;
  std::string error;
  bool ok = ReadAuctionText("fuzz.xml", text, [&](const CatalogItem& item) {
    FUZZ_CHECK(item.id >= 1 && item.id <= 0x7FFFFFFF);
    FUZZ_CHECK(item.categoryPath.size() <= static_cast<size_t>(MAX_CATEGORY_DEPTH));
    FUZZ_CHECK(item.priceCents >= 0 && item.firstBidCents >= 0 && item.buyPriceCents >= -1);
    FUZZ_CHECK(item.bids >= 0);
    return ++taken != stopAfter;
  }, error);
  if (!ok) FUZZ_CHECK(error.compare(0, 8, "fuzz.xml") == 0);  // every message names its file
  return 0;
}
