#include "platform/serial/kiss_tnc.h"

#include <algorithm>

namespace platform {

namespace {

constexpr size_t kMaxHeld = 64;
constexpr int kReadChunk = 1024;
constexpr size_t kRoomWanted = 2048;

}  // namespace

KissTnc::KissTnc(std::unique_ptr<core::SerialPort> link)
    : link_(std::move(link)), tnc_([this](const std::string& text) { Transmit(text); }) {}

void KissTnc::Transmit(const std::string& line) {
  // A dual-port set-up writes the port selector just before the text: "|A" the VHF port,
  // "~a" or "|0" the other one.
  std::string text = line;
  for (;;) {
    if (text.rfind("|A", 0) == 0) {
      port_ = 0;
    } else if (text.rfind("~a", 0) == 0 || text.rfind("|0", 0) == 0) {
      port_ = 1;
    } else {
      break;
    }
    dual_port_ = true;
    text.erase(0, 2);
  }
  if (text.empty()) return;
  std::string dest;
  std::vector<std::string> digis;
  SplitUnproto(tnc_.Setting("UNPROTO"), dest, digis);
  auto frame = kiss::UiFrame(tnc_.Setting("MYCALL"), dest, digis, text);
  if (!frame) {
    ++refused_;
    return;
  }
  link_->Write(kiss::Frame(port_, *frame));
}

void KissTnc::Receive() {
  // Frames wait in the link while the program has not taken the lines before them.
  int waiting = tnc_.Output().size() > kRoomWanted ? 0 : link_->BytesWaiting();
  std::string bytes = waiting > 0 ? link_->Read(std::min(waiting, kReadChunk)) : std::string();
  for (auto& data : decoder_.Feed(bytes)) {
    auto packet = kiss::ParseUi(data.payload);
    if (!packet) {
      ++skipped_;
      continue;
    }
    std::string line = kiss::MonitorLine(*packet);
    if (dual_port_ || data.port > 0) line = (data.port > 0 ? "p2 " : "p1 ") + line;
    held_.push_back(line + "\r");
    if (held_.size() > kMaxHeld) held_.pop_front();
  }
  // As the text TNC the program expects, monitor output waits while it gives commands.
  if (!tnc_.Converse()) return;
  while (!held_.empty()) {
    tnc_.Queue(held_.front());
    held_.pop_front();
  }
}

int KissTnc::BytesWaiting() {
  Receive();
  return static_cast<int>(tnc_.Output().size());
}

std::string KissTnc::Read(int max_bytes) {
  Receive();
  return tnc_.Take(max_bytes);
}

bool KissTnc::Write(std::string_view bytes) {
  if (link_->Failed()) return false;
  tnc_.Write(bytes);
  return true;
}

}  // namespace platform
