/*
 * Plays the terminal side of a TNC, one byte at a time. Write feeds TakeByte, which edits and
 * echoes the line being typed; a carriage return hands it to EndLine, which passes it to the
 * transmit callback in converse mode or to Command otherwise. Answers, echoes and prompts meet in
 * one output buffer through Queue, and the owner drains it with Take. Ctrl-C leaves converse mode
 * and the CONVERSE command enters it. Settings are kept under full command names, so short forms
 * pass through CommandName first.
 */
#include "platform/serial/text_tnc.h"

#include <algorithm>

#include "core/text.h"

namespace platform {

namespace {

constexpr size_t kMaxQueued = 4096;
constexpr size_t kMaxLine = 256;
constexpr size_t kMaxLog = 1000;

// The full name of a command as the TNC knows it, from the short forms the station uses.
std::string CommandName(const std::string& word) {
  static const std::map<std::string, std::string> kNames = {
      {"MY", "MYCALL"},
      {"MYC", "MYCALL"},
      {"U", "UNPROTO"},
      {"UN", "UNPROTO"},
      {"UNP", "UNPROTO"},
      {"MYA", "MYALIAS"},
      {"BT", "BTEXT"},
      {"B", "BEACON"},
      {"E", "ECHO"},
      {"CONV", "CONVERSE"},
      {"CONVERS", "CONVERSE"},
      {"K", "CONVERSE"},
      {"D", "DISCONNECT"},
      {"DISC", "DISCONNECT"},
      {"MON", "MONITOR"},
      {"M", "MONITOR"},
      {"HEADERLN", "HEADERLINE"},
  };
  auto it = kNames.find(word);
  return it == kNames.end() ? word : it->second;
}

}  // namespace

TextTnc::TextTnc(Transmit transmit) : transmit_(std::move(transmit)) {
  settings_["ECHO"] = "ON";
  settings_["MYCALL"] = "NOCALL";
  settings_["UNPROTO"] = "CQ";
}

std::string TextTnc::Setting(const std::string& name) const {
  auto it = settings_.find(name);
  return it == settings_.end() ? std::string() : it->second;
}

void TextTnc::Queue(std::string_view text) {
  // A text goes in whole or not at all. With 4090 bytes waiting, a 7-byte line is dropped while
  // the 4-byte "cmd:" after it still fits.
  if (out_.size() + text.size() > kMaxQueued) return;
  out_ += text;
}

void TextTnc::Write(std::string_view bytes) {
  for (char c : bytes) TakeByte(c);
}

void TextTnc::TakeByte(char c) {
  // Looked up for each byte, so "ECHO OFF" still has its own carriage return echoed and falls
  // silent from the next byte.
  bool echo = Setting("ECHO") == "ON";
  switch (c) {
    case 3:  // Ctrl-C: command mode, whatever was being typed is dropped
      converse_ = false;
      line_.clear();
      Queue("\r\ncmd:");
      return;
    case '\r':
      if (echo) Queue("\r\n");
      EndLine();
      return;
    case '\n': return;
    case 8:
    case 127:
      if (!line_.empty()) line_.pop_back();
      if (echo) Queue("\b \b");
      return;
    default: break;
  }
  // Without the cast, bytes from 128 up would be negative where char is signed, and would be
  // dropped as control characters.
  if (static_cast<unsigned char>(c) < 32) return;
  // Characters past the limit are lost from the line but still echoed.
  if (line_.size() < kMaxLine) line_ += c;
  if (echo) Queue(std::string(1, c));
}

void TextTnc::EndLine() {
  std::string line = line_;
  line_.clear();
  if (converse_) {
    if (!core::Trim(line).empty() && transmit_) transmit_(line);
    return;
  }
  Command(line);
}

void TextTnc::Command(const std::string& line) {
  std::string text = core::Trim(line);
  if (!text.empty()) {
    commands_.push_back(line);
    if (commands_.size() > kMaxLog) commands_.erase(commands_.begin());
  }
  // Port selectors of dual-port TNCs ("~a", "|0", "|A") only choose the radio port.
  if (text.empty() || text[0] == '~' || text[0] == '|') {
    Queue("cmd:");
    return;
  }
  auto blank = text.find(' ');
  std::string name = CommandName(core::UCase(text.substr(0, blank)));
  // The "UN " query is trimmed to "UN" before this, so it has no blank and an empty argument,
  // which asks for the value.
  std::string arg = blank == std::string::npos ? std::string() : core::Trim(text.substr(blank));
  if (name == "CONVERSE") {
    converse_ = true;
    // No "cmd:" here: the prompt would tell the station that the TNC is still taking commands.
    return;
  }
  std::string answer;
  if (name == "DISCONNECT") {
    answer = "*** Not connected";
  } else if (arg.empty()) {
    std::string value = Setting(name);
    answer = name + " " + (value.empty() ? "OFF" : value);
  } else {
    bool upper = name == "MYCALL" || name == "UNPROTO" || name == "MYALIAS" || name == "ECHO" ||
                 name == "MONITOR";
    std::string value = upper ? core::UCase(arg) : arg;
    std::string old = Setting(name);
    // Only a real change is reported, as in "MYCALL was NOCALL"; a first or repeated value gets
    // just the prompt.
    if (!old.empty() && old != value) answer = name + " was " + old;
    settings_[name] = value;
  }
  if (!answer.empty()) Queue(answer + "\r\n");
  Queue("cmd:");
}

std::string TakeFront(std::string& bytes, int max_bytes) {
  // Clamped before the cast, since a negative count would become a huge size_t and take
  // everything.
  size_t n = std::min(bytes.size(), static_cast<size_t>(std::max(0, max_bytes)));
  std::string front = bytes.substr(0, n);
  bytes.erase(0, n);
  return front;
}

void SplitUnproto(const std::string& setting, std::string& dest, std::vector<std::string>& digis) {
  std::string word;
  std::vector<std::string> words;
  // The added blank closes the last word.
  for (char c : setting + " ") {
    if (c == ' ' || c == ',') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  dest = words.empty() ? "CQ" : words[0];
  // VIA is skipped only right after the destination. The digipeaters are appended, so the caller
  // passes an empty list.
  for (size_t i = 1; i < words.size(); ++i)
    if (i != 1 || (words[i] != "VIA" && words[i] != "V")) digis.push_back(words[i]);
}

}  // namespace platform
