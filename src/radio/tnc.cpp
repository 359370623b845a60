#include "radio/tnc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "core/console.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/text.h"
#include "decode/packet.h"
#include "decode/report_rows.h"
#include "radio/exchange.h"
#include "stations/backup.h"
#include "stations/pages.h"

namespace radio {

namespace {

constexpr double kInitBreak_s = 1.1;
constexpr double kShortPause_s = 0.1;
// How long one step of waiting for a line's end gives away.
constexpr double kReadStep_s = 0.01;
// One receive pass takes at most this much of the stream and this much time.
constexpr size_t kPassBytes = 64 * 1024;
constexpr double kPassTime_s = 0.005;
constexpr size_t kReadBlock = 16 * 1024;
// A line without its carriage return is taken as it is after the device was silent this long.
constexpr double kLineSilence_s = 1;
// The longest idle wait when a device cannot wake the wait itself.
constexpr double kShortIdle_s = 0.05;
constexpr char kCtrlC[] = "\x03";

double SpeedFactor(const std::string& baud) {
  // A text comparison, as the setting is kept: "300", "4800" and "9600" all sort above "1200".
  if (baud <= std::string("1200")) return 8;
  if (baud == "2400") return 4;
  return 2;
}

}  // namespace

void TncPause(Program& p, double seconds) {
  if (seconds == kCommandPause) WriteTnc(p, "\r");
  if (seconds < kShortPause_s) seconds *= SpeedFactor(p.config.TncBaud);
  if (p.config.TncType >= kTncPacComm) seconds *= 2;
  if (Queueing(p)) return QueuePause(p, seconds);
  double start = p.platform.Seconds();
  for (;;) {
    double now = p.platform.Seconds();
    // Past midnight the clock starts again from 0: the wait starts again with it.
    if (now < start) start = now;
    if (now > start + seconds) break;
    p.platform.Pause(start + seconds - now + 0.001);
  }
}

void ReadTncLine(Program& p, double timeout) {
  auto& r = p.radio;
  FinishExchange(p);
  double start = p.platform.Seconds();
  for (;;) {
    // A complete line is taken before the time-out is looked at, so that two lines that
    // arrived together are never joined into one.
    auto cr = r.TncBuffer.find('\r');
    if (cr != std::string::npos) {
      r.TncLine = r.TncBuffer.substr(0, cr);
      r.TncBuffer.erase(0, cr + 1);
      break;
    }
    if (r.TncBuffer.size() >= kMaxTncLine) {
      // The receive buffer is full without a line end: what it holds is taken as a line.
      core::ReportError(p, core::error::kCommOverflow);
      r.TncLine = std::move(r.TncBuffer);
      r.TncBuffer.clear();
      break;
    }
    if (std::fabs(p.platform.Seconds() - start) >= timeout) {
      r.TncLine = std::move(r.TncBuffer);
      r.TncBuffer.clear();
      break;
    }
    int waiting = r.TncDevice ? r.TncDevice->BytesWaiting() : 0;
    if (waiting > 0) {
      int room = static_cast<int>(kMaxTncLine - r.TncBuffer.size());
      r.TncBuffer += r.TncDevice->Read(std::min(waiting, room));
    } else {
      p.platform.Pause(kReadStep_s);
    }
  }
  auto& line = r.TncLine;
  if (!line.empty() && static_cast<unsigned char>(line[0]) < 32 && line[0] != 2) line.erase(0, 1);
}

namespace {

// Takes one line out of the receive buffer from `pos` on, as ReadTncLine would: up to its
// carriage return, or a full receive buffer's worth without one (the overflow), or, with
// `stale`, what is there; false when no line is complete yet.
bool TakeLine(Program& p, size_t& pos, bool stale, std::string& line) {
  auto& buffer = p.radio.TncBuffer;
  size_t cr = buffer.find('\r', pos);
  size_t end = cr;
  if (cr == std::string::npos || cr - pos >= kMaxTncLine) {
    if (buffer.size() - pos >= kMaxTncLine) {
      core::ReportError(p, core::error::kCommOverflow);
      end = pos + kMaxTncLine;
    } else if (stale && buffer.size() > pos) {
      end = buffer.size();
    } else {
      return false;
    }
  }
  line.assign(buffer, pos, end - pos);
  pos = end == cr ? cr + 1 : end;
  if (!line.empty() && static_cast<unsigned char>(line[0]) < 32 && line[0] != 2) line.erase(0, 1);
  return true;
}

// Appends what the device holds, one block at a time, up to `limit` bytes; false when
// nothing came.
bool FillBuffer(Program& p, size_t limit) {
  auto& r = p.radio;
  // While answers are awaited, the exchange reads the device.
  if (!r.TncDevice || r.PortMode != "TNC" || limit == 0 || r.HoldingInput) return false;
  std::string block = r.TncDevice->Read(static_cast<int>(std::min(limit, kReadBlock)));
  if (block.empty()) return false;
  r.TncBuffer += block;
  r.TncHeardTime = p.platform.Elapsed();
  if (p.config.WxOnPort2 != 0 && p.devices.WxReading == devices::State::WxPhase::Idle) {
    // The weather station is read on its own; what waits here is stale.
    if (auto* port2 = Port2(p)) port2->Read(port2->BytesWaiting());
  }
  return true;
}

bool Stale(Program& p) { return p.platform.Elapsed() - p.radio.TncHeardTime >= kLineSilence_s; }

}  // namespace

bool TncInputPending(Program& p) {
  if (p.radio.HoldingInput) return !p.radio.HeldLines.empty();
  const auto& buffer = p.radio.TncBuffer;
  if (buffer.empty()) return false;
  return buffer.find('\r') != std::string::npos || buffer.size() >= kMaxTncLine || Stale(p);
}

namespace {

void TakeLines(Program& p) {
  auto& r = p.radio;
  auto& s = p.core;
  const double start = p.platform.Elapsed();
  size_t pos = 0;  // where the next line begins in the buffer
  size_t taken = 0;
  std::string line;
  for (;;) {
    if (!TakeLine(p, pos, false, line)) {
      // Room for more only within the pass's share of the stream.
      r.TncBuffer.erase(0, pos);
      pos = 0;
      size_t limit = taken < kPassBytes ? kPassBytes - taken : 0;
      size_t before = r.TncBuffer.size();
      if (FillBuffer(p, limit)) {
        taken += r.TncBuffer.size() - before;
        continue;
      }
      // A line whose carriage return never came is taken as it is once the device has
      // been silent for a while.
      if (!Stale(p) || !TakeLine(p, pos, true, line)) break;
    }
    s.LastRxTime = p.platform.Seconds();
    line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
    if (line.size() > 2) {
      s.RawLines[s.RawLineIndex] = line;
      s.RawLineIndex = (s.RawLineIndex + 1) % core::kRawLines;
    }
    s.PacketCount += 1;
    decode::DecodePacket(p, line);
    decode::RunPlotRequests(p);
    // A pass ends after its time, so that a feed that never stops still lets keys through;
    // what is left waits for the next pass, which comes without idling.
    if (p.platform.Elapsed() - start >= kPassTime_s) break;
  }
  r.TncBuffer.erase(0, pos);
  // What the lines left on the bottom rows, drawn once for the whole burst.
  decode::ShowPacketReports(p);
}

// Puts the receive buffer and the heard packets kept from the answers in each other's place,
// and back again at the end of the scope.
class HeldAsBuffer {
 public:
  explicit HeldAsBuffer(State& r) : r_(r) { std::swap(r_.TncBuffer, r_.HeldLines); }
  ~HeldAsBuffer() { std::swap(r_.TncBuffer, r_.HeldLines); }
  HeldAsBuffer(const HeldAsBuffer&) = delete;
  HeldAsBuffer& operator=(const HeldAsBuffer&) = delete;

 private:
  State& r_;
};

}  // namespace

void PollTnc(Program& p) {
  if (!p.radio.HoldingInput) return TakeLines(p);
  // While the TNC's answers are awaited, the decoder takes the heard packets from among them.
  HeldAsBuffer held(p.radio);
  TakeLines(p);
}

void IdleForInput(Program& p, double max_seconds) {
  auto& r = p.radio;
  const bool holding = HoldingInput(p);
  if (TncInputPending(p)) return p.platform.Idle(0);
  // Never past the time the exchange with the TNC goes on.
  max_seconds = std::min(max_seconds, ExchangeWait(p));
  std::array<int, 2> handles{};
  size_t count = 0;
  bool short_wait = false;
  core::SerialPort* tnc = r.PortMode == "TNC" ? r.TncDevice.get() : nullptr;
  // While answers are awaited, bytes wake the wait only when a read would take them.
  if (tnc && (!holding || ExchangeWantsBytes(p))) {
    int waiting = tnc->BytesWaiting();
    if (waiting > (holding ? 0 : 5)) return p.platform.Idle(0);
    // A few bytes too few to take keep the descriptor readable: look again after a while.
    int handle = tnc->WaitHandle();
    if (waiting == 0 && handle >= 0) {
      handles[count++] = handle;
    } else {
      short_wait = true;
    }
  }
  // Written bytes a full device could not take yet are handed on soon.
  if (tnc && tnc->Sending()) short_wait = true;
  // The second port wakes the wait when its bytes are read as they come (a GPS, or a
  // weather reading under way); otherwise they wait for their reading.
  core::SerialPort* port2 = r.Port2Device.get();
  bool port2_read = p.config.WxOnPort2 != 0 ? p.devices.WxReading != devices::State::WxPhase::Idle
                                            : core::IsOn(r.GpsOnPort2);
  if (port2 && port2_read && !port2->Failed()) {
    int handle = port2->WaitHandle();
    if (handle >= 0) {
      handles[count++] = handle;
    } else {
      short_wait = true;
    }
  }
  // Without a descriptor to wake on, a short wait.
  if (short_wait || count == 0) max_seconds = std::min(max_seconds, kShortIdle_s);
  p.platform.Idle(max_seconds, std::span<const int>(handles.data(), count));
}

void InitTnc(Program& p, int mode) {
  auto& r = p.radio;
  if (p.config.NetMode == -1) return;
  InOrder(p, [](Program& p) { core::ShowNotice(p, "* Initializing TNC *", 14); });
  r.UnprotoCommand = core::IsOn(p.config.SpecialMode) ? "UN SPCL" : "UN VOR" + p.core.DestVersion;
  WriteTnc(p, "\x03\x03\x03");
  TncPause(p, kInitBreak_s);
  if (mode != 0) {
    std::string name = "INIT" + KindName(p.config.TncType) + ".TNC";
    if (mode == 999) {
      std::string answer;
      double number = 0;
      std::string prompt = "Enter INIT file if other than " + name;
      core::PromptInput(p, answer, number, prompt);
      if (!answer.empty()) name = core::Trim(answer);
    }
    SendCommandFile(p, "SYSTEM\\" + name);
  }
  TncCommand(p, r.UnprotoCommand + r.TncPath);
  TncCommand(p, "MYCALL " + OwnCall(p));
  bool hf = core::IsOn(p.config.HfMode);
  if (hf) {
    if (p.config.DualPort == 1) {
      TncCommand(p, "~a");
    } else if (p.config.DualPort == 2) {
      TncCommand(p, "|0");
    } else if (p.config.TncType == kTncAea) {
      TncCommand(p, "HBAUD 300");
      TncCommand(p, "VHF off");
    }
    TncCommand(p, "MAX 1");
    TncCommand(p, "AX25 off");
  } else {
    if (p.config.DualPort != 0) TncCommand(p, "|A");
    if (p.config.DualPort != 2 && p.config.TncType == kTncAea) {
      TncCommand(p, "HBAUD 1200");
      TncCommand(p, "VHF on");
    }
  }
  std::string alias = p.config.DualPort != 0 ? p.config.HfAlias + "/" + p.config.VhfAlias
                      : hf                   ? p.config.HfAlias
                                             : p.config.VhfAlias;
  TncCommand(p, "MYA " + alias);
  TncCommand(p, "conv");
  InOrder(p, [](Program& p) {
    core::ShowNotice(p, " ", 14);
    p.radio.LastTxTime = p.platform.Seconds() - 3.5;
    core::ListFooter(p, 0);
  });
}

void RefreshTnc(Program& p) {
  // The answers decide what comes next, so it is told as steps even when sent at once.
  Converse(p, [&] {
    auto& r = p.radio;
    QueueHold(p);
    WriteTnc(p, kCtrlC);
    TncPause(p, kShortPause_s);
    QueueRead(p, 1);
    QueueCall(p, [](Program& p) {
      if (!p.radio.TncLine.empty()) return;
      TncCommand(p, "");
      QueueRead(p, 1);
    });
    QueueCall(p, [](Program& p) {
      if (core::Right(p.radio.TncLine, 4) != "cmd:") core::ShowNotice(p, "TNC not responding ", 12);
    });
    TncCommand(p, "MYCALL " + OwnCall(p));
    QueueRead(p, 1);
    TncCommand(p, "D");
    QueueRead(p, 1);
    std::string position = core::RTrim(core::Mid(p.core.Stations[0], 19, 19));
    WriteTnc(p, "BT !" + position + "VORN QRT @" + p.core.ZuluStamp + "\r");
    TncPause(p, kShortPause_s);
    QueueRead(p, 1);
    QueueRelease(p);
    WriteTnc(p, r.UnprotoCommand + p.config.DigiPath + "\r");
    TncPause(p, kShortPause_s);
    r.TncPath = p.config.DigiPath;
    TncCommand(p, "conv");
  });
}

void FlushTnc(Program& p) {
  TncPause(p, kCommandPause);
  DiscardTncInput(p);
}

void ExitTnc(Program& p, const std::string& quit_key) {
  auto& s = p.core;
  const bool tnc = core::IsOn(p.config.TncEnabled);
  if (tnc) {
    WriteTnc(p, kCtrlC);
    TncPause(p, kShortPause_s);
  }
  core::StopDozing(p);
  stations::ShowQuitNotice(p);
  if (!tnc) return;
  const std::string restore = "SYSTEM\\RESTORE.TNC";
  const int bottom = s.ScreenRows;
  // Shown after the notes, which clear the screen, so that it stays to be read.
  bool have_restore = p.platform.Disk().Exists(restore);
  if (!have_restore) {
    core::Locate(p, bottom - 4, 1);
    core::Print(p, "File " + restore + " not found!...");
  }
  core::Locate(p, bottom - 5, 1);
  core::Print(p, " VORN will enable your TNC BText, with your position every 30 minutes (180)...");
  double interval = 30;
  if (quit_key == "Q") {
    std::string answer;
    std::string prompt = "To SILENCE your BText, enter 0.  Or enter a new value [30]";
    core::PromptInput(p, answer, interval, prompt);
  }
  if (p.config.TncType == kTncKantronics && p.config.DualPort == 1) interval *= 6;
  TncCommand(p, "B E" + core::PrintedNumber(interval));
  if (!core::IsOn(p.config.HfMode) && core::InStr(p.config.DigiPath, "GATE") > 0)
    TncCommand(p, "UN VORN VIA RELAY");
  core::Locate(p, bottom - 3, 1);
  core::Print(p, "Wait while using RESTORE.TNC to restore TNC parameters...");
  if (have_restore) SendCommandFile(p, restore);
  WriteTnc(p, std::string(p.config.TncType == kTncAea ? "ALFD ON" : "AUTOLF ON") + "\r");
  static const char* const kNotes[] = {
      " VORN  has modified these TNC parameters:  ECHO, MCOM, BK, MSTAMP, FLOW, AUTOLF ",
      " HEADERLINE, LFADD, SCRN plus any other ones you add to the SYSTEM\\InitTAPR.TNC ",
      " file.   It will restore the ones that YOU set in the  SYSTEM\\RESTORE.TNC file. ",
      " For AEA TNC's,  use InitAEA.TNC  and be sure to read the  README\\AEA.txt file. "};
  const int first = 8;
  for (int i = 0; i < 4; ++i) {
    core::Locate(p, first + i, 1);
    core::Print(p, kNotes[i]);
  }
  const int h = s.RowHeight;
  p.platform.Screen().Box(0, (first - 1) * h - 2, 639, (first + 3) * h + 1, 12);
  // The COM3/COM4 port-address substitution has nothing to undo here: the device table
  // names every port directly.
}

}  // namespace radio
