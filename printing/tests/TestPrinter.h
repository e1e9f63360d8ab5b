// The printer most printing tests lay pages out for: 203 x 278 mm at 254 dots an inch (10 pixels a
// millimetre), unprintable margins of 4.2 mm at the left and 3 mm at the top.
#pragma once

#include "foundation/DStream.h"
#include "foundation/JxDevInf.h"
#include "printing/PrnWiz_.h"

#include <string>

namespace tarvo::test {

inline TDeviceParam1 TestA4Printer() {
    TDeviceParam1 p{};
    p.HSize = 203;
    p.Vsize = 278;
    p.XPixelsPerInchNom = p.YPixelsPerInchNom = 254;
    p.PageWidth = 2000;
    p.PageHeight = 2800;
    p.OLeft = 42;
    p.OTop = 30;
    return p;
}

// The wizard prints on the test printer.
inline void GiveTestPrinter(TPrnWizObj& wiz) {
    const TDeviceParam1 p = TestA4Printer();
    wiz.PrnPa = p;
    wiz.SetOutPa(p);
    wiz.SetAvailSpace();
}

// The composition's bytes as the print object writes them.
inline std::string Saved(TPrnWizObj& w) {
    TEMemoryStream m("", fmCreate);
    w.SaveToStream(m);
    return std::string(reinterpret_cast<const char*>(m.Memory()), size_t(m.Size()));
}

// Saved bytes with the save's identity blanked: bytes 8 to 11 are new at every save, all others are the
// composition's, so that two saves of one composition compare equal.
inline std::string BlankIdentity(std::string s) {
    if (s.size() >= 12)
        s.replace(8, 4, 4, '\0');
    return s;
}
inline std::string SavedComposition(TPrnWizObj& w) {
    return BlankIdentity(Saved(w));
}

} // namespace tarvo::test
