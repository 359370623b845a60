#pragma once
// TNC traffic carried on by later passes of the main loop: a queue of steps (send these
// bytes, pause, read an answer, run this) taken in order, each once its time has come, so
// that keys and received packets are handled while the TNC is talked to. The TNC sees the
// same bytes, in the same order, with the same pauses as when they are sent at once.
//
// While a Queued scope lives, WriteTnc, TncPause, TncCommand and the functions built on them
// add steps instead of waiting. Outside one they act at once, after whatever is queued.

#include <functional>
#include <string>
#include <string_view>

struct Program;

namespace radio {

// TNC traffic is queued while one lives.
class Queued {
 public:
  explicit Queued(Program& p);
  ~Queued();
  Queued(const Queued&) = delete;
  Queued& operator=(const Queued&) = delete;

 private:
  Program& p_;
  bool was_;
};

bool Queueing(const Program& p);
// Steps remain to be carried on.
bool ExchangeBusy(const Program& p);
// Answers are awaited: received lines are left for the exchange, not the decoder.
bool HoldingInput(const Program& p);
// A read waits for bytes from the TNC (and has room for them).
bool ExchangeWantsBytes(const Program& p);
// Seconds until a waiting step is due again; a day when nothing waits.
double ExchangeWait(Program& p);

void QueueSend(Program& p, std::string bytes);
// A plain pause of exactly `seconds`.
void QueuePause(Program& p, double seconds);
// Takes the next answer into p.radio.TncLine, as ReadTncLine does, waiting at most timeout
// seconds; heard packets that come meanwhile are kept for the decoder.
void QueueRead(Program& p, double timeout);
// Drops what the TNC sent, but heard packets.
void QueueDiscard(Program& p);
// From here answers are awaited (Hold) and no longer (Release: the kept packets go back to
// the receive buffer, ahead of what came after them).
void QueueHold(Program& p);
void QueueRelease(Program& p);
void QueueCall(Program& p, std::function<void(Program&)> call);
// Waits until done() is true, asking again every `every` seconds.
void QueueWait(Program& p, std::function<bool(Program&)> done, double every);

// Runs `call` now when nothing is queued ahead of it, else as a step behind the traffic.
void InOrder(Program& p, const std::function<void(Program&)>& call);
// A plain pause in order with the traffic: queued, or waited now.
void PauseInOrder(Program& p, double seconds);
// Builds traffic as queued steps; a caller that does not queue waits here until it is done.
void Converse(Program& p, const std::function<void()>& build);

// Carries on every step whose time has come; returns at the first that must wait.
void RunExchange(Program& p);
// Carries the steps on to the end, waiting out their pauses.
void FinishExchange(Program& p);

// A heard packet ("CALL>DEST,PATH:..."), which is never the TNC's answer to a command.
bool IsHeardPacket(std::string_view line);

// The write itself, without queueing.
void WriteTncNow(Program& p, std::string_view bytes);

}  // namespace radio
