// The comparison windows that measure areas in the drawing (TFNyspaComp, TFTestKN1) are told while the
// area window builds areas, so that their own area measuring waits for it.
#pragma once

namespace tarvo {

class TPloskyWindow {
public:
    virtual ~TPloskyWindow() = default;
    // True: area measuring may be used; false: it is disabled (and ended when on).
    virtual void SetPlosky(bool value) = 0;
};

// Tells each open comparison window; absent ones are skipped.
void OznamPlosky(bool value);

} // namespace tarvo
