// Copies of the drawing into another file or a stream, a changed element stored anew, and the element
// selection kept in the address records.
#include "dgn/model/DgnObjN.h"

#include "dgn/model/DgnObjN_Put.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/DgData_D.h" // the owning source's transformation key
#include "display/DgElem.h"   // fences
#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Numbers.h" // RadZeStupne
#include "foundation/SIGLIB_Transf.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <cmath>
#include <optional>

namespace tarvo {

using namespace dgnput;

namespace {

// Posted to all forms when the selection changed (the shell's GDM_SELECTIONDONE).
constexpr uint32_t SelectionChangedMsg = 1345;

// The end word, then a block up to the next multiple of 512 whose first and last two bytes are 0xFF.
void WriteEndAndPadding(platform::TStream& out) {
    const uint8_t end[2] = {0xFF, 0xFF};
    out.WriteBuffer(end, 2);
    // At position 1000, 1000 % 512 = 488, so a block of 24 bytes brings the file to 1024. On an
    // exact multiple nothing is added.
    const int64_t rest = out.Position() % 512;
    if (rest == 0)
        return;
    std::vector<uint8_t> pad(static_cast<size_t>(512 - rest), 0);
    // The modulo here and the test below keep the indices inside a block of a single byte.
    pad[0] = pad[1 % pad.size()] = 0xFF;
    pad[pad.size() - 1] = pad[pad.size() > 1 ? pad.size() - 2 : 0] = 0xFF;
    out.WriteBuffer(pad.data(), static_cast<int32_t>(pad.size()));
}

bool InRange(const std::vector<uint8_t>& e, size_t n) {
    return e.size() >= n;
}

// A stored plane angle turned by -rho, made non-negative.
int32_t TurnedAngle(const std::vector<uint8_t>& e, size_t at, double rho) {
    // Angles are stored in units of 1/360000 degree: 32400000 is 90 degrees, and a rho of 30
    // leaves 60 to be stored.
    return AngleUnits(GetInt(e, at) / 360000.0 - rho);
}

} // namespace

// The copy's change of the elements: DGN to world, the key, world to DGN; rotation and mean scale.
struct TDgnCopyTransf {
    T2DTransf ToWorld, Key, FromWorld;
    double Rho = 0;   // degrees
    double Scale = 1; // mean of the key's scales
    // The key works in world coordinates, so the point is taken there and back; the order of the
    // three steps matters.
    TDPoint D(double x, double y) const {
        return TransformDP(FromWorld, TransformDP(Key, TransformDP(ToWorld, {x, y})));
    }
    TLPoint P(int32_t x, int32_t y) const {
        const TDPoint d = D(x, y);
        return {DgnSatRound(d.X), DgnSatRound(d.Y)};
    }
};

// Changes the element's bytes in place and gives its new range in r, which the caller stores.
// False means that e was left as it was: a type not handled, too few bytes, or no vertices.
bool TDgnObj::CopyTransform(const TDgnCopyTransf& T, std::vector<uint8_t>& e, TLRect& r) const {
    InitLRectEmpty(r);
    const uint8_t t = e[1] & 0x7F;
    auto pt = [&](size_t at) { LRectIncludePt(MovePoint(e, at, T), r); };
    auto centre = [&](size_t at) { return MoveCentre(e, at, T); };
    auto box = [&](const TDPoint& c, double a) { r = BoxAround(c, a); };
    switch (t) {
    case 2: {
        if (!InRange(e, 92))
            return false;
        std::array<double, 4> m;
        for (size_t i = 0; i < 4; ++i)
            m[i] = GetInt(e, 68 + 4 * i) / double(DgnUnitScale);
        double sx = 0, sy = 0, rot = 0;
        // The matrix is split into scales and a rotation so that only the angle changes, then put
        // together again and stored as scaled integers.
        Matrix2DScaleRot(m, sx, sy, rot);
        const double a = rot - T.Rho * RadZeStupne;
        m = {sx * std::cos(a), -sy * std::sin(a), sx * std::sin(a), sy * std::cos(a)};
        for (size_t i = 0; i < 4; ++i)
            PutInt(e, 68 + 4 * i, DgnSatRound(m[i] * DgnUnitScale));
        const TLPoint o = T.P(GetInt(e, 84), GetInt(e, 88));
        PutInt(e, 84, o.X);
        PutInt(e, 88, o.Y);
        // The cell's own box is kept relative to its origin and is not rewritten. All four corners
        // are put through the new matrix, since after a turn any of them may be the extreme one.
        const int32_t x1 = GetInt(e, 52), y1 = GetInt(e, 56), x2 = GetInt(e, 60), y2 = GetInt(e, 64);
        for (const auto& [x, y] : {std::pair{x1, y1}, std::pair{x2, y1}, std::pair{x2, y2}, std::pair{x1, y2}})
            LRectIncludeXY(DgnSatRound(o.X + m[0] * x + m[1] * y), DgnSatRound(o.Y + m[2] * x + m[3] * y), r);
        return true;
    }
    case 3:
        if (!InRange(e, 52))
            return false;
        pt(36);
        pt(44);
        return true;
    case 4:
    case 6:
    case 11:
    case 22: {
        if (!InRange(e, 38))
            return false;
        const size_t n = std::min<size_t>(DgnLoadU16(&e[36]), (e.size() - 38) / 8);
        for (size_t i = 0; i < n; ++i)
            pt(38 + 8 * i);
        return n > 0;
    }
    case 7:
        if (!InRange(e, 70))
            return false;
        PutInt(e, 58, TurnedAngle(e, 58, T.Rho));
        pt(62);
        return true;
    case 15: {
        if (!InRange(e, 72))
            return false;
        PutInt(e, 52, TurnedAngle(e, 52, T.Rho));
        const double a = GetReal(e, 36) * T.Scale, b = GetReal(e, 44) * T.Scale;
        PutReal(e, 36, a);
        PutReal(e, 44, b);
        // The box reaches the longer semi-axis in every direction, so it covers the ellipse at any
        // rotation without working out the exact limits.
        box(centre(56), std::max(std::fabs(a), std::fabs(b)));
        return true;
    }
    case 16: {
        if (!InRange(e, 80))
            return false;
        const int32_t rot = TurnedAngle(e, 60, T.Rho);
        PutInt(e, 60, rot);
        const double a = GetReal(e, 44) * T.Scale, b = GetReal(e, 52) * T.Scale;
        PutReal(e, 44, a);
        PutReal(e, 52, b);
        const TDPoint c = centre(64);
        // Start and sweep are measured from the ellipse's own axis, so they stay as stored and
        // only the rotation has changed.
        r = LimArc2D(GetInt(e, 36) / 360000.0, DgnAngleToDeg(DgnLoadU32(&e[40])), std::fabs(a), std::fabs(b),
                     rot / 360000.0, c);
        // One unit is added on each side to cover the rounding of the limits; an empty box is left
        // empty.
        if (r.X1 <= r.X2)
            r = {r.X1 - 1, r.Y1 - 1, r.X2 + 1, r.Y2 + 1};
        return true;
    }
    case 17: {
        if (!InRange(e, 60))
            return false;
        PutInt(e, 46, TurnedAngle(e, 46, T.Rho));
        PutInt(e, 38, DgnSatRound(GetInt(e, 38) * T.Scale));
        PutInt(e, 42, DgnSatRound(GetInt(e, 42) * T.Scale));
        // The text box turned with it: the box of its range's corners.
        TLRect old;
        // The old range is read from the element's header, which still holds it because the caller
        // writes r there only after this method returns.
        DgnRangeToInt({DgnLoadU32(&e[4]), DgnLoadU32(&e[8]), DgnLoadU32(&e[12]), DgnLoadU32(&e[16]),
                       DgnLoadU32(&e[20]), DgnLoadU32(&e[24])},
                      old);
        pt(50);
        for (const TLPoint& c : {T.P(old.X1, old.Y1), T.P(old.X2, old.Y1), T.P(old.X2, old.Y2), T.P(old.X1, old.Y2)})
            LRectIncludePt(c, r);
        return true;
    }
    default:
        return false;
    }
}

void TDgnObj::CopyToFile(const std::string& Jm, const TDgnCopyTest& Test, bool Whole) {
    // Writing onto the drawing's own file is refused, as its elements are still being read during
    // the copy. The full names are compared without regard to case.
    if (!Test || platform::UpperCaseUtf8(platform::ExpandFileName(Jm)) == platform::UpperCaseUtf8(platform::ExpandFileName(fName)))
        return;
    std::optional<TDgnCopyTransf> T;
    // T stays empty for a 3D drawing, without an owning source or with an identity key; the
    // coordinates are then copied as they are.
    if (FGDS && !Is3D()) {
        const T2DTransf& K = FGDS->TrKlic();
        double px = 0, py = 0, qx = 0, qy = 0, rot = 0;
        AnalTransf(K, px, py, qx, qy, rot);
        if (!IsIdentityTransf(K))
            T = TDgnCopyTransf{TrObj->ToWorld, K, TrObj->FromWorld, rot / RadZeStupne, (std::fabs(qx) + std::fabs(qy)) / 2};
    }
    // Written beside the target and renamed over it at the end: a failure leaves no partial file.
    WriteFileByStream(Jm, [&](platform::TStream& out) {
        bool headerCopied = false;    // the header the components that follow belong to
        int64_t complexPos = -1;      // a transformed complex header waiting for its range
        std::vector<uint8_t> complexHead;
        TLRect complexBox;
        auto fixComplex = [&] {
            if (complexPos < 0)
                return;
            // If no component gave a range, the header keeps the one it was written with.
            if (complexBox.X1 <= complexBox.X2) {
                // Numbers 0, 1, 3 and 4 are the low X and Y and the high X and Y of the six range
                // values; 2 and 5, the heights, stay unchanged.
                for (const auto& [i, v] : {std::pair{0, complexBox.X1}, std::pair{1, complexBox.Y1},
                                           std::pair{3, complexBox.X2}, std::pair{4, complexBox.Y2}})
                    PutU32(complexHead, 4 + 4 * static_cast<size_t>(i), DgnSwapWordsAdd(v));
                const int64_t end = out.Position();
                out.Seek(complexPos, TSeekOrigin::soBeginning);
                out.WriteBuffer(complexHead.data(), DgnHeaderBytes - 8);
                // Going back to the end is essential, or the next element would be written over
                // the ones already copied.
                out.Seek(end, TSeekOrigin::soBeginning);
            }
            complexPos = -1;
        };
        // Headers whose components are being copied: where their total length lies in the copy, the
        // words of components still to come, and what the components written so far grew by.
        struct TOpenHeader {
            int64_t Pos;
            uint16_t Total;
            int32_t Left;
            int32_t Grown;
        };
        std::vector<TOpenHeader> open;
        const auto closeHeaders = [&](bool all) {
            // Headers can be nested, the innermost last, so closing starts from the back and stops
            // at the first one that still expects components.
            while (!open.empty() && (all || open.back().Left <= 0)) {
                const TOpenHeader h = open.back();
                open.pop_back();
                if (h.Grown == 0)
                    continue;
                const int64_t end = out.Position();
                std::vector<uint8_t> w(2);
                // Only the difference is added to the stored total: 100 words with components
                // grown by 4 become 104. A header whose parts kept their length is not rewritten.
                PutU16(w, 0, static_cast<uint16_t>(h.Total + h.Grown));
                out.Seek(h.Pos, TSeekOrigin::soBeginning);
                out.WriteBuffer(w.data(), 2);
                out.Seek(end, TSeekOrigin::soBeginning);
            }
        };
        const int32_t n = CountRec();
        for (int32_t ind = 1; ind <= n; ++ind) {
            TDgnElement& El = Elem;
            if (!ReadElemHdr(ind, El) || El.ElZru || El.ElLen < 4)
                continue;
            ReadElemTelo(El);
            if (El.ElTyp == 255)
                continue; // the copy writes its own end
            if (!El.ElKom) {
                // An element that is not a component ends the complex one before it, so the
                // waiting range and lengths are settled before anything more is written.
                fixComplex();
                closeHeaders(true);
            }
            const bool graphic = !El.ElNoGraf;
            // The length is taken before Test runs, because Test gets the whole object and may
            // change the length of Elem; the difference is what the open headers must grow by.
            const int32_t before = El.ElLen / 2;
            if (El.ElKom && graphic) {
                // Components share the fate of their header. In a whole copy Test still runs on
                // them, but its result does not drop them.
                if (!headerCopied)
                    continue;
                if (Whole)
                    Test(*this, out);
            } else if (graphic) {
                // When something is selected and the copy is not whole, only selected elements are
                // offered to Test; with no selection all of them are. Elements without graphics
                // are copied untested.
                headerCopied = (Whole || !(FSelObjCount > 0 && !El.ElSelect)) && Test(*this, out);
                if (!headerCopied)
                    continue;
            }
            if (Whole) {
                for (TOpenHeader& h : open) {
                    // Left counts words as they were in the source, so the old length is taken off
                    // it, while the change in length goes to Grown of each header around this
                    // element.
                    h.Left -= before;
                    h.Grown += El.ElLen / 2 - before;
                }
                closeHeaders(false);
            }
            std::vector<uint8_t> e(El.E.begin(), El.E.begin() + El.ElLen);
            const uint8_t t = e[1] & 0x7F;
            if (T && graphic) {
                if (t == 12 || t == 14) {
                    // The range depends on components not yet read, so the header goes out with
                    // its old one, and its position and first bytes are kept for fixComplex.
                    complexPos = out.Position();
                    complexHead.assign(e.begin(), e.begin() + (DgnHeaderBytes - 8));
                    InitLRectEmpty(complexBox);
                } else {
                    TLRect r;
                    if (CopyTransform(*T, e, r) && r.X1 <= r.X2) {
                        for (const auto& [i, v] : {std::pair{0, r.X1}, std::pair{1, r.Y1}, std::pair{3, r.X2},
                                                   std::pair{4, r.Y2}})
                            PutU32(e, 4 + 4 * static_cast<size_t>(i), DgnSwapWordsAdd(v));
                        if (El.ElKom && complexPos >= 0) {
                            LRectIncludeXY(r.X1, r.Y1, complexBox);
                            LRectIncludeXY(r.X2, r.Y2, complexBox);
                        }
                    }
                }
            }
            const int64_t at = out.Position();
            out.WriteBuffer(e.data(), static_cast<int32_t>(e.size()));
            // The total length of a complex header counts its own words beyond the first 19 and every
            // component's: the components' words are the rest.
            if (Whole && DgnComplexHeaderType(t) && El.ElLen >= 38) {
                const uint16_t total = DgnLoadU16(&e[36]);
                // With a total of 100 and a header of 24 words, 5 of its own words are counted, so
                // 100 + 19 - 24 = 95 remain for the components. Grown starts with the header's own
                // change.
                open.push_back({at + 36, total, total + 19 - before, El.ElLen / 2 - before});
                // A header without components has nothing left to wait for and is closed at once.
                closeHeaders(false);
            }
        }
        // The last complex element has no successor to close it, so it is settled here, before the
        // end word.
        closeHeaders(true);
        fixComplex();
        WriteEndAndPadding(out);
    });
}

// Fits as the Test of CopyToFile: it writes nothing itself and accepts the element just read when
// it meets the selection definition.
bool TDgnObj::CopyDgn1(TDgnObj& a, platform::TStream& /*OutF*/) {
    return a.InSelDef(a.Elem);
}

// With no test set, every element is accepted.
bool TDgnObj::InSelDef(const TDgnElement& El) const {
    return !SelDefTest || SelDefTest(El);
}

void TDgnObj::CopyToStream(platform::TStream& Stream, bool NoData) {
    const int32_t n = CountRec();
    for (int32_t ind = 1; ind <= n; ++ind) {
        TDgnElement& El = Elem;
        if (!ReadElemHdr(ind, El) || El.ElZru || El.ElLen < 4 || El.ElTyp == 255)
            continue;
        ReadElemTelo(El);
        // NoData leaves only the elements without graphics, such as the drawing's settings.
        if (NoData && !El.ElNoGraf)
            continue;
        // The attributes are removed in memory only, from the element just read; the length
        // written is the one El has after the call.
        EraseDbAtr(El, 0xFFFF, 0xFFFF, 0);
        Stream.WriteBuffer(El.E.data(), El.ElLen);
    }
    WriteEndAndPadding(Stream);
}

void TDgnObj::UlozZmenu() {
    if (ErrWriteDgn || Elem.El_Ind < 1 || Elem.ElLen < DgnHeaderBytes)
        return;
    // The index and type are noted before MoveElem, which appends records, as the walk over the
    // components starts from them.
    const int32_t first = Elem.El_Ind;
    const uint8_t t = Elem.E[1] & 0x7F;
    if (MoveElem(Elem) && (t == 2 || t == 12 || t == 14)) {
        // The components that follow the header move with it.
        TDgnElement C;
        // The components are read into C, so Elem is not used for the walk. CountRec is asked anew
        // each turn because every move adds a record; the first record that is not a component
        // ends the walk.
        for (int32_t ind = first + 1; ind <= CountRec(); ++ind) {
            if (!ReadElemHdr(ind, C) || !C.ElKom)
                break;
            if (C.ElZru)
                continue;
            if (!ReadElemTelo(C) || !MoveElem(C))
                break;
        }
    }
    // One flush serves the header and all its components.
    SyncFile();
}

// Marks the old element as deleted in the drawing and in its address record, then appends the
// bytes of El as a new element. False when a record cannot be read or a write fails.
bool TDgnObj::MoveElem(const TDgnElement& El) {
    TDgnElAdr a;
    if (!ReadAdr(El.El_Ind, a))
        return false;
    std::vector<uint8_t> e(El.E.begin(), El.E.begin() + El.ElLen);
    try {
        uint8_t head[2];
        DgnFil->Seek(a.DAdr, TSeekOrigin::soBeginning);
        DgnFil->ReadBuffer(head, 2);
        // The top bit of the second byte marks a deleted element; the type in the lower seven bits
        // stays, so 0x04 becomes 0x84.
        head[1] |= 0x80;
        DgnFil->Seek(a.DAdr, TSeekOrigin::soBeginning);
        DgnFil->WriteBuffer(head, 2);
        // Set as soon as the drawing has changed, so that the flush is still due if the address
        // record cannot be written.
        FUnsynced = true;
        a.eTyp |= 0x80;
        AdrFil->WriteRecNum(&a, El.El_Ind);
    } catch (const std::exception&) {
        ErrWriteDgn = true;
        return false;
    }
    const bool was = bcomplex;
    // AppendElem has to see whether this element is a component, which the top bit of its first
    // byte tells; the former state is put back afterwards.
    bcomplex = e[0] & 0x80;
    const bool ok = AppendElem(e, true, false) >= 0;
    bcomplex = was;
    return ok;
}

// Replaces the selection by the elements listed. The surrounding update pair holds back the
// separate messages of the steps, so one is posted at the end.
bool TDgnObj::SelectElemFromList(const std::vector<int32_t>& L) {
    BeginUpdateSelObj();
    ClearSelect();
    int32_t n = 0;
    TDgnElement El;
    for (const int32_t ind : L) {
        TDgnElAdr a;
        // Components, elements without graphics and deleted ones are passed over. The mark 0x40
        // also catches repeats: the list 5, 5, 9 counts 2.
        if (!ReadElemHdr(ind, El) || El.ElKom || El.ElNoGraf || El.ElZru || !ReadAdr(ind, a) || (a.eLev & 0x40))
            continue;
        a.eLev |= 0x40;
        AdrFil->WriteRecNum(&a, ind);
        ++n;
    }
    SetSelObjCount(n);
    EndUpdateSelObj(true);
    return n > 0;
}

void TDgnObj::BeginUpdateSelObj() {
    ++FUpdateSelObjCount;
}

void TDgnObj::EndUpdateSelObj(bool SendMsg) {
    // Only the outermost End goes on to flush and post; an End without a Begin is ignored, so the
    // counter cannot fall below zero.
    if (FUpdateSelObjCount == 0 || --FUpdateSelObjCount > 0)
        return;
    SyncFile();
    if (SendMsg)
        platform::MessageBus().PostToAllForms(SelectionChangedMsg, 0, int64_t{0});
}

// True also when nothing waits to be written. After a failed flush FUnsynced stays set, so a later
// call tries again.
bool TDgnObj::SyncFile() {
    if (!FUnsynced || !DgnFil)
        return true;
    try {
        DgnFil->Flush();
    } catch (const std::exception&) {
        ErrWriteDgn = true;
        return false;
    }
    FUnsynced = false;
    return true;
}

// Clearing the flag keeps a later SyncFile from flushing what was dropped.
void TDgnObj::DropUnsynced() {
    FUnsynced = false;
    if (DgnFil)
        DgnFil->Discard();
}

void TDgnObj::SetSelObjCount(int32_t Value) {
    // The message depends on the count alone: outside an update, a different selection of the same
    // size posts nothing.
    if (Value == FSelObjCount)
        return;
    FSelObjCount = Value;
    if (FUpdateSelObjCount == 0)
        platform::MessageBus().PostToAllForms(SelectionChangedMsg, 0, int64_t{0});
}

// Tests whether the element in Elem meets the fence line by line. Types other than lines, line
// strings and shapes are not tested and count as meeting it.
bool TDgnObj::FencePresah(TGdsComplexElem& Fence) {
    const uint8_t t = Elem.ElTyp % 100;
    if (t != 3 && t != 4 && t != 6)
        return true;
    std::vector<TDPoint> v;
    if (t == 3) {
        // The two ends, after three coordinates each in a 3D file.
        const size_t step = Is3D() ? 12 : 8;
        // Both ends must be present: 36 + 2 * 8 = 52 bytes in 2D, 36 + 2 * 12 = 60 in 3D.
        if (Elem.ElLen < static_cast<int32_t>(36 + 2 * step))
            return false;
        for (size_t at : {size_t{36}, 36 + step})
            v.push_back(XYToWorld({DgnStoredInt(DgnLoadU32(&Elem.E[at])), DgnStoredInt(DgnLoadU32(&Elem.E[at + 4]))}));
    } else {
        ElemVertices(Elem, v);
    }
    // One segment that meets the fence is enough; with fewer than two vertices there is no segment
    // and the answer is false.
    for (size_t i = 1; i < v.size(); ++i)
        if (Fence.TestLine(v[i - 1], v[i]) > 0)
            return true;
    return false;
}

} // namespace tarvo
