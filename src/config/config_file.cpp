/*
 * Keeps the station's settings: gives them their defaults, reads and writes them as a text file,
 * and asks for them when no file is found. SetDefaults must run first, since it also forms the
 * file name and since reading replaces only what the file holds. Layout lists the file's lines
 * once, and Transfer walks that list either to collect lines or to store values in the Program, so
 * both directions share one order. LoadConfig reports a missing file by returning false, and the
 * start-up code then calls FirstRunSetup, which asks its questions and writes the first file.
 * SaveConfig lets the operator pick another file extension before writing.
 */
#include "config/config_file.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "config/setup_menus.h"
#include "core/clock_stamps.h"
#include "core/console.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/sound.h"
#include "core/station_table.h"
#include "core/text.h"
#include "core/text_reader.h"
#include "objects/uplink.h"

namespace config {

namespace {

using core::IsOn;
using core::kOff;
using core::kOn;

// Path entries are padded to this width in memory and written without their trailing blanks.
constexpr int kPathWidth = 64;
// Longer texts than this are not settings but damage.
constexpr size_t kMaxText = 255;
// An offset beyond this in either direction is reset to 0, not cut to the limit.
constexpr int kMaxMapOffset = 2000;
// The leading comma makes this text a field of its own, so "1800, Maximum seconds between packets"
// gives 1800 as field 0 and the rest is ignored.
constexpr const char* kMaxIntervalText = ", Maximum seconds between packets";

// File text with the characters a text line cannot hold made blank, and cut to a sane length.
std::string CleanText(std::string_view text, size_t limit = kMaxText) {
  std::string out(text.substr(0, std::min(text.size(), limit)));
  // The cast matters where char is signed: a byte above 127 would be negative there, count as
  // below 32 and be blanked.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  return out;
}

// The bounds keep the rounded value inside a 32-bit int, so 1e12 gives 1000000000. Infinity and
// NaN give 0, and halves round away from zero, so 2.5 gives 3.
int ToInt(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(std::lround(std::clamp(value, -1e9, 1e9)));
}

// The same bound for the settings kept in single precision, which a larger number overflows.
float ToFloat(double value) { return static_cast<float>(std::clamp(value, -1e9, 1e9)); }

// One field of a written list.
struct Item {
  // The kind decides which pointer is set: one for a stored value, integer for WrittenOnly, none
  // for the reserved kinds. The pointers lead into the Program, so an item is meant to live no
  // longer than the List call it is built for.
  enum class Kind { Text, Int, Real, Single, ReservedNumber, ReservedText, WrittenOnly };
  Kind kind;
  std::string* text = nullptr;
  int* integer = nullptr;
  double* real = nullptr;
  float* single = nullptr;
};

Item Text(std::string& s) { return {Item::Kind::Text, &s}; }
// The overloads choose the kind from the setting's own type, so changing a field from int to
// double changes how it is read without touching Layout.
Item Number(int& v) { return {Item::Kind::Int, nullptr, &v}; }
Item Number(double& v) { return {Item::Kind::Real, nullptr, nullptr, &v}; }
Item Number(float& v) { return {Item::Kind::Single, nullptr, nullptr, nullptr, &v}; }
// Holds a place in the line so that the fields after it keep their positions. It is written as 0,
// and what is read must still be a number although it is dropped.
Item ReservedNumber() { return {Item::Kind::ReservedNumber}; }
// The text counterpart is written empty, and its content is not checked on reading.
Item ReservedText() { return {Item::Kind::ReservedText}; }
// Written with its value, read and discarded: the setting starts at its default every run.
Item WrittenOnly(int& v) { return {Item::Kind::WrittenOnly, nullptr, &v}; }

// The file's layout is walked once for writing and once for reading, so that the two can
// only differ where the layout says they do.
class Transfer {
 public:
  // Writing.
  Transfer() = default;
  // Reading.
  explicit Transfer(const std::vector<std::string>& lines) : in_(&lines) {}

  // The pointer to the input lines also serves as the mode: null means writing. The lines belong
  // to the caller and must outlive the Transfer.
  bool Reading() const { return in_ != nullptr; }
  bool Ok() const { return ok_; }
  std::vector<std::string>& Written() { return out_; }

  // A line whose written form and reading are given separately.
  // read returns false when the line cannot be read.
  void Line(const std::string& written, const std::function<bool(const std::string&)>& read) {
    if (!Reading()) {
      out_.push_back(written);
      return;
    }
    std::string line;
    // A line that cannot be read marks the whole transfer as failed, and from then on Next hands
    // out nothing. The settings of later lines therefore keep the values they had.
    if (Next(line) && !read(line)) ok_ = false;
  }

  // Takes the line whole, commas included, where List would split it. A value such as "ALL, CQ,
  // QST, DOS" thus comes back as one text.
  void TextLine(std::string& value) {
    Line(value, [&](const std::string& line) {
      value = CleanText(line);
      return true;
    });
  }

  // Writes or reads one comma-separated line. The items are matched to the fields by position
  // alone, so their order in the call is the file format.
  void List(std::initializer_list<Item> items) {
    if (!Reading()) {
      core::ListWriter writer;
      for (const auto& item : items) {
        switch (item.kind) {
          case Item::Kind::Text: writer.Text(*item.text); break;
          case Item::Kind::Int:
          case Item::Kind::WrittenOnly: writer.Number(*item.integer); break;
          case Item::Kind::Real: writer.Number(*item.real); break;
          case Item::Kind::Single: writer.Number(*item.single); break;
          case Item::Kind::ReservedNumber: writer.Number(0); break;
          case Item::Kind::ReservedText: writer.Text(""); break;
        }
      }
      out_.push_back(writer.Line());
      return;
    }
    std::string line;
    if (!Next(line)) return;
    auto fields = core::ListFields(line);
    // Too few fields fail the line before anything is stored. Extra fields at the end are ignored.
    if (fields.size() < items.size()) {
      ok_ = false;
      return;
    }
    // Every number is checked before any field is stored, so a damaged line changes nothing.
    std::vector<double> numbers(items.size(), 0);
    // numbers runs parallel to the items, so i counts text fields too; their entries stay 0 and
    // are not used.
    size_t i = 0;
    for (const auto& item : items) {
      // WrittenOnly counts as numeric, so an unreadable number there rejects the line even though
      // its value would be dropped.
      bool numeric = item.kind != Item::Kind::Text && item.kind != Item::Kind::ReservedText;
      if (numeric && !core::FieldNumber(fields[i], numbers[i])) {
        ok_ = false;
        return;
      }
      ++i;
    }
    i = 0;
    for (const auto& item : items) {
      switch (item.kind) {
        case Item::Kind::Text: *item.text = CleanText(fields[i]); break;
        case Item::Kind::Int: *item.integer = ToInt(numbers[i]); break;
        // Doubles pass through single precision as well, so 40.1 comes back as about 40.099998.
        case Item::Kind::Real: *item.real = ToFloat(numbers[i]); break;
        case Item::Kind::Single: *item.single = ToFloat(numbers[i]); break;
        // Reserved and write-only fields store nothing, but i still moves past them.
        default: break;
      }
      ++i;
    }
  }

 private:
  // Running out of lines is a failure like a damaged line, so a file that ends early gives Ok() ==
  // false with its earlier lines already stored.
  bool Next(std::string& line) {
    if (!ok_) return false;
    if (next_ >= in_->size()) {
      ok_ = false;
      return false;
    }
    line = (*in_)[next_++];
    return true;
  }

  const std::vector<std::string>* in_ = nullptr;
  size_t next_ = 0;
  bool ok_ = true;
  std::vector<std::string> out_;
};

// The 58 lines, in file order.
void Layout(Transfer& t, Program& p) {
  // The file has no keys: a line is known only by its place. Inserting, removing or moving a call
  // below shifts the lines that follow and makes existing files read wrongly.
  auto& c = p.config;
  auto& s = p.core;
  // The record is written without trailing blanks and padded again on reading, because other code
  // overwrites fixed columns in it and needs the full width.
  t.Line(core::RTrim(s.Stations[0]), [&](const std::string& line) {
    s.Stations[0] = core::PadTo(CleanText(line), core::kRecordWidth);
    return true;
  });
  t.Line(core::RTrim(s.Heard[0]), [&](const std::string& line) {
    s.Heard[0] = core::PadTo(CleanText(line), core::kRecordWidth);
    return true;
  });
  // Only the suffix is kept: the list is always "MAPLISTS\MAPLIST." + suffix.
  t.Line("MAPLIST." + p.maps.MapListSuffix, [&](const std::string& line) {
    // For "MAPLIST.USA" the dot is at 8 and the suffix starts at 9, giving "USA". Without a dot
    // InStr gives 0, so the whole line becomes the suffix.
    int dot = core::InStr(line, ".");
    p.maps.MapListSuffix = core::Trim(CleanText(core::Mid(line, dot + 1)));
    return true;
  });
  t.List({Text(p.config.TncPort), Text(c.Port1Device)});
  t.List({Number(p.config.TncType), Number(p.config.DualPort)});
  t.List({Number(p.config.TncEnabled), Text(p.config.TncBaud), Text(p.config.HfAlias)});
  t.List({Number(p.maps.ViewLat), Number(p.maps.ViewLon), Number(p.maps.ViewRange)});
  // The number is followed by its explanation, which is read and discarded.
  t.Line(core::PrintedNumber(c.MaxInterval) + kMaxIntervalText, [&](const std::string& line) {
    double value = 0;
    if (!core::FieldNumber(core::ListFields(line)[0], value)) return false;
    c.MaxInterval = ToFloat(value);
    return true;
  });
  t.TextLine(p.config.DigiPath);
  t.List({ReservedText(), Number(c.HfMode)});
  t.List({Number(p.radio.GpsOnPort2), Text(p.config.Port2Name)});
  t.List({Number(p.config.GpsPortMode), Number(p.config.HspGps), Text(p.config.Port2Baud)});
  t.List({Number(p.config.WxOnPort2), Number(c.RainUnits), Number(c.WxLog)});
  t.List({ReservedNumber(), Number(c.DfMode)});
  t.List({Number(c.StreetsMode), ReservedNumber()});
  t.List({ReservedNumber(), ReservedNumber()});
  t.List({Number(c.GpsPeriod), Number(c.GpsRate)});
  t.List({ReservedNumber(), ReservedNumber()});
  t.List(
      {ReservedNumber(), ReservedNumber(), ReservedNumber(), ReservedNumber(), ReservedNumber()});
  t.List({Number(c.TimeZone), Number(c.ClockIsZulu), Number(s.OtherFilter)});
  t.List({Number(c.QuietBeeps), ReservedNumber()});
  t.List({Number(c.DecodeOption), Number(c.CwSpeed), Number(c.LogToDisk)});
  t.List({Number(c.FreqFlag), Number(c.CmpFlag)});
  t.List({Number(c.RedrawPeriod), Number(c.MagVariation), Number(c.GroundLevel)});
  // Five limits share a line with MetricUnits, which is the fifth field; wx[4] is therefore the
  // sixth.
  auto& wx = c.WxAlarmLimits;
  t.List({Number(wx[0]), Number(wx[1]), Number(wx[2]), Number(wx[3]), Number(p.maps.MetricUnits),
          Number(wx[4])});
  t.List({Text(p.config.VhfAlias), Number(c.PreferredRows), ReservedText()});
  t.List({Number(c.OperatorLock), Number(c.RedrawOn), Number(p.config.LabelMode),
          Number(c.JustWxAlways)});
  t.List({Number(p.config.NetMode), Number(c.NetUpdatePeriod), Text(c.NetPath)});
  t.List({Number(p.maps.MapOffsetUp), Number(p.maps.MapOffsetLeft)});
  t.List({Text(c.NetRole), ReservedNumber(), Number(p.config.DeadReckoning), Number(s.JunkFilter),
          Number(c.TwoPortMode), Number(s.GateFilter)});
  t.List({Number(c.GpsSentence), Number(c.PrintOptions)});
  t.TextLine(c.OperatorInfo);
  t.TextLine(c.BulletinGroups);
  t.TextLine(c.MsgGroups);
  // SetDefaults puts DigiLimit at 27, and the number in the file does not replace it.
  t.List({Number(p.config.SpecialMode), ReservedNumber(), WrittenOnly(s.DigiLimit)});
  t.List({Number(c.CapGridMode), Number(p.maps.LabelColour), Number(c.DefaultTextColour),
          Number(c.BackgroundColour), ReservedNumber(), ReservedNumber(), ReservedNumber()});
  // Two spare lines that keep the later ones in place. Whatever text they hold is accepted and
  // dropped.
  t.Line("Avail1", [](const std::string&) { return true; });
  t.Line("Avail2", [](const std::string&) { return true; });
  // The path table counts from 1; its entry 0 is not in the file. The alternate paths below count
  // from 0.
  for (int i = 1; i <= kPathEntries; ++i)
    t.Line(core::RTrim(c.PathTable[i]), [&, i](const std::string& line) {
      c.PathTable[i] = core::PadTo(CleanText(line), kPathWidth);
      return true;
    });
  for (int i = 0; i < kAltPaths; ++i)
    t.List({Text(c.AltPathNames[i]), Number(c.AltPathPercent[i])});
  // Only these four views are kept in the file. SavedViews[0], which SaveConfig fills, lasts for
  // the current run.
  for (int entry : {3, 5, 7, 9}) {
    auto& view = p.maps.SavedViews[entry];
    t.List({Number(view.Lat), Number(view.Lon), Number(view.Range)});
  }
}

// Values that would upset the screen or the map are brought back into range.
void ClampSettings(Program& p) {
  auto& c = p.config;
  if (std::fabs(p.maps.MapOffsetUp) > kMaxMapOffset) p.maps.MapOffsetUp = 0;
  if (std::fabs(p.maps.MapOffsetLeft) > kMaxMapOffset) p.maps.MapOffsetLeft = 0;
  // Colours run from 0 to 15. A value outside that takes the default, not the nearest end, so a
  // text colour of 16 or -1 becomes 15.
  auto colour = [](int& value, int fallback) {
    if (value < 0 || value > 15) value = fallback;
  };
  colour(p.maps.LabelColour, 1);
  colour(c.DefaultTextColour, 15);
  colour(c.BackgroundColour, 0);
  if (c.PreferredRows != 25 && c.PreferredRows != 43) c.PreferredRows = 25;
}

// The text after the first "/" of the command line, up to a blank or the next switch.
std::string Switch(const std::string& command_line) {
  int slash = core::InStr(command_line, "/");
  if (slash == 0) return {};
  // At most three characters count, so "/gps" gives "GPS". For "/n x" the loop stops at the blank
  // and gives "N", and "/N/WX" also gives "N". A command line without a slash gives an empty text.
  std::string text = core::Mid(command_line, slash + 1, 3);
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == ' ' || text[i] == '/') return core::UCase(text.substr(0, i));
  return core::UCase(text);
}

void Ask(Program& p, const std::string& question, std::string& answer, double& number) {
  std::string prompt = question;
  core::PromptInput(p, answer, number, prompt);
}

void Ask(Program& p, const std::string& question, std::string& answer) {
  double number = 0;
  Ask(p, question, answer, number);
}

// Uses the prompt to put up a message; the operator's answer is dropped and nothing goes back to
// the caller.
void ShowOnly(Program& p, const std::string& text) {
  std::string answer = "X";
  double number = 0;
  Ask(p, text, answer, number);
}

// "COM3:" gives 3. "NONE" and an empty name give 0, which matches none of the pairs in
// PortsConflict.
int PortNumber(const std::string& port) {
  return core::Left(port, 3) == "COM" ? static_cast<int>(core::Val(core::Mid(port, 4, 1))) : 0;
}

// Ports whose numbers share an interrupt line cannot both be used.
bool PortsConflict(const std::string& other, const std::string& tnc) {
  if (other == tnc) return true;
  int o = PortNumber(other), t = PortNumber(tnc);
  // Ports 1 and 3 form one pair and 2 and 4 the other, tested in both directions. COM1 with COM2
  // is fine, COM1 with COM3 is not.
  return (o == 3 && t == 1) || (o == 4 && t == 2) || (o == 1 && t == 3) || (o == 2 && t == 4);
}

void AskTnc(Program& p) {
  auto& c = p.config;
  std::string answer;
  Ask(p, "Enter TNC COM port (1,2,3,4 or None) [1]", answer);
  if (answer.empty()) answer = "1";
  // Without a TNC the transmitter is switched off too, and the questions about baud rate, band and
  // type are skipped.
  if (core::Left(answer, 1) == "N") {
    p.config.TncEnabled = kOff;
    p.config.TncPort = "NONE";
    p.core.XmtEnabled = kOff;
    return;
  }
  p.config.TncEnabled = kOn;
  p.config.TncPort = "COM" + core::Left(answer, 1) + ":";
  Ask(p, "TNC baud rate [4800]", answer);
  // An empty answer keeps the rate FirstRunSetup put there, which is the one the prompt shows in
  // brackets.
  if (!answer.empty()) p.config.TncBaud = CleanText(answer, 8);
  Ask(p, "Band HF or VHF [VHF]", answer);
  // HF also drops the default digipeater path. Other answers leave both settings as SetDefaults
  // made them.
  if (core::Left(answer, 1) == "H") {
    c.HfMode = kOn;
    p.config.DigiPath.clear();
  }
  Ask(p, "Type of TNC (AEA, Dual-pico, KANTRONICS, KISS, PacComm, THD7, or OTHER", answer);
  std::string kind = core::Left(answer, 1);
  // A letter that matches none of these tests, or no answer, leaves the type at its default of 0.
  if (kind == "A") p.config.TncType = -1;
  // Two types begin with K, so the second letter decides: "KISS" gives 5, while "KANTRONICS" or a
  // bare "K" gives 3.
  if (kind == "K") p.config.TncType = core::UCase(core::Left(answer, 2)) == "KI" ? 5 : 3;
  if (kind == "T") p.config.TncType = 4;
  if (kind == "P") p.config.TncType = 8;
  if (kind == "D") {
    p.config.TncType = 9;
    ShowOnly(p, "U must now use alt-S-GPS-MODES-ESP to set up ^E");
  }
  Ask(p, "Dual band KAM (K),  AEA PK-900/2232 (A) or Neither [N]", answer);
  if (core::Left(answer, 1) == "K") p.config.DualPort = 1;
  if (core::Left(answer, 1) == "A") p.config.DualPort = 2;
}

void AskClock(Program& p) {
  auto& c = p.config;
  // Enter takes what the system's clock says: its zone, and Zulu when that zone is UTC.
  int system_zone = core::SystemUtcOffsetHours(p);
  // Both settings are filled before the questions, so an empty or unknown answer leaves the
  // system's values in force.
  c.TimeZone = system_zone;
  c.ClockIsZulu = system_zone == 0 ? kOn : kOff;
  std::string answer;
  Ask(p,
      system_zone == 0 ? "PC clock in (Z)ulu or (L)ocal? [Z]"
                       : "PC clock in (Z)ulu or (L)ocal? [L]",
      answer);
  if (core::Left(answer, 1) == "Z") c.ClockIsZulu = kOn;
  if (core::Left(answer, 1) == "L") c.ClockIsZulu = kOff;
  double zone = 0;
  Ask(p, "Time Zone (-5 if EST, -8 if PST etc)", answer, zone);
  // The limits themselves are refused: -12 and 12 keep the system's zone. A fraction is rounded to
  // whole hours, so -3.5 becomes -4.
  if (!answer.empty() && zone > -12 && zone < 12) c.TimeZone = ToInt(zone);
}

void AskWeatherStation(Program& p) {
  auto& c = p.config;
  // Other code tests this for nonzero to see that a weather station is there. It stays -1 unless
  // the Davis answer below changes it to -4 with a barometer or -5 without.
  p.config.WxOnPort2 = -1;
  p.config.Port2Baud = "2400";
  c.GpsPeriod = 15;
  std::string answer;
  Ask(p, "RainGuage in 100ths, 10ths, .2mm or none (100,10,.2 or 0)", answer);
  // The answer must match exactly; anything else, Enter included, counts as no rain gauge and
  // gives 0.
  c.RainUnits = answer == "100" ? 100 : answer == "10" ? 10 : answer == ".2" ? 127 : 0;
  Ask(p, "Davis or Ultimeter [U]", answer);
  if (core::Left(answer, 1) == "D") {
    Ask(p, "With Barometer(Y/N) [N]", answer);
    p.config.WxOnPort2 = core::Left(answer, 1) == "Y" ? -4 : -5;
  }
}

void AskSecondPort(Program& p) {
  auto& c = p.config;
  std::string answer;
  Ask(p, "Will your other COMM port be used?  Which one? (1,2,3,4 or None) [N]", answer);
  if (answer.empty() || core::Left(answer, 1) == "N") {
    p.config.Port2Name = "NONE";
    return;
  }
  p.config.Port2Name = "COM" + core::Left(answer, 1) + ":";
  // Worked out before the device question, because an unknown device sets Port2Name to "NONE" and
  // its port number would be lost to the warning at the end.
  bool high_port = PortNumber(p.config.Port2Name) > 2 || PortNumber(p.config.TncPort) > 2;
  bool conflict = PortsConflict(p.config.Port2Name, p.config.TncPort);
  if (!conflict) {
    Ask(p, "Type of device on " + p.config.Port2Name + " (Wx, Gps)", answer);
    std::string kind = core::Left(answer, 1);
    if (kind == "G") {
      p.radio.GpsOnPort2 = kOn;
      c.GpsRate = 180;
      // The rate in brackets is the current setting, 4800 on a first run, and Enter keeps it.
      Ask(p, "Device baudrate [" + p.config.Port2Baud + "]", answer);
      if (!answer.empty()) p.config.Port2Baud = CleanText(answer, 8);
    } else if (kind == "W") {
      AskWeatherStation(p);
    } else {
      // A device that is neither Wx nor Gps leaves the second port unused.
      p.config.Port2Name = "NONE";
    }
    objects::AskUplinkRate(p);
  } else {
    ShowOnly(p, "*** COMM PORT CONFLICT.  GPS/LORAN/WX/DF IGNORED!");
  }
  if (high_port) {
    // The warning goes three rows above the bottom one. It depends on the port numbers alone and
    // so can follow a conflict message.
    core::Locate(p, p.core.ScreenRows - 3, 1);
    core::Print(p, "WARNING!  COM3/4 MUST use the same interrupts as 1/2 for this to work!!!!!!");
  }
  if (conflict || high_port) core::AlertSound(p, 1);
}

}  // namespace

// Must follow the display probe, because the preferred row count depends on MaxRows, and must come
// before LoadConfig, which needs ConfigName and may fill only part of the settings.
void SetDefaults(Program& p) {
  auto& c = p.config;
  auto& s = p.core;
  // The own rain tables start again at the next weather-station reading.
  p.devices.RainTenMinutes[7] = devices::kRainTablesUnset;
  // Keys typed before the screen came up are not thrown away here: the platform's key queue
  // also holds the scripted keys, which must reach the first prompt.
  c.ConfigExt = "VOR";
  c.NoReload = kOff;
  c.ConfigMissing = false;
  // "/N" is a switch of its own and suppresses the backup reload; the extension stays "VOR". Other
  // text is taken as the extension, so "/wx" leads to the file name ending in ".WX".
  std::string given = Switch(p.platform.CommandLine());
  if (given == "N") {
    c.NoReload = kOn;
  } else if (!given.empty()) {
    c.ConfigExt = given;
  }
  c.ConfigName = "\\CFIGQEL." + c.ConfigExt;

  p.maps.MapListSuffix = "USA";
  p.config.TncPort.clear();
  c.Port1Device = "TNC";
  p.config.TncType = 0, p.config.DualPort = 0;
  p.config.TncEnabled = kOff, p.config.TncBaud.clear(), p.config.HfAlias = "ECHO";
  // A centre of 0, 0 means that no map centre is set yet; the start-up code then leaves the backup
  // unloaded.
  p.maps.ViewLat = 0, p.maps.ViewLon = 0, p.maps.ViewRange = 0;
  c.MaxInterval = 1800;
  p.config.DigiPath = " VIA WIDE";
  c.HfMode = kOff;
  p.radio.GpsOnPort2 = kOff, p.config.Port2Name.clear();
  p.config.GpsPortMode = 0, p.config.HspGps = 0, p.config.Port2Baud.clear();
  p.config.WxOnPort2 = 0, c.RainUnits = 0, c.WxLog = 0;
  c.DfMode = 0;
  c.StreetsMode = 0;
  c.GpsPeriod = 60, c.GpsRate = 540;
  c.TimeZone = 0, c.ClockIsZulu = 0, s.OtherFilter = kOn;
  c.QuietBeeps = kOff;
  c.DecodeOption = 0, c.CwSpeed = 20, c.LogToDisk = kOff;
  c.FreqFlag = 0, c.CmpFlag = 0;
  c.RedrawPeriod = 0, c.MagVariation = 0, c.GroundLevel = 0;
  c.WxAlarmLimits = {999, -99, 99, 99, 1024};
  p.maps.MetricUnits = 0;
  p.config.VhfAlias = "RELAY";
  c.PreferredRows = s.MaxRows >= 43 ? 43 : 25;
  c.OperatorLock = 0, c.RedrawOn = 0, p.config.LabelMode = 9, c.JustWxAlways = 0;
  p.config.NetMode = 0, c.NetUpdatePeriod = 0, c.NetPath.clear();
  p.maps.MapOffsetUp = 0, p.maps.MapOffsetLeft = 0;
  c.NetRole.clear(), p.config.DeadReckoning = kOn, s.JunkFilter = kOff, c.TwoPortMode = 0;
  s.GateFilter = kOff;
  c.GpsSentence = 0, c.PrintOptions = 0;
  c.OperatorInfo.clear();
  c.BulletinGroups.clear();
  c.MsgGroups = "ALL, CQ, QST, DOS";
  p.config.SpecialMode = 0, s.DigiLimit = 27;
  c.CapGridMode = 0, p.maps.LabelColour = 1, c.DefaultTextColour = 15, c.BackgroundColour = 0;
  const char* paths[] = {"*",
                         "*",
                         "*",
                         "*",
                         "*",
                         "NO VIA NONE",
                         "RW VIA RELAY,WIDE",
                         "T3 VIA TRACE3-3",
                         "TR VIA TRACE,TRACE,TRACE",
                         "W1 VIA WIDE",
                         "W3 VIA WIDE3-3",
                         "WW VIA WIDE,WIDE"};
  // The table counts from 1 and the array from 0, so "W1 VIA WIDE" at index 9 becomes entry 10.
  // The array needs a text for each entry up to kPathEntries.
  for (int i = 1; i <= kPathEntries; ++i) c.PathTable[i] = core::PadTo(paths[i - 1], kPathWidth);
  c.AltPathNames.fill("");
  c.AltPathPercent.fill(0);
  p.maps.SavedViews.fill(maps::SavedView{});

  // The settings from here to the hourly tables are not part of the file layout, so they start
  // with these values on every run.
  c.FinePosFilter = 0;
  s.FadeMinutes = 120;
  s.XmtEnabled = kOn;
  c.ObjectsUp = kOn;
  s.HookedStation = core::kNoSlot;
  c.QueryText = "?VORN?";
  // Blank but at full width, so that fixed columns can be overwritten in place.
  for (auto& hourly : s.StationHourly) hourly = std::string(core::kHourlyWidth, ' ');

  core::Locate(p, s.ScreenRows, 1);
  core::Colour(p, 12);
  core::Print(p, " **|  Packet Processing is SUSPENDED while YELLOW-boxed PROMPTS are visible |**");
  core::Colour(p, c.DefaultTextColour);
}

// Takes the Program by plain reference because Layout's items point at the settings for reading as
// well; in this direction they are not changed.
std::vector<std::string> ConfigLines(Program& p) {
  Transfer t;
  Layout(t, p);
  return std::move(t.Written());
}

bool ReadConfigLines(Program& p, const std::vector<std::string>& lines) {
  Transfer t(lines);
  Layout(t, p);
  // Done even after a failed read, since the lines before the damaged one have already been
  // stored.
  ClampSettings(p);
  return t.Ok();
}

// False means just one thing, that the file was not found, and it makes the start-up code ask the
// first-run questions.
bool LoadConfig(Program& p) {
  auto& c = p.config;
  auto& s = p.core;
  std::vector<std::string> lines;
  s.LastError = 0;
  auto status = p.platform.Disk().ReadLines(c.ConfigName, lines);
  if (status == core::FileStatus::NotFound) {
    c.ConfigMissing = true;
    core::FileOk(p, status, c.ConfigName);
    return false;
  }
  // A file that exists but cannot be read counts as present. Returning false would start the
  // first-run questions, which end by writing over it.
  if (!core::FileOk(p, status, c.ConfigName)) return true;
  if (!ReadConfigLines(p, lines)) {
    // A short or damaged file: what was read stays, the rest keeps its defaults.
    core::ReportError(p, core::error::kPastEnd, c.ConfigName);
  }
  // The start-up code made its stamps before the time zone and clock settings were read, so they
  // are made again before one goes into the own record.
  core::ClockStamps(p);
  core::SetMid(s.Stations[0], core::rec::kKind, "@" + s.ZuluStamp);
  // Call and position are not separate lines in the file; they are taken from the own record,
  // which is their single source.
  c.OwnCall = core::Left(s.Stations[0], core::rec::kCallLen);
  auto own = core::RecordLatLon(s.Stations[0]);
  c.OwnLat = own.lat;
  c.OwnLon = own.lon;
  return true;
}

// Rewrites the whole file from the current values, so settings changed in memory since the last
// save are written too, whichever command asked for it.
void WriteConfig(Program& p) {
  p.core.LastError = 0;
  core::FileOk(p, p.platform.Disk().WriteLines(p.config.ConfigName, ConfigLines(p)),
               p.config.ConfigName);
}

void SaveConfig(Program& p) {
  auto& c = p.config;
  auto& s = p.core;
  auto& screen = p.platform.Screen();
  int rows = s.ScreenRows;
  auto frame = [&](int row) {
    screen.Box(0, (row - 1) * s.RowHeight, 639, row * s.RowHeight - 1, 14);
  };
  // Padding the text to 80 columns blanks what the row showed before.
  core::Locate(p, rows - 1, 1);
  core::Print(
      p, core::PadTo(" You may specify a 3 char extension to your CFIG filename so that when you",
                     80));
  frame(rows - 1);
  core::Locate(p, rows, 1);
  core::Print(
      p, core::PadTo(" invoke VORN from DOS, you can use a /XXX switch to choose your CFIG file.",
                     80));
  frame(rows);

  std::string answer;
  Ask(p, "Enter an alternate CFIGfile extension (ie, GPS,WX,HF,MOB, etc) (VOR)", answer);
  // The hint speaks of a /XXX switch, so an answer typed with the slash is accepted as well.
  if (core::Left(answer, 1) == "/") answer = core::Mid(answer, 2);
  if (answer.empty()) answer = "VOR";
  // The base keeps its dot, and only what follows is replaced. The new name stays in ConfigName,
  // so later saves in this run go to the same file.
  int dot = core::InStr(c.ConfigName, ".");
  std::string base = dot > 0 ? core::Left(c.ConfigName, dot) : c.ConfigName + ".";
  c.ConfigExt = core::PadTo(answer, 3);
  c.ConfigName = base + c.ConfigExt;

  ShowOnly(p, "Saving Config to " + c.ConfigName + "...");
  WriteConfig(p);
  p.maps.SavedViews[0] = maps::SavedView{p.maps.ViewLat, p.maps.ViewLon, p.maps.ViewRange};
  core::ShowStatusLine(p, "", 0);
  ShowSettingsLine(p);
}

void FirstRunSetup(Program& p) {
  auto& c = p.config;
  auto& s = p.core;
  c.OperatorInfo =
      "xx\\Name:  Your name\\Addr:  Your addr\\City:  Your city state zip\\Phone: "
      "Your phone\\";
  std::string answer;
  Ask(p, "Radio CALLSIGN", answer);
  // Fewer than three characters, Enter included, is not taken as a callsign.
  if (answer.size() < 3) answer = "NOCALL";
  c.OwnCall = core::PadTo(CleanText(answer), core::rec::kCallLen);
  // The rates are set before the questions because Enter at a baud prompt keeps the current value.
  p.config.TncBaud = "4800";
  c.Port1Device = "TNC";
  p.config.Port2Baud = "4800";
  AskTnc(p);
  AskClock(p);
  AskSecondPort(p);

  // AskClock may have changed the zone, so the stamps are renewed before they go into the two
  // records below.
  core::ClockStamps(p);
  s.CurPage = " MP";
  // The parts must keep this order and width, since the record is later read by column; that is
  // why OwnCall was padded above. The position is zero until the operator gives one.
  s.Stations[0] = core::PadTo(c.OwnCall + " @" + s.ZuluStamp + "0000.00N/00000.00W/NewUser",
                              core::kRecordWidth);
  s.Heard[0] =
      core::PadTo(core::Left(s.Stations[0], 10) + s.LocalStamp + " >" + s.ZuluStamp + "NONE",
                  core::kRecordWidth);
  c.OwnLat = 0, c.OwnLon = 0;
  // The zero centre is written to the file too, so later starts also skip the backup until a map
  // centre has been saved.
  p.maps.ViewLat = 0, p.maps.ViewLon = 0, p.maps.ViewRange = 8192;
  p.maps.QthHintPending = true;
  c.ConfigMissing = false;
  // The answers are kept, so the next start with this configuration does not ask again.
  WriteConfig(p);
}

}  // namespace config
