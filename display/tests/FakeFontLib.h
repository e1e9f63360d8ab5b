// A font library of fixed metrics: a text is as wide as its characters times mx and as high as my,
// its frame has point 0 at the anchor (justification is not applied) and turns by the rotation;
// every drawing call is logged. A drawn text makes one stroke per character in its header through
// the source's device figures: a half arc over the character's box closed by a line back to its start, and a
// circle for a blank.
#pragma once

#include "display/DgData.h"
#include "display/GdsResFont.h"
#include "platform/Utf8.h"

#include <cmath>
#include <string>
#include <vector>

namespace tarvo::test {

class TFakeFontLib : public TGdsResFont {
public:
    struct TCall {
        std::string What; // "GdsText", "GdsTextMP" or "DrawZn"
        TDPoint P;
        std::string Tx;
        double Rot = 0;
    };

    void ListFont(std::vector<std::pair<std::string, int32_t>>& s, int32_t co, bool) override {
        s.clear();
        s.push_back({co == 2 ? "1" : "Fake", 1});
    }
    TDPoint TextSize(const TGdsTxParam& TxPar, const std::string& atx, int32_t& nr) override {
        nr = static_cast<int32_t>(platform::Utf8Length(atx));
        return {nr * TxPar.mx, TxPar.my};
    }
    bool TextRamMP(const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx, double Rot,
                   TRectRam& ram) override {
        return TextRamMPEx(TxPar, P, Tx, Rot, 0, 0, ram);
    }
    bool TextRamMPEx(const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx, double Rot,
                     int32_t dw, int32_t dh, TRectRam& ram) override {
        if (FailFont)
            return false;
        int32_t n = 0;
        const TDPoint size = TextSize(TxPar, Tx, n);
        const double mw = TxPar.my * dw / 100.0; // across the text
        const double ml = TxPar.my * dh / 100.0; // along it
        const double x0 = -ml, x1 = size.X + ml, y0 = -mw, y1 = size.Y + mw;
        const TDPoint local[10] = {{x0, y0}, {(x0 + x1) / 2, y0},           {x1, y0}, {x1, (y0 + y1) / 2},
                                   {x1, y1}, {(x0 + x1) / 2, y1},           {x0, y1}, {x0, (y0 + y1) / 2},
                                   {x0, y0}, {(x0 + x1) / 2, (y0 + y1) / 2}};
        const double c = std::cos(Rot), s = std::sin(Rot);
        for (int i = 0; i < 10; ++i)
            ram[i] = {P.X + local[i].X * c - local[i].Y * s, P.Y + local[i].X * s + local[i].Y * c};
        return true;
    }
    TRectRam GdsTextRamMP(TGDSource*, const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx,
                          double Rot) override {
        TRectRam ram{};
        if (!TextRamMP(TxPar, P, Tx, Rot, ram))
            ram = TRectRam{};
        return ram;
    }
    void GdsText(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx,
                 double Rot) override {
        Calls.push_back({"GdsText", P, Tx, Rot});
        Strokes(gds, TxPar, P, Tx);
    }
    void GdsTextMP(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx,
                   double Rot) override {
        if (FailFont)
            return;
        Calls.push_back({"GdsTextMP", P, Tx, Rot});
        Strokes(gds, TxPar, P, Tx);
    }
    int32_t IndexOfMpSymb(int32_t, const std::string& JmZn) override {
        for (size_t i = 0; i < Symbols.size(); ++i)
            if (Symbols[i] == JmZn)
                return static_cast<int32_t>(i);
        return -1;
    }
    void DrawZn(TGDSource*, const TGdsSymRec& SymPar) override {
        Calls.push_back({"DrawZn", SymPar.P, std::to_string(SymPar.S.symb), SymPar.Rot});
    }
    // A symbol's frame: mx by my about its position, turned by its rotation.
    bool SymbRam(const TGdsSymRec& SymPar, TRectRam& ram) override {
        if (FailFont)
            return false;
        TGdsTxParam p;
        p.mx = SymPar.S.mx;
        p.my = 2 * SymPar.S.my;
        const double c = std::cos(SymPar.Rot), s = std::sin(SymPar.Rot);
        const TDPoint corner{SymPar.P.X - SymPar.S.mx * c + SymPar.S.my * s,
                             SymPar.P.Y - SymPar.S.mx * s - SymPar.S.my * c};
        return TextRamMPEx(p, corner, "ab", SymPar.Rot, 0, 0, ram);
    }
    bool GdsSymbRam(TGDSource*, const TGdsSymRec& SymPar, TRectRam& ram) override {
        return SymbRam(SymPar, ram);
    }

    // The character boxes along the X axis from P, unrotated, in the source's device pixels.
    void Strokes(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx) {
        if (!gds || !gds->CurrentView)
            return;
        gds->SetCashProperties(TxPar.dhdr, 0);
        const double q = gds->TrViewQ();
        const int32_t hx = static_cast<int32_t>(std::lround(TxPar.mx * q / 2));
        const int32_t hy = static_cast<int32_t>(std::lround(TxPar.my * q / 2));
        size_t i = 0;
        for (const char ch : Tx) {
            if ((ch & 0xC0) == 0x80)
                continue; // inside a UTF-8 character
            const platform::TPoint c = gds->ToScr({P.X + (double(i++) + 0.5) * TxPar.mx, P.Y + TxPar.my / 2});
            const platform::TRect box{c.X - hx, c.Y - hy, c.X + hx, c.Y + hy};
            if (ch == ' ') {
                gds->Circle_(box);
                continue;
            }
            gds->Arc_(box, {box.Right, c.Y, box.Left, c.Y}, true);
            gds->LineTo_({box.Right, c.Y});
            gds->FinishSegments();
        }
    }

    bool FailFont = false;            // no font can be set up
    std::vector<std::string> Symbols; // map symbols by index
    std::vector<TCall> Calls;
};

} // namespace tarvo::test
