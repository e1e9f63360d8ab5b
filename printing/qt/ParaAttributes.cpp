#include "printing/qt/ParaAttributes.h"

namespace tarvo {

TRichEditContext& RichEditCtx() {
    static TRichEditContext context;
    return context;
}

} // namespace tarvo
