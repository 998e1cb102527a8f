// The scrape command interpreter with any command over any text, from any starting counters.
// Input: flags byte, five counter bytes, a raw cursor (4 bytes), the command up to a NUL, an
// extra input string (slot 9) up to a NUL, then the text.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "platform.h"
#include "scrape/item_page.h"
#include "scrape/scrape_record.h"

namespace {

ScrapeRecord record;

// Takes every captured string out of the record and releases it, as an owner would.
void ReleaseOutputs() {
  for (int k = SCRAPE_OUTPUT_BASE; k < 2 * SCRAPE_SLOTS; ++k) {
    if (record.strings[k]) {
      (void)std::strlen(record.strings[k]);  // each one ends inside its block
      GlobalFree(record.strings[k]);
      record.strings[k] = nullptr;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  uint8_t flags = in.Byte();
  // Counters from -128 to 127, so that the ends of the tables (0 and 99) are near.
  int32_t counters[5];
  for (int32_t& c : counters) c = static_cast<int8_t>(in.Byte());
  int32_t rawCursor = in.Int32();
  std::string commandBytes = in.CString();
  std::string token = in.CString();
  std::vector<char> block = in.RestAsText();
  // The command in a block of exactly its size, like the text.
  std::vector<char> command(commandBytes.begin(), commandBytes.end());
  command.push_back('\0');

  std::memset(&record, 0, sizeof record);
  LoadItemPageCommand(record, block.data());
  record.command = command.data();
  if (flags & 1) record.strings[9] = &token[0];
  char* inputs[SCRAPE_SLOTS];
  std::memcpy(inputs, record.strings, sizeof inputs);

  if (flags & 2) {
    record.cursor = PickCursor(flags, rawCursor, static_cast<int32_t>(block.size() - 1));
    record.nextInput = counters[0];
    record.nextOutput = counters[1];
    record.nextInteger = counters[2];
    record.nextFloat = counters[3];
  }
  int runs = (flags & 4) ? 2 : 1;  // a second run continues from where the first stopped
  for (int i = 0; i < runs; ++i) {
    FUZZ_CHECK(RunScrapeCommand(record) == 1);
    FUZZ_CHECK(record.text == block.data());
    FUZZ_CHECK(record.command == command.data());
    FUZZ_CHECK(std::memcmp(inputs, record.strings, sizeof inputs) == 0);
    ReleaseOutputs();
  }
  return 0;
}
