// The helper's fence operations: the fence window's inputs, clearing and showing the fence, the
// fence files, and centring the views on the fence.
#pragma once

#include <string>

namespace tarvo {

class TMainPom;

// Binds the helper's fence operations (TMainPom::Fence).
void BindFenceOps(TMainPom& pom);

// Deletes the shown fence, clears the fence element and sends 1342 (0, none) to all forms.
void ClearFence(TMainPom& pom);
// Shows the fence element as the fence; 1340 (number, limits) for a rectangle, else 1342 (number,
// element) to all forms.
void UlozFence(TMainPom& pom);
// A fence file (".OHR", ".TXT" or a VFK polygon) read as the fence; a file that gives no fence
// changes nothing.
void NactiOhradu(TMainPom& pom);
// The fence as ".OHR" and ".WKT" beside it; folder "" starts from the last fence file.
void UlozOhradu(TMainPom& pom, const std::string& folder);
void UlozOhraduISKN(TMainPom& pom);
// With an active fence every view is centred on its limits, the half diagonal as radius.
void NajednaOhradu(TMainPom& pom);
// A save dialog for one file of the extension (".XXX"), starting at defaultName with it; "" when
// cancelled.
std::string JmOutFile(const std::string& title, const std::string& ext, const std::string& defaultName);

} // namespace tarvo
