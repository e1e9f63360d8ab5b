// The map-server registry and the feature-information window in the program: the registry's ports
// answered by the shell, the cadastral office's addresses from the settings file, and "Wms info" as the
// registry's window of its class, and the map-service dialog as the WMS manager with its two commands.
#pragma once

namespace tarvo {

void BindWmsRegistry();

// "Správce WMS": the dialog shown modally; after OK the views refit and redraw (a new map window without
// any), then whether WMS feature information is possible is found again.
void RunWmsManager(bool mapWindows);
// "ČÚZK mapy WMS": the cadastral office's layer shown or hidden, or connected when it is not open.
void ToggleKnWms(bool mapWindows);

} // namespace tarvo
