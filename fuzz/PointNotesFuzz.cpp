// The notes side file of a coordinate list (.XYP2 beside an .XYZ2, .XYP beside an .XYZ): the list of
// three points opened for editing with the given notes file, which indexes every note; each indexed
// note read, a note changed, renumbered and deleted, as the list's editing does.
#include "fuzz/FuzzTarget.h"

#include "foundation/DCisBod.h"
#include "foundation/DMemRec.h"
#include "foundation/DStream.h"
#include "foundation/DSysUtil_Compare.h"
#include "pointlists/DGseRoot.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "pointlists/SezXYZ0_Seznamy.h"
#include "platform/Messages.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

namespace tarvo::fuzz {
namespace {

TCisloBoduK Number(uint16_t bo) {
    return MakeCisloBoduM2(-1, 1230, 5, bo, 0);
}

void StartLists() {
    CreateCompareObj();
    ResetGseRootSettings();
    platform::MessageBus().Reset();
    SezObjHooks() = TSezObjHooks{};
}

// The bytes of a list of three points of the kind, made once.
const std::string& ListBytes(const std::string& ext) {
    static std::map<std::string, std::string> made;
    std::string& bytes = made[ext];
    if (!bytes.empty())
        return bytes;
    const std::string name = FuzzFolder() + "/list" + ext;
    std::filesystem::remove(name);
    {
        std::unique_ptr<TXyzDataXYZ_0> list;
        if (ext == ".XYZ")
            list = std::make_unique<TXyzDataXYZ>();
        else
            list = std::make_unique<TXyzDataXYZ_2>();
        std::string lok = "Praha";
        uint8_t orez = 1;
        list->InitHdr(name, fmCreate, lok, orez, 7, {});
        for (uint16_t n = 1; n <= 3; ++n) {
            TDSezRec_2 b;
            InitBodrs(b);
            b.CbN.SetC12(Number(n));
            b.XY = {740000.0 + n, 1040000.0 + 2 * n};
            b.BStatS = bsXY;
            list->AddBod(b);
        }
        list->FlushData();
    }
    bytes = ReadFuzzFile(name);
    return bytes;
}

void EditNotes(const std::string& ext, const std::string& notesExt, const uint8_t* data, size_t size) {
    const std::string& list = ListBytes(ext);
    const std::string name = WriteFuzzFile("fuzz" + ext, reinterpret_cast<const uint8_t*>(list.data()), list.size());
    WriteFuzzFile("fuzz" + notesExt, data, size);
    std::string lok = "Praha";
    uint8_t orez = 1;
    auto l = CreateSezObj(name, fmOpenReadWrite | fmShareDenyWrite, lok, orez, 7, 0, {});
    if (!l || !l->XYZData()->SezPozn)
        return;
    TSezPozn& notes = *l->XYZData()->SezPozn;
    if (TMemRec* idx = notes.CbIdx())
        for (int32_t i = 0; i < idx->Count(); ++i) {
            TSezPoznIdxN e;
            idx->ReadRec(&e, i);
            TCisloBoduK cb;
            std::string text;
            notes.GetPozn(e.Addr, cb, text);
        }
    notes.AppendP(Number(2), "poznámka");
    notes.ZmenaCislaB(Number(2), Number(7));
    notes.DelPoznIdx(Number(1));
}

void ReadNotes(const uint8_t* data, size_t size) {
    StartLists();
    EditNotes(".XYZ2", ".XYP2", data, size);
    EditNotes(".XYZ", ".XYP", data, size);
}

// Notes in the 14-byte heads of an .XYP2 (area, the number's four words, the length), then a changed
// note whose old head has its length negated.
std::vector<std::string> PointNotesSeeds() {
    std::string b;
    const auto note = [&b](uint16_t bo, int16_t len, const std::string& text) {
        const int32_t kat = -1;
        const uint16_t w[4] = {1230, 5, bo, 0};
        b.append(reinterpret_cast<const char*>(&kat), 4);
        b.append(reinterpret_cast<const char*>(w), 8);
        b.append(reinterpret_cast<const char*>(&len), 2);
        b += text;
        b += '\0';
    };
    note(1, 4, "roh ");
    note(2, -3, "old");
    note(2, 5, "plot ");
    return {b};
}

TARVO_FUZZ_TARGET("PointNotes", ReadNotes, PointNotesSeeds);

} // namespace
} // namespace tarvo::fuzz
