#pragma once
// Objects and items heard from other stations. An item is first rewritten into object form;
// ReceiveObject then turns the packet into a report of the object itself, carrying its owner.

#include "decode/packet.h"

struct Program;

namespace decode {

// An item ")" with "!" becomes an object ";" named in 9 characters, stamped with the time of
// reception. True when rewritten (a killed item, without "!", is not).
bool RewriteItem(Program& p, Packet& pk);

// new_form: the ";" is already dropped, so the name is information positions 1-9 and the
// live or killed mark position 10, in both forms. Sets the packet's object-taken mark.
void ReceiveObject(Program& p, Packet& pk, bool new_form);

}  // namespace decode
