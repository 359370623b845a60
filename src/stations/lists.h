#pragma once
// Work on the lists behind the pages: ordering by time, clearing, paging and the list-page
// cursor that picks a row.

struct Program;

namespace stations {

// Sorts the status (Heard) and station lists by their time, oldest first; slot 0 stays.
void OrderLists(Program& p);
// Empties every list but slot 0 (FILE "New").
void ClearLists(Program& p);

// The list a page moves by its first two letters: "PO" stations, "LS" the Heard list, "AL"
// the log. Pages that are no list give false.
bool IsListPage(const Program& p);
// Moves the list page by pages (negative: back) and draws it again; PageRange wraps.
void ScrollPage(Program& p, int pages);
// The first page of the list in view.
void PageHome(Program& p);
// The zoom keys on a list page: "G" (Home) the first page, "I" (PgUp) back, "Q" (PgDn) on.
void ScrollListPage(Program& p, char key);

// Up and down on a list page move the cursor marker one row; past the list the page turns.
void ListCursorKey(Program& p, int scan_code);
// Puts the cursor on a pixel row (a mouse click).
void SetListCursor(Program& p, int pixel_y);
// The list index under the cursor marker.
int ListIndexAtCursor(const Program& p);
// Makes the row under the cursor the current one: CurStation on station pages, CurHeard (and
// its station) on the status page. False when the row holds no entry.
bool SelectCursorRow(Program& p);

}  // namespace stations
