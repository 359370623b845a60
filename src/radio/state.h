#pragma once

namespace radio {

struct State {
  int GpsOnPort2 = 0;  // switch: a GPS is attached to the second port

  // --- TNC set-up values that packet decoding reads ---------------------------------------
  int NetMode = 0;      // 0 TNC station, -1 network station without a TNC, 1 network master
  int TncType = 0;      // -1 AEA (digipeaters joined by ">"), 0 TAPR, 3 KAN, 4 TH-D7, 8/9 PacComm
  int SpecialMode = 0;  // switch: SPECIAL mode, only "SP" traffic and own traffic decoded
  int GpsPortMode = 0;  // 0 TNC only, -1 a GPS shares the TNC port, 99 the TNC sends the GPS lines
  int HspGps = 0;       // non-zero: the shared port is switched by the HSP cable
  bool HspOnGps = false;  // the HSP cable is switched to the GPS right now

  // --- beacon due times (the transmit schedule sends what has come due) -------------------
  // Query answers from other stations move these forward.
  double NextPositionTime = 0;
  double NextStatusTime = 0;
};

}  // namespace radio
