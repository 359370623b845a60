#pragma once
// The decoder's share of the program state: what one packet leaves for the next (the
// duplicate memory, the last header's destination and Mic-E kind), the DX spot ring, the CQ and
// echo times, and the plot requests the receive loop carries out after each line.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/state.h"
#include "core/text.h"
#include "decode/packet.h"

namespace decode {

constexpr int kDxSpots = 10;
constexpr int kDxSpotWidth = 70;
// Product of the two three-digit check numbers a net-minimize command must carry. Every
// station of one net uses the same value; 123 x 456 unless the net agrees on another.
constexpr double kDefaultNetCheck = 123.0 * 456.0;

inline std::array<std::string, kDxSpots> BlankDxSpots() {
  std::array<std::string, kDxSpots> spots;
  spots.fill(std::string(kDxSpotWidth, ' '));
  return spots;
}

// What DecodePacket asks the receive loop to plot once the line is done, in this order:
// a record pushed aside by a newer one, the GPS record completed by its second line, and
// CurStation from NewRecord when its position changed. RunPlotRequests carries them out.
struct PlotRequests {
  int SecondSlot = core::kNoSlot;  // a second station to store first
  std::string SecondRecord;        // its record
  bool GpsLineDone = false;        // the pending GPS record (GpsPendingSlot) got its second line
  bool PositionChanged = false;    // store NewRecord at CurStation
};

// A text noted for every line and read once for many: written over the last one's characters,
// its storage only growing.
class ReportText {
 public:
  std::string_view View() const { return {buffer_.data(), length_}; }
  void Clear() { length_ = 0; }
  // The text, or the parts end to end; none may lie in this text.
  [[gnu::always_inline]] void Set(std::string_view text) {
    if (text.size() > buffer_.size()) buffer_.resize(text.size());
    core::CopyText(buffer_.data(), text.data(), text.size());
    length_ = text.size();
  }
  void Set(std::string_view a, std::string_view b, std::string_view c) {
    const size_t n = a.size() + b.size() + c.size();
    if (n > buffer_.size()) buffer_.resize(n);
    char* out = buffer_.data();
    core::CopyText(out, a.data(), a.size());
    core::CopyText(out + a.size(), b.data(), b.size());
    core::CopyText(out + a.size() + b.size(), c.data(), c.size());
    length_ = n;
  }

 private:
  std::string buffer_;
  size_t length_ = 0;
};

// What the decoded lines leave on screen, drawn once by ShowPacketReports when the receive
// loop has taken every waiting line: each line overwrites the last one's rows, so a burst
// of lines is drawn once instead of line by line.
struct ScreenReports {
  bool ViewLine = false;  // VIEW page: the packet on the row above the bottom row
  std::string ViewText;
  bool Live = false;  // the packet on the bottom row from column 6
  ReportText LiveText;
  bool Trace = false;  // its classification at column 2 of the bottom row
  ReportText TraceText;
  bool Help = false;  // a changed line on the help row
  ReportText HelpText;
  int HelpColour = 0;
  int ViewMarker = -1;  // colour of the VIEW page's activity frame, -1 none
  struct Row {
    int Row = 0;
    std::string Text;
    int Colour = 0;
  };
  std::vector<Row> Rows;  // changed rows of the list page on screen

  // Nothing left to show; the texts keep their storage for the next lines.
  void Clear() {
    ViewLine = Live = Trace = Help = false;
    ViewText.clear(), LiveText.Clear(), TraceText.Clear(), HelpText.Clear();
    HelpColour = 0;
    ViewMarker = -1;
    Rows.clear();
  }
};

struct State {
  // --- duplicate rule ---------------------------------------------------------------------
  std::string LastSrcCall;   // source of the previous accepted packet
  std::string LastTypeChar;  // its data-type character

  // --- the last parsed header -------------------------------------------------------------
  std::string DestCall = std::string(9, ' ');  // destination, padded to 9
  std::string MicEKind;                        // "Mic-b", "Mic-E", "Old-b", "Old-E", "TH-D7" or ""
  int MicETable = 0;                           // switch: the Mic-E report carries a table character

  double OwnEchoTime = 0;  // the own call last heard back as a source

  // --- other reports ----------------------------------------------------------------------
  std::array<std::string, kDxSpots> DxSpots = BlankDxSpots();  // ring of the last DX cluster spots
  int DxIndex = 0;                                             // slot of the last stored spot
  double LastCqTime = 0;
  int CwStatus = 0;  // switch: sound every new status line in Morse
  double NetCheckConstant = kDefaultNetCheck;

  PlotRequests Plot;
  ScreenReports Reports;

  // The line being decoded: its strings keep their storage from line to line, so a line
  // costs no allocation. Decoding marks it in use.
  Packet Scratch;
  bool Decoding = false;
  std::string BeaconLine;  // the heard line a beacon makes
};

}  // namespace decode
