// Request parsing and reply framing for one connection; no sockets here, so it is easy to test.
#include "http_session.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace {

const char* StatusText(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 505: return "HTTP Version Not Supported";
    default: return "Error";
  }
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Trim(const std::string& text) {
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(start, end - start + 1);
}

std::vector<std::string> SplitBlanks(const std::string& line) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    size_t end = line.find(' ', i);
    if (end == std::string::npos) end = line.size();
    parts.push_back(line.substr(i, end - i));
    i = end;
  }
  return parts;
}

void AppendHttpReply(std::string& out, int status, const std::string& body, bool keepAlive, bool headOnly,
                     bool http10) {
  out += http10 ? "HTTP/1.0 " : "HTTP/1.1 ";
  out += std::to_string(status);
  out += ' ';
  out += StatusText(status);
  out += "\r\nServer: lotsite\r\nContent-Type: text/html; charset=windows-1252\r\nContent-Length: ";
  out += std::to_string(body.size());
  out += keepAlive ? "\r\nConnection: keep-alive\r\n\r\n" : "\r\nConnection: close\r\n\r\n";
  if (!headOnly) out += body;
}

void AppendError(std::string& out, int status, bool http10) {
  std::string body = "<html><head><title>" + std::to_string(status) + " " + StatusText(status) +
                     "</title></head><body><h1>" + StatusText(status) + "</h1></body></html>\n";
  AppendHttpReply(out, status, body, false, false, http10);
}

bool ValidTarget(const std::string& target) {
  if (target.empty() || (target[0] != '/' && target.compare(0, 7, "http://") != 0)) return false;
  for (unsigned char c : target) {
    if (c < 0x21 || c == 0x7F) return false;
  }
  return true;
}

struct Headers {
  bool complete = false;
  size_t end = 0;  // offset in the input just past the empty line
  bool connectionClose = false;
  bool connectionKeepAlive = false;
  bool hasBody = false;
  bool malformed = false;
};

// Reads the header lines that follow the request line (which ends at `from`).
Headers ReadHeaders(const std::string& in, size_t from) {
  Headers headers;
  size_t at = from;
  for (;;) {
    size_t eol = in.find('\n', at);
    if (eol == std::string::npos) return headers;
    std::string line = in.substr(at, eol - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at = eol + 1;
    if (line.empty()) break;
    size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0 || line[0] == ' ' || line[0] == '\t') {
      headers.malformed = true;
      continue;
    }
    std::string name = Lower(line.substr(0, colon));
    std::string value = Lower(Trim(line.substr(colon + 1)));
    if (name == "connection") {
      if (value.find("close") != std::string::npos) headers.connectionClose = true;
      if (value.find("keep-alive") != std::string::npos) headers.connectionKeepAlive = true;
    } else if (name == "transfer-encoding" || (name == "content-length" && value != "0")) {
      headers.hasBody = true;  // GET carries no body here; such requests end the connection
    }
  }
  headers.complete = true;
  headers.end = at;
  return headers;
}

}  // namespace

SessionResult ProcessInput(std::string& in, std::string& out, const SessionHooks& hooks, const SessionLimits& limits) {
  while (!in.empty()) {
    size_t eol = in.find('\n');
    if (eol == std::string::npos) {
      if (in.size() > limits.maxRequestLine) return SessionResult::CLOSE;  // refused: no reply
      return SessionResult::WAITING;
    }
    std::string line = in.substr(0, eol);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > limits.maxRequestLine) return SessionResult::CLOSE;
    if (line.empty() && eol < 2) {  // a stray empty line between requests is ignored
      in.erase(0, eol + 1);
      continue;
    }
    std::vector<std::string> parts = SplitBlanks(line);
    bool http = parts.size() >= 3 && parts.back().compare(0, 5, "HTTP/") == 0;
    if (!http) {
      // One-line request: the page bytes alone, then the close; anything malformed gets nothing.
      if (hooks.log) hooks.log(line);
      bool last = in.size() == eol + 1;
      in.clear();
      if (parts.size() == 2 && parts[0] == "GET" && ValidTarget(parts[1])) out += hooks.route(parts[1]).body;
      return last ? SessionResult::DONE : SessionResult::CLOSE;
    }
    bool http10 = parts.back() == "HTTP/1.0";
    Headers headers = ReadHeaders(in, eol + 1);
    if (!headers.complete) {
      if (in.size() > limits.maxRequestLine + limits.maxHeaderBytes) {
        if (hooks.log) hooks.log(line);
        AppendError(out, 431, http10);
        in.clear();
        return SessionResult::CLOSE;
      }
      return SessionResult::WAITING;
    }
    if (hooks.log) hooks.log(line);
    in.erase(0, headers.end);
    if (parts.size() != 3) {
      AppendError(out, 400, http10);
      return SessionResult::CLOSE;
    }
    if (parts[2] != "HTTP/1.1" && !http10) {
      AppendError(out, 505, false);
      return SessionResult::CLOSE;
    }
    if (headers.malformed || !ValidTarget(parts[1])) {
      AppendError(out, 400, http10);
      return SessionResult::CLOSE;
    }
    bool head = parts[0] == "HEAD";
    if (parts[0] != "GET" && !head) {
      AppendError(out, 405, http10);
      return SessionResult::CLOSE;
    }
    bool keepAlive = http10 ? headers.connectionKeepAlive && !headers.connectionClose : !headers.connectionClose;
    if (headers.hasBody) keepAlive = false;
    Page page = hooks.route(parts[1]);
    AppendHttpReply(out, page.status, page.body, keepAlive, head, http10);
    if (!keepAlive) {
      in.clear();
      return SessionResult::CLOSE;
    }
  }
  return SessionResult::WAITING;
}
