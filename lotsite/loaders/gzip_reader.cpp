// A plain or gzip input read whole, on zlib's inflate, with every member's trailer checked.
#include "loaders/gzip_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

const size_t INPUT_BYTES = 1 << 16;

}  // namespace

GzipReader::GzipReader(FILE* file) : file_(file) {
  input_.resize(INPUT_BYTES);
  stream_.next_in = input_.data();
  stream_.avail_in = 0;
  std::string ignored;  // a read error shows again at the first Read
  while (stream_.avail_in < 2 && Fill(ignored)) {
  }
  gzip_ = stream_.avail_in >= 2 && stream_.next_in[0] == 0x1f && stream_.next_in[1] == 0x8b;
  if (gzip_) streamReady_ = inflateInit2(&stream_, 15 + 16) == Z_OK;  // 16: gzip framing, its trailer checked
}

GzipReader::~GzipReader() {
  if (streamReady_) inflateEnd(&stream_);
}

bool GzipReader::Fill(std::string& error) {
  // What is left moves to the front; the rest of the buffer takes more of the file.
  std::memmove(input_.data(), stream_.next_in, stream_.avail_in);
  stream_.next_in = input_.data();
  errno = 0;
  size_t got = std::fread(input_.data() + stream_.avail_in, 1, input_.size() - stream_.avail_in, file_);
  if (got == 0 && std::ferror(file_)) {
    error = std::string("cannot read: ") + (errno != 0 ? std::strerror(errno) : "read error");
    return false;
  }
  stream_.avail_in += static_cast<uInt>(got);
  return got > 0;
}

int GzipReader::Read(char* buffer, int size, std::string& error) {
  if (gzip_) return Inflate(buffer, size, error);
  if (stream_.avail_in > 0) {  // the bytes looked at to tell plain from gzip
    size_t n = std::min(static_cast<size_t>(size), static_cast<size_t>(stream_.avail_in));
    std::memcpy(buffer, stream_.next_in, n);
    stream_.next_in += n;
    stream_.avail_in -= static_cast<uInt>(n);
    return static_cast<int>(n);
  }
  errno = 0;
  size_t got = std::fread(buffer, 1, static_cast<size_t>(size), file_);
  if (got == 0 && std::ferror(file_)) {
    error = std::string("cannot read: ") + (errno != 0 ? std::strerror(errno) : "read error");
    return -1;
  }
  return static_cast<int>(got);
}

int GzipReader::Inflate(char* buffer, int size, std::string& error) {
  if (!streamReady_) {
    error = "out of memory";
    return -1;
  }
  stream_.next_out = reinterpret_cast<Bytef*>(buffer);
  stream_.avail_out = static_cast<uInt>(size);
  while (stream_.avail_out == static_cast<uInt>(size)) {  // until some content comes out
    if (!inMember_) {
      // After a member only a further member may follow: gzip's magic bytes, or the end.
      if (stream_.avail_in < 2 && !Fill(error) && !error.empty()) return -1;
      if (stream_.avail_in == 0) return 0;
      if (stream_.avail_in < 2 || stream_.next_in[0] != 0x1f || stream_.next_in[1] != 0x8b) {
        error = "bytes after the end of the gzip data";
        return -1;
      }
      inflateReset(&stream_);
      inMember_ = true;
    }
    if (stream_.avail_in == 0 && !Fill(error)) {
      if (error.empty()) error = "truncated gzip file";  // the file ends inside a member or its trailer
      return -1;
    }
    int status = inflate(&stream_, Z_NO_FLUSH);
    if (status == Z_STREAM_END) {
      inMember_ = false;
    } else if (status == Z_DATA_ERROR) {
      // A length that is not the content's is what a member cut and mended shows.
      const char* why = stream_.msg != nullptr ? stream_.msg : "bad data";
      error = std::strcmp(why, "incorrect length check") == 0 ? "truncated gzip file"
            : std::strcmp(why, "incorrect data check") == 0  ? "damaged gzip file: its checksum does not match"
                                                             : std::string("damaged gzip file: ") + why;
      return -1;
    } else if (status == Z_MEM_ERROR) {
      error = "out of memory";
      return -1;
    }
    // Z_OK, or Z_BUF_ERROR when the input so far is used up: more input follows.
  }
  return size - static_cast<int>(stream_.avail_out);
}
