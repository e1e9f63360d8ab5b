// The command machine's window lookup, shared by the start and end of a command and by its events.
#pragma once

namespace tarvo {

class TCmdEventWindow;
class TGdsPoly;
struct TCmdRow;

// The window that takes the running command's events, by the row; none when it is not there.
TCmdEventWindow* RowEventWindow(TGdsPoly& g, const TCmdRow& row);

} // namespace tarvo
