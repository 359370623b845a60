#pragma once
// Weather texts: raw weather-station packets and positionless reports heard from other
// stations, the own weather station on the second port, and manual entry. A weather text
// (WxText) is a record from column 37: "_", wind, gust, temperature, rain, humidity,
// barometer and the station-type suffix.

#include <string>

struct Program;

namespace devices {

// Code at position + 256 x code of the next character, as a signed 16-bit value.
int Word16(const std::string& text, int position);
// n characters from position as upper-case hexadecimal; any other character counts as 0.
int HexField(const std::string& text, int position, int n);

// A raw weather-station line; data starts at column data_start. Decoding ends with it.
void RawWxPacket(Program& p, const std::string& src_call, const std::string& line, int data_start,
                 int info_length);
// "_" + time stamp + weather fields from a station we know; colon: the header's ":".
void PositionlessWx(Program& p, const std::string& line, int colon);
// The common decoder of weather-station records: raw (with a non-zero info_length) for a
// packet heard from another station. "" for a record of no known length.
std::string ParseWxStation(Program& p, bool raw, const std::string& data, int rain_units,
                           int info_length);

// Starts a reading of the own weather station: run once per reading period. The record is
// taken by WxTick as it arrives, so nothing here waits on the port.
void ReadWxStation(Program& p);
// Every pass of the main loop: starts the reading when the period has passed and takes what
// the station sent; a station that stays silent is given up after a time-out.
void WxTick(Program& p);
// A record read from the own station: decoded into the own record (columns 37 on, stamp).
void TakeWxRecord(Program& p, const std::string& record);

// WX "Enter": the operator's own weather report.
void EnterWeather(Program& p);
// The own position beacon leaves at the next scheduler pass.
void RequestEarlyBeacon(Program& p);

}  // namespace devices
