// A font library of fixed metrics: a text is as wide as its characters times mx and as high as my.
// It runs from its anchor along (cos Rot, sin Rot) with its top towards (sin Rot, -cos Rot), as the
// real library's frames do for a world whose y axis points down the screen. Its frame has the real
// library's layout (c0 at the anchor on the base line, c1 above it at the top of the start side, c2
// the top of the end side, c3 the end of the base line, counter-clockwise; margins lengthen the ends
// and heighten top and bottom by percent of my); justification is not applied. Every drawing call is
// logged. A drawn text makes one stroke per character in its header through the source's device
// figures: a half arc over the character's box closed by a line back to its start, and a circle for
// a blank.
#pragma once

#include "display/DgData.h"
#include "display/GdsResFont.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tarvo::test {

class TFakeFontLib : public TGdsResFont {
public:
    struct TCall {
        std::string What; // "GdsText", "GdsTextMP", "DrawZn" or "DrawZnMPJm"
        TDPoint P;
        std::string Tx;
        double Rot = 0;
    };

    void ListFont(std::vector<std::pair<std::string, int32_t>>& s, int32_t co, bool) override {
        s.clear();
        s.push_back({co == 2 ? "1" : "Fake", 1});
    }
    std::vector<std::pair<int32_t, int32_t>> FontTypes() override { return {{1, 0}}; }
    TDPoint TextSize(const TGdsTxParam& TxPar, const std::string& atx, int32_t& nr) override {
        nr = static_cast<int32_t>(platform::Utf8Length(atx));
        return {nr * TxPar.mx, TxPar.my};
    }
    TDPoint TextSize1(uint8_t, const std::string& atx, double, int32_t& nr) override {
        nr = 1;
        return {double(platform::Utf8Length(atx)), 1};
    }
    bool TextRam(const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx, double Rot,
                 TRectRam& ram) override {
        return TextRamMPEx(TxPar, P, Tx, Rot, 0, 0, ram);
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
        const double along = TxPar.my * dw / 100.0, across = TxPar.my * dh / 100.0;
        const double x0 = -along, x1 = size.X + along, y0 = -across, y1 = size.Y + across;
        const TDPoint local[10] = {{x0, y0}, {x0, (y0 + y1) / 2},           {x0, y1}, {(x0 + x1) / 2, y1},
                                   {x1, y1}, {x1, (y0 + y1) / 2},           {x1, y0}, {(x0 + x1) / 2, y0},
                                   {x0, y0}, {(x0 + x1) / 2, (y0 + y1) / 2}};
        const double c = std::cos(Rot), s = std::sin(Rot);
        for (int i = 0; i < 10; ++i)
            ram[i] = {P.X + local[i].X * c + local[i].Y * s, P.Y + local[i].X * s - local[i].Y * c};
        return true;
    }
    TRectRam GdsTextRam(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx,
                        double Rot) override {
        return GdsTextRamMP(gds, TxPar, P, Tx, Rot);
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
    // A symbol is the square of half-size mx about its point; with SymbolHalf the rectangle of those half
    // sizes along and across its lettering, turned with the symbol as a text frame is.
    bool SymbRam(const TGdsSymRec& SymPar, TArrDP8& SyRam) override {
        if (FailFont || SymPar.S.symb >= Symbols.size()) {
            std::fill_n(SyRam.begin(), 5, TDPoint{0, 0});
            return false;
        }
        const bool given = SymbolHalf.X > 0;
        const double a = given ? SymbolHalf.X : SymPar.S.mx, b = given ? SymbolHalf.Y : SymPar.S.mx;
        const double c = given ? std::cos(SymPar.Rot) : 1, s = given ? std::sin(SymPar.Rot) : 0;
        const TDPoint local[4] = {{-a, -b}, {-a, b}, {a, b}, {a, -b}};
        const TDPoint& p = SymPar.P;
        for (int i = 0; i < 4; ++i)
            SyRam[size_t(i)] = {p.X + local[i].X * c + local[i].Y * s, p.Y + local[i].X * s - local[i].Y * c};
        SyRam[4] = SyRam[0];
        return true;
    }
    bool GdsSymbRam(TGDSource*, const TGdsSymRec& SymPar, TArrDP8& SyRam) override {
        return SymbRam(SymPar, SyRam);
    }
    bool DrawZnLim(int32_t, int32_t Symb, TDRect& Lim) override {
        if (FailFont || Symb < 0 || size_t(Symb) >= Symbols.size())
            return false;
        Lim = {-1000, -1000, 1000, 1000};
        return true;
    }
    int32_t IndexOfMpSymb(int32_t, const std::string& JmZn) override {
        for (size_t i = 0; i < Symbols.size(); ++i)
            if (Symbols[i] == JmZn)
                return static_cast<int32_t>(i);
        return -1;
    }
    std::string NameOfMpSymb(int32_t, int32_t id) override {
        return id >= 0 && size_t(id) < Symbols.size() ? Symbols[size_t(id)] : std::string();
    }
    int32_t IndexOfMpSymbID(int32_t, int32_t ID) override {
        return ID >= 0 && size_t(ID) < Symbols.size() ? ID : -1;
    }
    void DrawZn(TGDSource*, const TGdsSymRec& SymPar) override {
        Calls.push_back({"DrawZn", SymPar.P, std::to_string(SymPar.S.symb), SymPar.Rot});
    }
    void DrawZnMPJm(TGDSource*, const TGdsSymRec& SymPar, const std::string& Jm) override {
        Calls.push_back({"DrawZnMPJm", SymPar.P, Jm, SymPar.Rot});
    }
    int32_t TxIdToIndex(const std::string& jm) override { return jm == "ZNAN" ? 0 : -1; }
    int32_t IndexToID(int32_t Index) override { return Index == 0 ? 203 : -1; }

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
            const platform::TPoint c = gds->ToScr({P.X + (double(i++) + 0.5) * TxPar.mx, P.Y - TxPar.my / 2});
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
    TDPoint SymbolHalf{0, 0};         // half sizes of the symbol frames along and across; none: squares
    std::vector<TCall> Calls;
};

} // namespace tarvo::test
