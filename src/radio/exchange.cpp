#include "radio/exchange.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/errors.h"
#include "core/program.h"
#include "radio/tnc.h"

namespace radio {

namespace {

using Kind = ExchangeStep::Kind;

// One pass's share of a flood read while an answer is awaited.
constexpr size_t kPassBytes = 64 * 1024;
// Heard packets kept back while answers are awaited; beyond this the device is left to hold
// the rest until the answers are in.
constexpr size_t kMostHeld = 64 * 1024;
constexpr double kReadStep_s = 0.01;
constexpr double kDay_s = 86400;
// Clock readings add up with rounding: a pause within this of its end is over.
constexpr double kSlack_s = 1e-9;
constexpr int kMaxDiscardReads = 64;

void Push(Program& p, ExchangeStep step) {
  auto& r = p.radio;
  if (r.ExchangeInsert >= 0) {
    r.Exchange.insert(r.Exchange.begin() + r.ExchangeInsert++, std::move(step));
  } else {
    r.Exchange.push_back(std::move(step));
    r.ExchangeWakeAt = 0;
  }
}

ExchangeStep Step(Kind kind) {
  ExchangeStep step;
  step.kind = kind;
  return step;
}

bool Answer(Program& p, std::string line) {
  if (!line.empty() && static_cast<unsigned char>(line[0]) < 32 && line[0] != 2) line.erase(0, 1);
  p.radio.TncLine = std::move(line);
  return true;
}

// Takes the answer a read step waits for, as ReadTncLine would, but keeps heard packets
// back; false while it has to wait.
bool TakeAnswer(Program& p, const ExchangeStep& step) {
  auto& r = p.radio;
  size_t budget = kPassBytes;
  for (;;) {
    auto cr = r.TncBuffer.find('\r');
    if (cr != std::string::npos) {
      std::string line = r.TncBuffer.substr(0, cr);
      r.TncBuffer.erase(0, cr + 1);
      if (r.HoldingInput && IsHeardPacket(line)) {
        r.HeldLines += line;
        r.HeldLines += '\r';
        continue;
      }
      return Answer(p, std::move(line));
    }
    if (r.TncBuffer.size() >= kMaxTncLine) {
      core::ReportError(p, core::error::kCommOverflow);
      return Answer(p, std::exchange(r.TncBuffer, {}));
    }
    if (p.platform.Elapsed() - step.start >= step.seconds - kSlack_s)
      return Answer(p, std::exchange(r.TncBuffer, {}));
    if (r.HeldLines.size() >= kMostHeld || budget == 0) return false;
    int waiting = r.TncDevice ? r.TncDevice->BytesWaiting() : 0;
    if (waiting <= 0) return false;
    size_t room = kMaxTncLine - r.TncBuffer.size();
    std::string block =
        r.TncDevice->Read(static_cast<int>(std::min({static_cast<size_t>(waiting), room, budget})));
    if (block.empty()) return false;
    budget -= std::min(budget, block.size());
    r.TncBuffer += block;
    r.TncHeardTime = p.platform.Elapsed();
  }
}

// Moves the complete lines of `text` that are heard packets to the kept lines; the rest of
// the text is dropped.
void KeepPackets(Program& p, const std::string& text) {
  size_t pos = 0;
  for (size_t cr = text.find('\r'); cr != std::string::npos; cr = text.find('\r', pos)) {
    std::string_view line(text.data() + pos, cr - pos);
    if (IsHeardPacket(line)) p.radio.HeldLines.append(text, pos, cr - pos + 1);
    pos = cr + 1;
  }
}

void Discard(Program& p) {
  auto& r = p.radio;
  std::string dropped = std::exchange(r.TncBuffer, {});
  if (r.TncDevice && !r.TncDevice->Failed()) {
    for (int i = 0; i < kMaxDiscardReads; ++i) {
      int waiting = r.TncDevice->BytesWaiting();
      if (waiting <= 0) break;
      dropped += r.TncDevice->Read(waiting);
    }
  }
  if (r.HoldingInput) KeepPackets(p, dropped);
}

void Hold(Program& p) {
  auto& r = p.radio;
  r.HoldingInput = true;
  // Lines already in are older than any question: they are not its answer.
  size_t last = r.TncBuffer.rfind('\r');
  if (last == std::string::npos) return;
  r.HeldLines.append(r.TncBuffer, 0, last + 1);
  r.TncBuffer.erase(0, last + 1);
}

void Release(Program& p) {
  auto& r = p.radio;
  r.HoldingInput = false;
  r.TncBuffer.insert(0, r.HeldLines);
  r.HeldLines.clear();
}

// Marks the steps as being carried on, for the length of a RunExchange.
class Running {
 public:
  explicit Running(Program& p) : r_(p.radio), queueing_(r_.Queueing) {
    r_.ExchangeRunning = true;
    r_.Queueing = true;
  }
  ~Running() {
    r_.ExchangeRunning = false;
    r_.Queueing = queueing_;
    r_.ExchangeInsert = -1;
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

 private:
  State& r_;
  bool queueing_;
};

}  // namespace

Queued::Queued(Program& p) : p_(p), was_(p.radio.Queueing) { p.radio.Queueing = true; }
Queued::~Queued() { p_.radio.Queueing = was_; }

bool Queueing(const Program& p) { return p.radio.Queueing; }
bool ExchangeBusy(const Program& p) { return !p.radio.Exchange.empty(); }
bool HoldingInput(const Program& p) { return p.radio.HoldingInput; }

bool ExchangeWantsBytes(const Program& p) {
  const auto& r = p.radio;
  return !r.Exchange.empty() && r.Exchange.front().kind == Kind::Read &&
         r.HeldLines.size() < kMostHeld;
}

double ExchangeWait(Program& p) {
  if (p.radio.Exchange.empty()) return kDay_s;
  return std::max(0.0, p.radio.ExchangeWakeAt - p.platform.Elapsed());
}

void QueueSend(Program& p, std::string bytes) {
  auto step = Step(Kind::Send);
  step.bytes = std::move(bytes);
  Push(p, std::move(step));
}

void QueuePause(Program& p, double seconds) {
  auto step = Step(Kind::Pause);
  step.seconds = seconds;
  Push(p, std::move(step));
}

void QueueRead(Program& p, double timeout) {
  auto step = Step(Kind::Read);
  step.seconds = timeout;
  Push(p, std::move(step));
}

void QueueDiscard(Program& p) { Push(p, Step(Kind::Discard)); }
void QueueHold(Program& p) { Push(p, Step(Kind::Hold)); }
void QueueRelease(Program& p) { Push(p, Step(Kind::Release)); }

void QueueCall(Program& p, std::function<void(Program&)> call) {
  auto step = Step(Kind::Call);
  step.call = std::move(call);
  Push(p, std::move(step));
}

void QueueWait(Program& p, std::function<bool(Program&)> done, double every) {
  auto step = Step(Kind::Wait);
  step.done = std::move(done);
  step.seconds = every;
  Push(p, std::move(step));
}

void InOrder(Program& p, const std::function<void(Program&)>& call) {
  auto& r = p.radio;
  if (!r.Queueing) {
    FinishExchange(p);
    return call(p);
  }
  bool ahead = r.ExchangeInsert >= 0 ? r.ExchangeInsert > 0 : !r.Exchange.empty();
  if (ahead) return QueueCall(p, call);
  call(p);
}

void PauseInOrder(Program& p, double seconds) {
  if (Queueing(p)) return QueuePause(p, seconds);
  FinishExchange(p);
  p.platform.Pause(seconds);
}

void Converse(Program& p, const std::function<void()>& build) {
  if (Queueing(p)) return build();
  {
    Queued queued(p);
    build();
  }
  FinishExchange(p);
}

void RunExchange(Program& p) {
  auto& r = p.radio;
  if (r.Exchange.empty() || r.ExchangeRunning) return;
  Running running(p);
  while (!r.Exchange.empty()) {
    auto& step = r.Exchange.front();
    double now = p.platform.Elapsed();
    if (step.kind == Kind::Pause || step.kind == Kind::Read) {
      if (step.start < 0) step.start = now;
      bool over = step.kind == Kind::Pause ? now >= step.start + step.seconds - kSlack_s
                                           : TakeAnswer(p, step);
      if (!over) {
        r.ExchangeWakeAt = step.start + step.seconds;
        return;
      }
      r.Exchange.pop_front();
      continue;
    }
    if (step.kind == Kind::Wait) {
      if (!step.done(p)) {
        r.ExchangeWakeAt = now + step.seconds;
        return;
      }
      r.Exchange.pop_front();
      continue;
    }
    ExchangeStep taken = std::move(step);
    r.Exchange.pop_front();
    // What the step itself queues goes before the steps after it.
    r.ExchangeInsert = 0;
    switch (taken.kind) {
      case Kind::Send: WriteTncNow(p, taken.bytes); break;
      case Kind::Discard: Discard(p); break;
      case Kind::Hold: Hold(p); break;
      case Kind::Release: Release(p); break;
      case Kind::Call: taken.call(p); break;
      default: break;
    }
    r.ExchangeInsert = -1;
  }
}

void FinishExchange(Program& p) {
  auto& r = p.radio;
  // Called from a step: what it asks for runs after it, in order.
  if (r.ExchangeRunning) return;
  while (!r.Exchange.empty()) {
    RunExchange(p);
    if (r.Exchange.empty()) break;
    double wait = ExchangeWait(p);
    if (r.Exchange.front().kind == Kind::Read) wait = std::min(wait, kReadStep_s);
    p.platform.Pause(wait);
  }
}

bool IsHeardPacket(std::string_view line) {
  if (!line.empty() && static_cast<unsigned char>(line[0]) < 32) line.remove_prefix(1);
  size_t gt = line.find('>');
  size_t colon = line.find(':');
  // The sender is a call with an SSID at most ("N0CALL-15"), before the path's colon.
  if (gt == std::string_view::npos || colon == std::string_view::npos || gt == 0 || gt > 9 ||
      gt > colon)
    return false;
  return std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(gt), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
  });
}

}  // namespace radio
