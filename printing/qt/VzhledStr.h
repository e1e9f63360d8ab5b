// "Vzhled stránky": the page margins the rich-text editor prints with, edited in millimetres.
#pragma once

namespace tarvo {

struct TVzhledStrRec {
    bool JeVzhled = false; // confirmed in the dialog at least once; only then are the margins used
    double OH = 0, OD = 0, OL = 0, OP = 0; // top, bottom, left, right margin, mm
};

// Shows the dialog TFVzledStr on the record, 50 pixels right of and 30 below the main window's corner;
// "OK" copies the margins and sets JeVzhled. The dialog's result code.
int EditPageLook(TVzhledStrRec& look);

} // namespace tarvo
