/*
 * Loads a list of drawing functions from a text file, looks its entries up and starts the command
 * of a chosen one. A load turns lines into records, appends those that are no duplicates, then
 * sorts by caption and refills two hashes. The hashes map a text to a record position, so they
 * hold just as long as the order does; the searches by key walk the records and work in either
 * order. Starting an entry first ends another running command, by way of the message bus. The
 * second class finds an element among the edge slots kept with a point.
 */
#include "store/DWorkObj_FastFn.h"

#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Text.h" // TrimA, WholeNumberA
#include "foundation/FlagScope.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "store/DWorkObj.h"

#include <cstring>
#include <optional>
#include <vector>

namespace tarvo {

namespace {

constexpr uint32_t MsgFastFnSameCmd = 1276; // to the tool window: the running command takes the entry
constexpr uint32_t MsgFastFnEntry = 1277;   // to the main form, with a copy of the entry
constexpr uint32_t MsgEndCmd = 1332;        // to the main form: end the running command
constexpr size_t MaxFields = 14;

// The fields of an entry line, each trimmed; a trailing ";" adds none.
std::vector<std::string> Fields(std::string_view line) {
    // Empty fields between separators are kept, so that the later ones hold their positions:
    // "A;;3;" gives "A", "" and "3".
    std::vector<std::string> f;
    size_t at = 0;
    while (at < line.size()) {
        const size_t end = line.find(';', at);
        const size_t stop = end == std::string_view::npos ? line.size() : end;
        f.push_back(TrimA(line.substr(at, stop - at)));
        if (end == std::string_view::npos)
            break;
        at = end + 1;
    }
    return f;
}

// Folds a to z alone; any other byte has to be equal as it stands.
bool SameAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        if (up(a[i]) != up(b[i]))
            return false;
    }
    return true;
}

// The order is that of the ANSI bytes, so accented letters come after the ASCII ones and not where
// a dictionary puts them.
CompareType CompCaption(const void* p1, const void* p2) {
    const std::string a = static_cast<const TMenuFastFnRec*>(p1)->Caption.Str();
    const std::string b = static_cast<const TMenuFastFnRec*>(p2)->Caption.Str();
    const int c = a.compare(b); // bytes as unsigned characters
    return CompareType(c < 0 ? -1 : c > 0 ? 1 : 0);
}

CompareType CompFeatX(const void* p1, const void* p2) {
    const auto& a = *static_cast<const TMenuFastFnRec*>(p1);
    const auto& b = *static_cast<const TMenuFastFnRec*>(p2);
    // The first difference decides. Verze_F takes no part, so entries that differ in it alone
    // compare as equal.
    if (const CompareType c = Cmp(a.C_Fn, b.C_Fn))
        return c;
    if (const CompareType c = Cmp(a.IDF, b.IDF))
        return c;
    return Cmp(a.Verze_C, b.Verze_C);
}

// An entry's fields from a list-file line; false when the line gives no entry.
bool EntryOfLine(TFeatureQYD* feats, const std::vector<std::string>& f, TMenuFastFnRec& m) {
    // f[0] and f[1] are read without a check, so the caller must pass at least two fields. After a
    // false m may be partly filled and is to be dropped.
    m = TMenuFastFnRec{};
    m.Caption.Assign(Utf8ToAnsi(f[0]));
    m.NameF.Assign(Utf8ToAnsi(f[1]));
    // The catalogue knows the name without the suffix: "Plot^2" is looked up as "Plot". Without a
    // caret substr takes the whole text.
    const size_t caret = f[1].find('^');
    if (!feats || !feats->GotoName(f[1].substr(0, caret)))
        return false;
    const TFeatureRec& feat = feats->aFeat();
    const uint16_t cmd = FeaTypCommand(feat.Typ);
    if (cmd == 0)
        return false;
    // The suffix counts for centroid types alone: "Plot^2" then gives Verze_C 2, and a suffix that
    // is no whole number rejects the line. Other types ignore it, as does a caret with nothing
    // after it.
    if ((feat.Typ & 0x7F) == Fea_Centr && caret != std::string::npos && caret + 1 < f[1].size()) {
        const auto v = WholeNumberA(std::string_view(f[1]).substr(caret + 1));
        if (!v)
            return false;
        m.Verze_C = uint8_t(*v);
    }
    m.C_Fn = cmd;
    if (f.size() > 2 && !f[2].empty()) {
        const auto v = WholeNumberA(f[2]);
        if (!v)
            return false;
        m.Verze_F = uint8_t(*v);
    }
    m.Typ = feat.Typ;
    m.dh = feat.dh;
    // Fields 3 to 5 replace pen values in the display header just copied from the feature, so the
    // copy has to come first. A field that is absent or no whole number leaves the feature's
    // value.
    if (m.Verze_F != 0) {
        const auto field = [&](size_t i) { return i < f.size() ? WholeNumberA(f[i]) : std::nullopt; };
        if (const auto c = field(3))
            m.dh.PenC = uint8_t(*c);
        if (const auto s = field(4))
            m.dh.PenS = uint16_t(*s);
        if (const auto w = field(5))
            m.dh.PenW = uint8_t(*w);
    }
    m.IDF = feat.IDF;
    m.act = 0;
    m.Hint = feat.Hint;
    return true;
}

} // namespace

TSelFastFnObj::TSelFastFnObj(TAbstractRepos& own) : TMemRec(uint16_t(sizeof(TMenuFastFnRec)), 16, 16), FObj(own) {}

TSelFastFnObj::~TSelFastFnObj() = default;

void TSelFastFnObj::Clear() {
    TMemRec::Clear();
    NmFHash.Clear();
    CaptHash.Clear();
    FLoaded = false;
    FName.clear();
}

int32_t TSelFastFnObj::LoadFromKrlU1(const std::string& name) {
    Clear();
    FName = name;
    if (!platform::FileExists(name)) {
        FModify = false;
        return -1;
    }
    auto file = TxFile::openR(name);
    while (!file->eof()) {
        const std::string raw = file->Readln();
        // An empty read at the end of the file is no line. A last line without a line break still
        // has text and goes on to be parsed.
        if (file->eof() && raw.empty())
            break;
        const std::string line = TrimA(raw);
        if (line.empty())
            continue;
        if (line[0] == ';' || line[0] == '#') {
            const size_t dollar = line.find('$');
            if (dollar == std::string::npos)
                continue;
            const std::string_view rest = std::string_view(line).substr(dollar + 1);
            const size_t eq = rest.find('=');
            // ";$Name=Abc" sets PrjName to "Abc"; "$NAME" without "=" empties it. Other comment
            // lines have no effect.
            if (SameAsciiNoCase(rest.substr(0, eq), "NAME"))
                PrjName = eq == std::string_view::npos ? std::string() : std::string(rest.substr(eq + 1));
            continue;
        }
        const std::vector<std::string> f = Fields(line);
        // The lower bound is what lets EntryOfLine read f[1].
        if (f.size() < 2 || f.size() > MaxFields)
            continue;
        TMenuFastFnRec m;
        if (EntryOfLine(FObj.LFeaM.get(), f, m))
            PridejFn(m);
    }
    FLoaded = true;
    // The positions hashed while appending follow the file's order, so the sort has to refill the
    // hashes. FModify is reset after the loop because PridejFn sets it with every entry it
    // appends.
    SeradCompFnCaption();
    FModify = false;
    return Count();
}

void TSelFastFnObj::PridejFn(const TMenuFastFnRec& rec) {
    // Of equal entries the one already listed stays, with its caption and pens; the hashes and
    // FModify are then left alone.
    for (int32_t i = 0, n = Count(); i < n; ++i) {
        const TMenuFastFnRec& e = *GetItemPtr(i);
        if (e.C_Fn == rec.C_Fn && e.IDF == rec.IDF && e.Verze_C == rec.Verze_C && e.Verze_F == rec.Verze_F)
            return;
    }
    AppendRecord(&rec);
    Post();
    // The new record is taken to be the last one, so the append must not place it by a sort order.
    const int32_t index = Count() - 1;
    NmFHash.Add(rec.NameF.Str(), index);
    CaptHash.Add(rec.Caption.Str(), index);
    FModify = true;
}

int32_t TSelFastFnObj::FindNameF(std::string_view value) const {
    // The hashed texts are ANSI, hence the conversion. The "^" suffix belongs to the text here,
    // unlike in FindFeatureName.
    return NmFHash.ValueOf(Utf8ToAnsi(value));
}

int32_t TSelFastFnObj::FindCaption(std::string_view value) const {
    return CaptHash.ValueOf(Utf8ToAnsi(value));
}

int32_t TSelFastFnObj::Find(const TMenuFastFnRec& key, bool withDh) {
    for (int32_t i = 0, n = Count(); i < n; ++i) {
        const TMenuFastFnRec& e = *GetItemPtr(i);
        if (e.C_Fn != key.C_Fn || e.IDF != key.IDF)
            continue;
        // The display headers are compared byte for byte, so one differing pen value is enough to
        // pass the entry over.
        if (withDh && std::memcmp(&e.dh, &key.dh, sizeof e.dh) != 0)
            continue;
        // The wildcard works one way: a key of 0 accepts an entry of 2, but a key of 2 does not
        // accept an entry of 0.
        if (key.Verze_C == 0 || key.Verze_C == e.Verze_C)
            return i;
    }
    return -1;
}

int32_t TSelFastFnObj::FindInProjekt(const TMenuFastFnRec& x) {
    return Find(x, true);
}

int32_t TSelFastFnObj::FindInProjektBezDH(const TMenuFastFnRec& x) {
    return Find(x, false);
}

int32_t TSelFastFnObj::FindFnRec0(const TElemObj* el) {
    if (!el)
        return -1;
    TMenuFastFnRec key;
    key.C_Fn = FeaTypCommand(el->ElFeat.Typ);
    key.IDF = el->ElFeat.IDF;
    return Find(key, false);
}

int32_t TSelFastFnObj::FindFnRec(const TElemObj* el) {
    if (!el)
        return -1;
    TMenuFastFnRec key;
    key.C_Fn = FeaTypCommand(el->ElFeat.Typ);
    // The id comes from the element's own header, while the command above comes from its catalogue
    // feature.
    key.IDF = el->eh().IDF;
    key.dh = el->dh();
    return Find(key, true);
}

int32_t TSelFastFnObj::FindFeatureName(std::string_view name) {
    const std::string ansi = Utf8ToAnsi(name);
    for (int32_t i = 0, n = Count(); i < n; ++i) {
        const std::string f = GetItemPtr(i)->NameF.Str();
        // Both "Plot" and "Plot^2" answer to "Plot"; the one that comes first in the present order
        // wins.
        if (f.substr(0, f.find('^')) == ansi)
            return i;
    }
    return -1;
}

TMenuFastFnRec* TSelFastFnObj::GetItemPtr(int32_t index) {
    return static_cast<TMenuFastFnRec*>(GetRecPtr(index));
}

void TSelFastFnObj::FillHashes() {
    NmFHash.Clear();
    CaptHash.Clear();
    for (int32_t i = 0, n = Count(); i < n; ++i) {
        const TMenuFastFnRec& e = *GetItemPtr(i);
        NmFHash.Add(e.NameF.Str(), i);
        CaptHash.Add(e.Caption.Str(), i);
    }
}

void TSelFastFnObj::SeradCompFnCaption() {
    // The comparer serves for this one sort and is taken off again. The hashes are filled last,
    // from the final positions.
    SetComp(CompCaption);
    SetComp({});
    FillHashes();
}

void TSelFastFnObj::SeradCompFnFeatX() {
    SetComp(CompFeatX);
    SetComp({});
    // The sort has moved the records, so the hashed positions no longer fit and are dropped
    // instead of pointing to wrong entries.
    NmFHash.Clear();
    CaptHash.Clear();
}

int32_t TSelFastFnObj::GotoFn(int32_t index) {
    if (JeGotoFn || index < 0 || index >= Count())
        return -1;
    // Handling messages below can lead back into this method; while the flag is set such a nested
    // call gets -1.
    const TFlagScope guard(JeGotoFn);
    // A copy, so that the entry stays the same even if the list changes while messages are
    // handled.
    wafn = *GetItemPtr(index);
    const TReposPorts& ports = ReposPorts();
    platform::TMessageBus& bus = platform::MessageBus();
    const uint16_t running = ports.RunningCommand ? ports.RunningCommand() : 0;
    // The running command is not restarted: the form's receiver, if there is one, is told at once,
    // the form takes over the feature id, and the main window gets the entry by a posted message.
    if (running == wafn.C_Fn) {
        if (TReposEditForm* form = FObj.EditForm) {
            if (const platform::TReceiverId to = form->Receiver())
                bus.Send(to, MsgFastFnSameCmd, 0, int64_t(0));
            form->SetActIDF(wafn.IDF);
        }
        bus.Post(bus.MainWindow(), MsgFastFnEntry, 0, wafn);
        return wafn.IDF;
    }
    if (running != 0) {
        bus.Send(bus.MainWindow(), MsgEndCmd, 0, int64_t(running));
        // Lets the messages left by the ending command be handled before the next one starts.
        bus.processPendingMessages();
    }
    if (ports.StartFn)
        ports.StartFn(wafn.C_Fn);
    bus.processPendingMessages();
    return -2;
}

TSelBoHr::TSelBoHr() : TMemRec(uint16_t(sizeof(TVlSelCbParC)), 1024, 1024) {}

// ix is written on a hit alone, so it may be read just after a true. An element present in both
// groups is reported from Kn, which is searched first.
bool TSelBoHr::FindPcInd(int32_t index, int32_t indEl, int32_t& ix, int32_t& typ) {
    typ = -1;
    const auto* r = static_cast<const TVlSelCbParC*>(GetRecPtr(index));
    if (!r)
        return false;
    const auto find = [&](const TLineCentrRec* slots, int32_t used, int32_t group) {
        // The limit of 12 keeps the walk inside the slot arrays whatever count the record holds.
        for (int32_t i = 0; i < std::min(used, 12); ++i)
            if (slots[i].ElInd == indEl) {
                ix = i;
                typ = group;
                return true;
            }
        return false;
    };
    return find(r->Kn, r->nKn, 0) || find(r->Pk, r->nPk, 1);
}

} // namespace tarvo
