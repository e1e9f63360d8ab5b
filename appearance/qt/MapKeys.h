// The map's keys and wheel while a feature window has the focus: handed to the main window's helper.
#pragma once

class QKeyEvent;
class QWheelEvent;

namespace tarvo {

void ForwardMapKey(QKeyEvent& e, bool press);
void ForwardMapWheel(QWheelEvent& e);

} // namespace tarvo
