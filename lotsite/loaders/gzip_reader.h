// Reading an input file whole, plain or gzip (one member or several), refusing a gzip file that is cut short.
#pragma once

#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

class GzipReader {
 public:
  // Reads `file` (not closed here) from where it stands: gzip when it starts with gzip's magic
  // bytes, plain otherwise.
  explicit GzipReader(FILE* file);
  ~GzipReader();
  GzipReader(const GzipReader&) = delete;
  GzipReader& operator=(const GzipReader&) = delete;

  // Up to `size` bytes of the content into `buffer`: their count, 0 at the end, -1 with `error`
  // set ("truncated gzip file" when a member ends before its trailer or has a wrong length,
  // "bytes after the end of the gzip data" for anything but a further member after the last).
  int Read(char* buffer, int size, std::string& error);

 private:
  bool Fill(std::string& error);  // more of the file into `input_`; false at its end or on an error
  int Inflate(char* buffer, int size, std::string& error);

  FILE* file_;
  bool gzip_ = false;
  bool inMember_ = false;  // inside a gzip member, its trailer not yet read
  bool streamReady_ = false;
  z_stream stream_{};
  std::vector<unsigned char> input_;
};
