// What the parcel information windows share: their place in the settings, their value labels, and the
// three outputs of a description as they run them (the protocol pane, the clipboard and the printer,
// with the printer's failure shown to the user).
#pragma once

#include "cadastre/parcel/ParcOpis.h"

#include <functional>
#include <memory>

class QLabel;
class QString;
class QWidget;

namespace tarvo {

namespace platform {
class TPrintTextFile;
}

// Both windows keep their placement under this section.
constexpr const char* ParcPlacementSection = "EnParc\\";

QString QStr(const std::string& s);
// A sunken label that shows a value, named for tests and styles.
QLabel* ValueLabel(QWidget* parent, const char* name);

// Opens the printer as a text file; none when there is no printer.
using TOpenPrinter = std::function<std::unique_ptr<platform::TPrintTextFile>()>;

// The windows' protocol: the main helper's protocol of the display core unless set.
TAddPrn ParcProtocol(const TAddPrn& own);
void OpisToClipboard(const TOpisLine& Opis0, bool SkipEmpty);
// Prints through the opener; a missing printer or a failure is shown in a message box over parent.
void OpisPrint(QWidget* parent, const TOpisLine& Opis0, const TOpenPrinter& open, bool SkipEmpty);

} // namespace tarvo
