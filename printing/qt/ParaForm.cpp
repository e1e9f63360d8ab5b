#include "printing/qt/ParaForm.h"

namespace tarvo {

namespace {

// Spelt as the dialog has always been, without some of the diacritics.
const TParagraphCaptions CzechCaptions = {
    "Odstavec",         " Odsazení ",     "&Vlevo:",      "Vp&ravo:", "&První rádek:",
    " Zarovnání ",      "Vlevo",          "Vpravo",       "Na stred", " Mezery ",
    "Pre&d odstavcem:", "&Za odstavcem:", "&Mezi rádky:", "OK",       "Storno",
};

} // namespace

TParaFormatDlg::TParaFormatDlg(QWidget* parent) : TParagraphDialog(CzechCaptions, parent) {}

bool EditParagraphFormatCz(TParaAttributes& para) {
    TParaFormatDlg dialog;
    return EditParagraphIn(dialog, para);
}

} // namespace tarvo
