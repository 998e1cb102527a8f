// The screenshot writer's PNG and deflate output, read back with zlib.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "png_writer.h"

namespace {

std::vector<uint8_t> Inflate(const std::vector<uint8_t>& stream, size_t expected) {
  std::vector<uint8_t> out(expected + 16);
  uLongf size = static_cast<uLongf>(out.size());
  EXPECT_EQ(uncompress(out.data(), &size, stream.data(), static_cast<uLong>(stream.size())), Z_OK);
  out.resize(size);
  return out;
}

TEST(PngWriter, DeflateRoundTrips) {
  std::vector<uint8_t> pseudo;
  uint32_t x = 12345;
  for (int i = 0; i < 70000; ++i) {
    x = x * 1103515245u + 12345u;
    pseudo.push_back(static_cast<uint8_t>(x >> 24));
  }
  const std::vector<std::vector<uint8_t>> cases = {
      {},
      {7},
      {1, 2},
      std::vector<uint8_t>(100000, 0xAB),                              // long runs: matches of 258
      pseudo,                                                          // hardly any match
      [] { std::vector<uint8_t> v; for (int i = 0; i < 50000; ++i) v.push_back(static_cast<uint8_t>(i % 251)); return v; }(),
  };
  for (const auto& data : cases) EXPECT_EQ(Inflate(ZlibCompress(data), data.size()), data) << data.size();
  EXPECT_LT(ZlibCompress(std::vector<uint8_t>(100000, 0xAB)).size(), 1000u);
}

uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

TEST(PngWriter, FileHoldsThePicture) {
  const int w = 37, h = 23;
  std::vector<uint8_t> rgb;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rgb.insert(rgb.end(), {uint8_t(x * 7), uint8_t(y * 11), uint8_t((x ^ y) * 3)});
  std::string path = ::testing::TempDir() + "gavelry_png_test.png";
  ASSERT_TRUE(WritePng(path, w, h, rgb));
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::vector<uint8_t> file;
  int c;
  while ((c = std::fgetc(f)) != EOF) file.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  ASSERT_GT(file.size(), 8u);
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 8), (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  std::vector<std::string> types;
  std::vector<uint8_t> idat;
  for (size_t at = 8; at + 12 <= file.size();) {
    uint32_t length = Get32(file, at);
    std::string type(file.begin() + at + 4, file.begin() + at + 8);
    types.push_back(type);
    uLong crc = crc32(0, file.data() + at + 4, length + 4);
    EXPECT_EQ(Get32(file, at + 8 + length), crc) << type;
    if (type == "IHDR") {
      EXPECT_EQ(Get32(file, at + 8), uint32_t(w));
      EXPECT_EQ(Get32(file, at + 12), uint32_t(h));
    }
    if (type == "IDAT") idat.insert(idat.end(), file.begin() + at + 8, file.begin() + at + 8 + length);
    at += 12 + length;
  }
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  std::vector<uint8_t> raw = Inflate(idat, (w * 3 + 1) * h);
  ASSERT_EQ(raw.size(), size_t(w * 3 + 1) * h);
  std::vector<uint8_t> back;
  for (int y = 0; y < h; ++y) {
    uint8_t filter = raw[y * (w * 3 + 1)];
    for (int x = 0; x < w * 3; ++x) {
      uint8_t v = raw[y * (w * 3 + 1) + 1 + x];
      if (filter == 2) v = static_cast<uint8_t>(v + back[(y - 1) * w * 3 + x]);
      else EXPECT_EQ(filter, 0);
      back.push_back(v);
    }
  }
  EXPECT_EQ(back, rgb);
}

}  // namespace
