// Edit header: reads the head items of the page in the editor into the header dialog, and
// after OK rewrites them in place, adds the head lines a page without a title line lacks and
// rebuilds the body tag. It works line by line on the layout that the page skeleton writes.
#pragma once

namespace velbrook {

struct HeaderFields;
class TForm12;
class TPlusMemo;

// Searches each item forward from the caret, without regard to case, each search going on
// where the last one that succeeded ended. A found item's line, less the fixed opening and
// closing texts at its ends, goes into the item's box; a box whose item is not found keeps its
// text. Moves the editor's selection to the last match.
void FillHeaderBoxes(TPlusMemo &memo, TForm12 &dialog);

// Rewrites the page from the confirmed header fields. Runs in time linear in the page's size.
void RewriteHeader(TPlusMemo &memo, const HeaderFields &fields);

} // namespace velbrook
