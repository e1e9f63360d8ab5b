// What the work drawing needs of the program's global helper (TMainPom of the shell): the status line,
// the protocol pane, the running command with its command record, the drawing under edit, the
// auxiliary drawing and the current coordinate list. The shell's helper derives from the port and is
// bound at start-up; until then a stand-in keeps the fields and shows nothing.
#pragma once

#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "foundation/DSysUtil_Types.h"  // TVariant
#include "foundation/SIGLIB.h"          // TDPoint
#include "platform/Controls.h"          // TCursor
#include "platform/Messages.h"          // TReceiverId

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

class TGDSource;
class TGdsComplexElem;
class TGdsPoly;
class TXyzObj0;
struct TEventRec;
class TFocusControl; // the control of a tool window that takes keyboard input

// The command record of the running command; the work drawing resets it when it starts a command, a
// nested input saves it whole and puts it back.
// The directions of line input, radians: the reference R, the current D and the automatic A.
struct TLineSmer {
    double R = 0, D = 0, A = 0;
};

// The defaults the program gives the technical-map objects it records; null where none is set.
struct TJvfDefaults {
    TVariant Presnost, PresVyska, Level, Ics, IdVlastnika, IdProvZak, IdSpravce, IdProv, IdExterni, NeuplnaData,
        EvCislo, Popis;
};

struct TCmdDataRec {
    uint16_t Stat = 0;    // input step: 0 waiting for the first input
    uint16_t HledPar = 0; // snap mode before the command, restored at its end
    TFocusControl* CmdFocusX = nullptr;
    TObjSelect Obj; // the object picked for the command
    double D1 = 0;
    double D2 = 0;
    TDPoint P1; // the last point taken
    int32_t L1 = 0;
};

class TMainPomPort {
public:
    virtual ~TMainPomPort() = default;

    // The status line: a kept text, and a temporary one.
    virtual void PisStatus(const std::string& text) = 0;
    virtual void TmpStatus(const std::string& text) = 0;
    // A line of the protocol pane; kind 1 is the plain protocol line.
    virtual void AddPrn(int32_t kind, const std::string& text) = 0;
    // Protocol lines written between these are shown at once at the end.
    virtual void PrnBeginUpdate() = 0;
    virtual void PrnEndUpdate() = 0;
    // The helper's receiver on the message bus (messages posted "to TMainPom"); 0 while it has none.
    virtual platform::TReceiverId Receiver() const = 0;
    // Ticks the snap action of the mode (0..9), unticks the others; the mode before.
    virtual uint16_t SetSnap(uint16_t mode) = 0;
    // The broker's cursor: a registered cursor number, -2 the arrow.
    virtual void Set_Cursor(platform::TCursor cursor) = 0;
    // Digitising of the coordinate list.
    virtual bool Digitalizace() const = 0;
    virtual void SetDigitalizace(bool value) = 0;
    // Line input: the automatic direction fix, and bits cleared in the flag word of the active direction.
    virtual void SetFixAutoSmer(bool on) = 0;
    virtual bool FixAutoSmerOn() const = 0;
    // The flag word of the active direction (0x800: the reference was set explicitly), and the active
    // direction set (the broker's Fix_Smer).
    virtual uint32_t FixSmerStavFlags() const = 0;
    virtual void SetFix_Smer(double d) = 0;
    virtual void ClearFixSmerFlags(uint32_t bits) = 0;
    // The magnifier: whether it shows, the point kept for it, and its receiver of GDM_MAGNIFIER (0 none).
    virtual bool LupaShowing() const = 0;
    virtual void SetLupaPoint(const TDPoint& p) = 0;
    virtual platform::TReceiverId LupaReceiver() const = 0;
    // Nested input: a function that sees the map events before the running command and answers false
    // for those it took. Installing saves the command record, cursor, hint, snap and search state;
    // removing (none) puts them back. Without a shell there is none.
    using TVnorenaFn = std::function<bool(TEventRec& e)>;
    virtual void SetVnorena_Fn(TVnorenaFn) {}
    virtual bool HasVnorena_Fn() const { return false; }
    // A drawing is being freed (its parts still whole): an area pick on it ends with it.
    virtual void GdsFreed(TGdsPoly&) {}
    // The modal input of a direction and length runs; the pick of the active direction from an
    // element runs, and one event of it (true when it set a new active direction).
    virtual bool ZadavaSmer() const { return false; }
    virtual bool VybiraSmer() const { return false; }
    virtual bool GetFixSmer(TEventRec&, TGDSource*) { return false; }
    // The lock flags of line input changed (1 direction, 2 automatic direction, 0x10 length): the shell
    // sets them on its broker and ticks its lock actions to match.
    virtual void SetFixEdLineStat(uint8_t) {}
    // The status line's prefix naming the current point-number list.
    virtual std::string PisCisBod() const { return {}; }
    // The technical-map defaults; none without a shell.
    virtual TJvfDefaults JvfDefaults() const { return {}; }
    // The program's file version, which written files name; empty without a shell.
    virtual std::string ProgramVersion() const { return {}; }
    // The fence: its element, none while there is none; deleting it tells every form.
    virtual TGdsComplexElem* GlobFence() { return nullptr; }
    virtual void DeleteFence() {}
    // The command table's locks: the lock bits on every command but those listed, the bits cleared on
    // every command, and every command without a lock bit enabled (the others disabled); a command's
    // check mark. Without a shell there is no table.
    virtual void SetFnLock(const std::vector<uint16_t>& /*except*/, uint8_t /*bits*/) {}
    virtual void FnLockEnabled(uint8_t /*bits*/) {}
    virtual void SetEnabledFnLock() {}
    virtual void SetFnChecked(uint16_t /*cmd*/, bool /*checked*/) {}

    uint16_t Cmd = 0;  // the running command, 0 none
    uint16_t CmdU = 0; // the running user command, 0 none
    TCmdDataRec aC;
    TLineSmer LineSmer;
    // The drawing under edit, set through its one setter (the shell extends it).
    TGdsPoly* wQyd() const { return FwQyd; }
    virtual void SetwQyd(TGdsPoly* drawing) { FwQyd = drawing; }
    TGdsPoly* xQyd = nullptr;     // the auxiliary drawing
    TXyzObj0* wSezObj = nullptr; // the current coordinate list
    bool MysVLupe = false;        // the event comes from the magnifier
    // A map event counts for a tool window: from any view while no magnifier shows, else only from the
    // magnifier's own view.
    bool MysPlati() const { return !LupaShowing() || MysVLupe; }
    double BlDistObj = 0;         // the pick distance of the last event's view, metres
    bool CuzkDostupny = false;    // the start-up connection test reached the web viewing service

private:
    TGdsPoly* FwQyd = nullptr;
};

// The helper without a program: nothing shown or recorded, no receiver, no snap, no magnifier.
// Stand-ins and test doubles derive from it and override what they need.
class TSilentMainPom : public TMainPomPort {
public:
    void PisStatus(const std::string&) override {}
    void TmpStatus(const std::string&) override {}
    void AddPrn(int32_t, const std::string&) override {}
    void PrnBeginUpdate() override {}
    void PrnEndUpdate() override {}
    platform::TReceiverId Receiver() const override { return 0; }
    uint16_t SetSnap(uint16_t) override { return 0; }
    void Set_Cursor(platform::TCursor) override {}
    bool Digitalizace() const override { return false; }
    void SetDigitalizace(bool) override {}
    void SetFixAutoSmer(bool) override {}
    bool FixAutoSmerOn() const override { return false; }
    uint32_t FixSmerStavFlags() const override { return 0; }
    void SetFix_Smer(double) override {}
    void ClearFixSmerFlags(uint32_t) override {}
    bool LupaShowing() const override { return false; }
    void SetLupaPoint(const TDPoint&) override {}
    platform::TReceiverId LupaReceiver() const override { return 0; }
};

// The bound helper, or the stand-in (the shell's own accessor is MainPom()).
TMainPomPort& MainPomPort();
// Binds the shell's helper (nullptr: back to the stand-in, whose fields are then cleared).
void BindMainPomPort(TMainPomPort* helper);
bool MainPomPortBound();

} // namespace tarvo
