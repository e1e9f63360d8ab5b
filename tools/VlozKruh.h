// The circle tool "Vlož kruh": the window of command 131 inserts a circle into the work drawing as a
// line element, through three points or by its centre and radius, with the line tool's point-number
// field, feature, level and colour panels.
#pragma once

#include "tools/VlozLine.h"

class QLineEdit;

namespace tarvo {

constexpr uint32_t GDM_KRUHADDPOINT = 3201; // a confirmed point number of the circle tool

// The circle's input over the work drawing's line input.
class TVlozKruhTool {
public:
    struct TVolby {
        bool JeCislo = true;           // "&C"
        bool NeTestLineHranice = true; // the feature's lines are not tested against control points
        bool Stred = false;            // geometry 4: centre and radius
        bool Zamcen = true;            // "uzamčen": the radius is the typed one
        double Polomer = 5;            // "&Poloměr", metres
    };
    TGdsPoly* G = nullptr;
    TVolby V;
    std::function<void(int32_t ls)> SetActLs;
    std::function<void(bool on)> GeomEnabled; // "&Geometrie"
    std::function<void(double r)> Polomer;   // the radius the pointer gave

    // Every event of command 131; nothing leaves it.
    void VlozKruh(TEventRec& e) noexcept;
    // The point of the drawing's vertex record, typed into the point-number field.
    void PridejBod() noexcept;
    // The radius of a centre-and-radius circle under edit.
    void ApplyPolomer();

    TDPoint Stred;      // the centre, or the first point
    bool JeKrSr = false; // the circle under edit is given by centre and radius

private:
    void Run(TEventRec& e);
    void Press(TEventRec& e);
    void Start();
    void Store(const TDPoint& at);
    void Reset(const TDPoint& at);
    void TakeBack();
    void FeatChanged(const TEventRec& e);
    int32_t Vertices() const;
};

class TFVlozKruh : public TFVlozLine {
public:
    TFVlozKruh();

    void CmdEvent(TEventRec& e) override;

    TVlozKruhTool Kruh;
    QLabel* LabRadius = nullptr;
    QLineEdit* edRadius = nullptr;
    QCheckBox* CbxRadius = nullptr;

protected:
    void ToolEvent(TEventRec& e) override { Kruh.VlozKruh(e); }
    void TypedPoint() override { Kruh.PridejBod(); }
    void FormShow() override;

private:
    void SyncKruh();
    void ApplyGeom();
};

} // namespace tarvo
