// PNG files of 24-bit pictures, compressed with a small deflate of our own (the GUI driver's
// screenshots); portable so that the native tests can read the files back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// rgb holds height rows of width pixels, three bytes each (red, green, blue), top row first.
// Returns false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

// The zlib stream (RFC 1950/1951, fixed Huffman codes) of the bytes; exposed for the tests.
std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& data);
