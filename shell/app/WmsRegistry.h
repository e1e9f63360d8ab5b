// The map-server registry and the feature-information window in the program: the registry's ports
// answered by the shell, the cadastral office's addresses from the settings file, and "Wms info" as the
// registry's window of its class.
#pragma once

namespace tarvo {

void BindWmsRegistry();

} // namespace tarvo
