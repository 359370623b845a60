#include "platform/serial/net_feeds.h"

#include <algorithm>
#include <cctype>

#include "core/text.h"

namespace platform {

namespace {

constexpr size_t kMaxLine = 2048;
constexpr size_t kMaxWaiting = 64 * 1024;
// What is read from the network at a time: no more than the program's side can hold, so a
// fast server waits in the socket instead of losing lines here.
constexpr int kReadChunk = 1024;
constexpr size_t kRoomWanted = 2048;

// Splits what arrived into whole lines; a line too long is cut.
template <typename Take>
void Lines(std::string& partial, std::string_view bytes, Take take) {
  for (char c : bytes) {
    if (c == '\n' || c == '\r') {
      if (!partial.empty()) take(partial);
      partial.clear();
    } else if (partial.size() < kMaxLine) {
      partial += c;
    }
  }
}

// The pass code servers accept: a number from 0 to 32767.
bool ValidPass(const std::string& pass) {
  if (pass.empty() || pass.size() > 5) return false;
  for (char c : pass)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return std::stoi(pass) <= 32767;
}

// A login field must not break the login line.
bool Printable(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 32 && c != 127; });
}

}  // namespace

bool ParseFeedOptions(const std::string& text, FeedOptions& options, std::string& error) {
  std::string rest = core::Trim(text);
  size_t blank = rest.find(' ');
  options.host_port = rest.substr(0, blank);
  rest = blank == std::string::npos ? std::string() : core::Trim(rest.substr(blank));
  while (!rest.empty()) {
    if (rest.rfind("filter=", 0) == 0) {
      options.filter = core::Trim(rest.substr(7));  // the rest of the line
      break;
    }
    blank = rest.find(' ');
    std::string word = rest.substr(0, blank);
    rest = blank == std::string::npos ? std::string() : core::Trim(rest.substr(blank));
    if (word.rfind("pass=", 0) == 0) {
      options.pass = word.substr(5);
    } else {
      error = "feed: unknown option " + word;
      return false;
    }
  }
  if (options.host_port.empty() || !Printable(options.filter) || !Printable(options.pass)) {
    error = "feed: expected feed:HOST:PORT [pass=CODE] [filter=FILTER]";
    return false;
  }
  return true;
}

FeedTnc::FeedTnc(std::unique_ptr<core::SerialPort> link, FeedOptions options, std::string version)
    : link_(std::move(link)),
      options_(std::move(options)),
      version_(std::move(version)),
      tnc_([this](const std::string& text) { Transmit(text); }) {}

bool FeedTnc::ReceiveOnly() const { return !ValidPass(options_.pass); }

void FeedTnc::Transmit(const std::string& text) {
  if (ReceiveOnly()) {
    // Shown on the bottom row as a line heard; nothing goes to the network.
    tnc_.Queue("feed: receive only (no pass code), not sent: " + core::Left(text, 40) + "\r");
    return;
  }
  std::string dest;
  std::vector<std::string> digis;
  SplitUnproto(tnc_.Setting("UNPROTO"), dest, digis);
  std::string header = tnc_.Setting("MYCALL") + ">" + dest;
  for (const auto& digi : digis) header += "," + digi;
  link_->Write(header + ":" + text + "\r\n");
}

void FeedTnc::Receive() {
  // Log in once the program has told its call and gone on the air.
  if (!logged_in_ && tnc_.Converse() && !link_->Connecting() && !link_->Failed()) {
    std::string login =
        "user " + tnc_.Setting("MYCALL") + " pass " + options_.pass + " vers vorn " + version_;
    if (!options_.filter.empty()) login += " filter " + options_.filter;
    link_->Write(login + "\r\n");
    logged_in_ = true;
  }
  // Lines wait in the socket while the program gives commands, as a TNC's monitor output
  // waits, and while the program has not taken what came before.
  if (!tnc_.Converse() || tnc_.Output().size() > kRoomWanted) return;
  int waiting = link_->BytesWaiting();
  if (waiting <= 0) return;
  std::string bytes = link_->Read(std::min(waiting, kReadChunk));
  Lines(partial_, bytes, [&](const std::string& line) {
    if (line[0] == '#') return;  // the server's own comments
    tnc_.Queue(line + "\r");
  });
}

int FeedTnc::BytesWaiting() {
  Receive();
  return static_cast<int>(tnc_.Output().size());
}

std::string FeedTnc::Read(int max_bytes) {
  Receive();
  return tnc_.Take(max_bytes);
}

bool FeedTnc::Write(std::string_view bytes) {
  if (link_->Failed()) return false;
  tnc_.Write(bytes);
  return true;
}

GpsdPort::GpsdPort(std::unique_ptr<core::SerialPort> link) : link_(std::move(link)) {}

void GpsdPort::Receive() {
  if (!watching_ && !link_->Connecting() && !link_->Failed()) {
    link_->Write("?WATCH={\"enable\":true,\"nmea\":true};\n");
    watching_ = true;
  }
  if (out_.size() > kMaxWaiting / 2) return;
  int waiting = link_->BytesWaiting();
  if (waiting <= 0) return;
  Lines(partial_, link_->Read(std::min(waiting, kReadChunk)), [&](const std::string& line) {
    if (line[0] != '$' && line[0] != '!') return;  // the daemon's JSON reports
    if (out_.size() + line.size() + 2 <= kMaxWaiting) out_ += line + "\r\n";
  });
}

int GpsdPort::BytesWaiting() {
  Receive();
  return static_cast<int>(out_.size());
}

std::string GpsdPort::Read(int max_bytes) {
  Receive();
  return TakeFront(out_, max_bytes);
}

}  // namespace platform
