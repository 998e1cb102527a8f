// Request parsing and reply framing for one connection; no sockets here, so it is easy to test.
#include "http/http_session.h"

#include <algorithm>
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
    case 503: return "Service Unavailable";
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

void AppendHttpReply(std::string& out, int status, const std::string& body, const char* contentType,
                     bool keepAlive, bool headOnly, bool http10) {
  out += http10 ? "HTTP/1.0 " : "HTTP/1.1 ";
  out += std::to_string(status);
  out += ' ';
  out += StatusText(status);
  out += "\r\nServer: lotsite\r\nContent-Type: ";
  out += contentType;
  out += "\r\nContent-Length: ";
  out += std::to_string(body.size());
  out += keepAlive ? "\r\nConnection: keep-alive\r\n\r\n" : "\r\nConnection: close\r\n\r\n";
  if (!headOnly) out += body;
}

void AppendError(std::string& out, int status, bool http10, const SessionHooks& hooks, const std::string& line) {
  std::string body = "<html><head><title>" + std::to_string(status) + " " + StatusText(status) +
                     "</title></head><body><h1>" + StatusText(status) + "</h1></body></html>\n";
  AppendHttpReply(out, status, body, "text/html; charset=windows-1252", false, false, http10);
  if (hooks.access) hooks.access(line, status, body.size());
}

bool ValidTarget(const std::string& target) {
  if (target.empty() || (target[0] != '/' && target.compare(0, 7, "http://") != 0)) return false;
  for (unsigned char c : target) {
    if (c < 0x21 || c == 0x7F) return false;
  }
  return true;
}

// Bytes that can still become the start of a request line, one-line or HTTP: a method word in
// capitals, one blank, and a target ("/" or "http://"); or the CR of a stray empty line. Anything
// else (a TLS handshake, a stray protocol) is no request of ours however it goes on.
bool MayBeginRequestLine(const std::string& in) {
  if (in == "\r") return true;
  size_t i = 0;
  while (i < in.size() && i < 20 && in[i] >= 'A' && in[i] <= 'Z') ++i;
  if (i == in.size()) return true;
  if (i == 0 || in[i] != ' ') return false;
  size_t rest = std::min<size_t>(7, in.size() - i - 1);
  return rest == 0 || in[i + 1] == '/' || in.compare(i + 1, rest, "http://", rest) == 0;
}

// The start of an over-long line for the access log.
std::string Shortened(const std::string& line) { return line.substr(0, 100) + "..."; }

struct Headers {
  bool complete = false;
  bool tooLarge = false;
  size_t end = 0;  // offset in the input just past the empty line
  bool connectionClose = false;
  bool connectionKeepAlive = false;
  bool hasBody = false;
  bool hasHost = false;
  bool malformed = false;  // a line that is no header, a CR or NUL inside one, a second Host
};

// Reads the header lines that follow the request line (which ends at `from`); more than `limit`
// bytes of them are too many, whether they have all come or not.
Headers ReadHeaders(const std::string& in, size_t from, size_t limit) {
  Headers headers;
  size_t at = from;
  for (;;) {
    size_t eol = in.find('\n', at);
    if (eol == std::string::npos) {
      headers.tooLarge = in.size() - from > limit;
      return headers;
    }
    if (eol + 1 - from > limit) {
      headers.tooLarge = true;
      return headers;
    }
    std::string line = in.substr(at, eol - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at = eol + 1;
    if (line.empty()) break;
    // A CR or NUL inside a line ends it for some readers and not for others: a request that
    // means one thing here and another to a proxy in front is refused.
    if (line.find('\r') != std::string::npos || line.find('\0') != std::string::npos) {
      headers.malformed = true;
      continue;
    }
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
    } else if (name == "host") {
      if (headers.hasHost) headers.malformed = true;  // which of two hosts is meant cannot be known
      headers.hasHost = true;
    } else if (name == "transfer-encoding" || (name == "content-length" && value != "0")) {
      headers.hasBody = true;  // GET carries no body here; such requests end the connection
    }
  }
  headers.complete = true;
  headers.end = at;
  return headers;
}

bool LooksLikeHttp(const std::vector<std::string>& parts) {
  return parts.size() >= 3 && parts.back().compare(0, 5, "HTTP/") == 0;
}

}  // namespace

SessionResult ProcessInput(std::string& in, std::string& out, const SessionHooks& hooks, const SessionLimits& limits) {
  while (!in.empty()) {
    if (out.size() >= limits.maxPendingOutput) return SessionResult::WAITING;  // until the client reads
    size_t eol = in.find('\n');
    if (eol == std::string::npos) {
      // Wait for the line end, over the limit only for what may turn out to be HTTP (which is owed
      // a 414); what cannot begin a request line, or is too long for one, is refused with no reply
      // at once rather than held until the timeout. (The close still drains: replies to earlier
      // requests may be on their way, and a reset could cut them short.)
      if (MayBeginRequestLine(in) && in.size() <= limits.maxRequestLine + limits.maxHeaderBytes) {
        return SessionResult::WAITING;
      }
      if (hooks.access) hooks.access(Shortened(in), 400, 0);
      in.clear();
      return SessionResult::CLOSE;
    }
    std::string line = in.substr(0, eol);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() && eol < 2) {  // a stray empty line between requests is ignored
      in.erase(0, eol + 1);
      continue;
    }
    std::vector<std::string> parts = SplitBlanks(line);
    bool http = LooksLikeHttp(parts);
    if (line.size() > limits.maxRequestLine) {
      in.clear();
      if (http) AppendError(out, 414, parts.back() == "HTTP/1.0", hooks, Shortened(line));
      else if (hooks.access) hooks.access(Shortened(line), 414, 0);
      return SessionResult::CLOSE;
    }
    if (!http) {
      // One-line request: the page bytes alone, then the close; anything malformed gets nothing.
      if (hooks.log) hooks.log(line);
      bool last = in.size() == eol + 1;
      in.clear();
      if (parts.size() == 2 && parts[0] == "GET" && ValidTarget(parts[1])) {
        Page page = hooks.route(parts[1]);
        out += page.body;
        if (hooks.access) hooks.access(line, page.status, page.body.size());
      } else if (hooks.access) {
        hooks.access(line, 400, 0);
      }
      return last ? SessionResult::DONE : SessionResult::CLOSE;
    }
    bool http10 = parts.back() == "HTTP/1.0";
    Headers headers = ReadHeaders(in, eol + 1, limits.maxHeaderBytes);
    if (headers.tooLarge) {
      if (hooks.log) hooks.log(line);
      AppendError(out, 431, http10, hooks, line);
      in.clear();
      return SessionResult::CLOSE;
    }
    if (!headers.complete) return SessionResult::WAITING;
    if (hooks.log) hooks.log(line);
    in.erase(0, headers.end);
    int refusal = 0;
    if (parts.size() != 3) refusal = 400;
    else if (parts[2] != "HTTP/1.1" && !http10) refusal = 505;
    else if (headers.malformed || !ValidTarget(parts[1])) refusal = 400;
    else if (parts[0] != "GET" && parts[0] != "HEAD") refusal = 405;
    else if (!http10 && !headers.hasHost) refusal = 400;  // HTTP/1.1 must name the host
    if (refusal != 0) {
      AppendError(out, refusal, http10, hooks, line);
      in.clear();
      return SessionResult::CLOSE;
    }
    bool head = parts[0] == "HEAD";
    bool keepAlive = http10 ? headers.connectionKeepAlive && !headers.connectionClose : !headers.connectionClose;
    if (headers.hasBody) keepAlive = false;
    Page page = hooks.route(parts[1]);
    AppendHttpReply(out, page.status, page.body, page.contentType, keepAlive, head, http10);
    if (hooks.access) hooks.access(line, page.status, head ? 0 : page.body.size());
    if (!keepAlive) {
      in.clear();
      return SessionResult::CLOSE;
    }
  }
  return SessionResult::WAITING;
}
