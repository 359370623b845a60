#include "decode/objects.h"

#include <cstring>

#include "core/program.h"
#include "core/station_table.h"
#include "core/text.h"
#include "decode/chars.h"

namespace decode {

using core::InStr;
using core::Left;
using core::Mid;
using core::PadTo;

namespace {
constexpr int kOwnerColumn = 65;  // information position of the owner tag: record column 75
}

bool RewriteItem(Program& p, Packet& pk) {
  const int c = pk.colon_pos;
  int bang = InStr(pk.line, '!', c + 2);
  if (bang == 0) return false;
  std::string name = Mid(pk.line, c + 2, bang - c - 2);
  if (name.size() < 9) name = PadTo(name, 9);
  pk.line = Left(pk.line, c) + ";" + name + "*" + p.core.ZuluStamp + Mid(pk.line, bang + 1);
  return true;
}

void ReceiveObject(Program& p, Packet& pk, bool new_form) {
  auto& s = p.core;
  std::string owner = pk.src_call;
  if (!new_form && !OneOf(pk.InfoChar(25), "NS")) return;
  char name_text[9];
  std::memset(name_text, ' ', sizeof name_text);
  const std::string_view given = pk.InfoView(1, 9);
  core::CopyShort(name_text, given.data(), given.size());
  const std::string_view name(name_text, sizeof name_text);
  // Nobody else's object may take the own station's slot.
  if (core::Equals(name, core::LeftView(s.Stations[0], 9))) return;

  pk.object_taken = true;
  core::AssignPadded(pk.src_call, name, 9);
  core::FindStation(p, name);
  if (s.CurStation < 0) core::NewStation(p, name);

  // The object's own line, built beside the packet's and swapped in.
  std::string_view header = core::MidView(pk.line, pk.gt_pos + 1, pk.colon_pos - pk.gt_pos);
  std::string& out = pk.work;
  constexpr std::string_view kBlanks =
      "                                                                                ";
  static_assert(kBlanks.size() == 80);
  core::AssignJoined(out, {name, " ", header, pk.InfoView(10), kBlanks});
  pk.gt_pos = 10;
  pk.colon_pos = 10 + static_cast<int>(header.size());
  pk.line.swap(out);
  std::string_view tail = core::RightView(core::RTrimView(owner), 4);
  char tag[6] = {'<'};
  tail.copy(tag + 1, tail.size());
  tag[tail.size() + 1] = '>';
  core::SetMid(pk.line, pk.colon_pos + kOwnerColumn, std::string_view(tag, tail.size() + 2));
}

}  // namespace decode
