// The VFK export of the soil-quality map checked end to end on a real X display (run under xvfb-run): the
// outside sample's drawing made with the program's catalogue in which the BPEJ boundaries are soil-quality
// boundary lines, one of them cancelled in VFK editing and a new code text added, as notes under edit linked
// to the sample's work database; the exporter's support files are in the user's data folder as the VFK
// import leaves them. "&Poznámky" → "Export" → "VFK - BONITY" shows "Elementy pro export Linie=… Popis=…"
// (the screen kept beside the check), "Export NVF" and the save dialog write the file, and GDAL reads the
// cancelled line's HBPEJ row (context 1) and the new text's OBPEJ row from it.
//
// Usage: tarvo_xvfb_bonity <path of the tarvo program>
#include "cadastre/db/tests/KnTestDb.h" // ExportVseDb, UnzipExportVse
#include "cadastre/register/LyxDm.h"
#include "cadastre/vfk/VFKOBJ.h"
#include "cadastre/vfkexp/tests/VfkExpTestSupport.h" // LoadTypes
#include "platform/Db.h"
#include "platform/testsupport/TestFiles.h" // RunTool
#include "shell/e2e/VfkDrawingMaker.h"
#include "shell/e2e/XvfbSupport.h"
#include "store/FeatQyd.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <filesystem>
#include <string>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// The program's catalogue with the BPEJ boundaries (code 1040) of topology kind 3, bit 0x20 of the second
// mask word: the soil-quality boundary lines.
std::string BonityCatalogue(const std::string& folder) {
    TFeatureQYD f(nullptr);
    f.LoadFromBin(TARVO_LYXFEAT);
    const int32_t at = f.FindLyxFea(1040);
    if (at < 0)
        return {};
    auto* rec = static_cast<TFeatureRec*>(f.FM_().GetRecPtr(at));
    rec->TopN = 3;
    rec->MskT.M |= 0x20u << 16;
    const std::string file = folder + "/LyxFeatBon.bin";
    f.SaveToBin(file);
    return file;
}

} // namespace

int main(int argc, char** argv) {
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    const QString& home = check.home;
    if (ExportVseDb().empty()) {
        std::printf("no outside test data: skipped\n");
        return 0;
    }
    PrepareHome(home);
    // The support files as the VFK import of the sample leaves them in the user's data folder.
    const QString docs = home + "/Documents/OrvanCz";
    QDir().mkpath(docs + "/Vfk");
    {
        TVFKObj v;
        v.InitOpenOld(UnzipExportVse(home.toStdString()));
        const std::string made = v.NaplnStructVfk(home.toStdString());
        for (const char* name : {"/Vfk/VfkStruct.bin", "/Vfk/VfkStruct6.bin"})
            std::filesystem::copy_file(made, (docs + name).toStdString(),
                                       std::filesystem::copy_options::overwrite_existing);
        platform::TDbConnection db(ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
        TTYPPPDMem types;
        LoadTypes(db, types);
        types.SaveToFile((docs + "/Vfk/VfkTYPPPD.bin").toStdString());
    }
    TDrawingMaker maker;
    const std::string catalogue = BonityCatalogue(home.toStdString());
    const std::string drawing =
        catalogue.empty() ? std::string() : maker.MakeFromSample(home.toStdString(), catalogue);
    const std::string db = home.toStdString() + "/Export_vse.sqlite";
    int64_t cancelled = 0;
    const bool changed = !drawing.empty() && maker.Edit(drawing, [&](TGdsPoly& g) {
        TAbstractRepos& r = *g.Repos();
        r.StartObjInKatTyp(NoLimits(), true, r.wSt, ElemTypes({115, 121}), Levels1To127());
        int32_t line = 0;
        while (!line && r.NextObjektRO(r.wSt)) {
            TFeatureRec f;
            if (r.LFeaM->GetFeat(r.wSt.ActObj->IdfEl(), f) && f.LyxFea == 1040 && f.TopN == 3 &&
                r.wSt.ActObj->GetElAtrI64(4106) > 0)
                line = int32_t(r.wSt.ActObj->ElInd);
        }
        if (!line || !r.GotoElInd(line, r.St))
            return;
        cancelled = r.St.ActObj->GetElAtrI64(4106);
        r.St.ActObj->eh().EFlag |= EFlagVfkZrus;
        r.St.ActObj->ElStat |= esAll;
        r.SaveElement(*r.St.ActObj, false);
        const int32_t at = r.LFeaM->FindLyxFea(1042);
        if (at < 0)
            return;
        TElemObj t(&r, ToTypElem(2, 17));
        r.InitFeatText(t, r.LFeaM->Features()[size_t(at)]);
        t.SetXYD(DRectCenter(r.Limits()));
        t.SetElTxt("50100");
        t.ElStat |= esAll;
        r.AddObj(t);
    });
    const QString notes = home + "/Export_vse.POG";
    Check(
        changed && cancelled > 0 && std::filesystem::copy_file(drawing, notes.toStdString()) &&
            maker.LinkCopy(drawing, notes.toStdString(), db),
        "the sample's drawing with a cancelled boundary and a new code becomes notes linked to its database");
    if (!changed || cancelled <= 0)
        return Outcome();

    const std::string channel = "xvfbbonity" + std::to_string(QCoreApplication::applicationPid());
    QProcess program;
    StartOnNotesUnderEdit(program, check.tarvo, home, notes, channel);
    const QString pid = QString::number(program.processId());
    WaitForTheMainWindowAlone(program);
    Check(!WaitForStillScreen(program, 120000).isNull(), "the drawing shows");
    const QString main = MainWindowOf(pid);
    const QRect bar = WindowRect(main).adjusted(0, 0, 0, -(WindowRect(main).height() - 60));
    const QRect screen(0, 0, 1280, 1024);
    FocusMainWindow(program);
    Check(ClickText(QString::fromUtf8("Poznámky"), bar), "the drawing menu \"&Poznámky\" is there");
    Check(ClickText("Export", screen), "its submenu \"Export\" shows");
    Check(ClickText("VFK - BONITY", screen), "its item \"VFK - BONITY\" shows");
    const QString window = WaitForWindowNamed(pid, "Elementy pro export Linie=", 120000);
    Check(!window.isEmpty(), "the window \"Elementy pro export Linie=… Popis=…\" shows");
    if (window.isEmpty()) {
        for (const QString& w : VisibleWindows(pid))
            std::printf("  window: %s\n", WindowName(w).toUtf8().constData());
        GrabScreen().save(QDir::currentPath() + "/tarvo-xvfb-bonity-fail.png");
        return Outcome();
    }
    Check(WindowName(window).contains("Popis=1"), "it counts the new code text");
    Xdotool({"windowmove", "--sync", window, "300", "200"});
    Xdotool({"windowraise", window});
    Settle(800);
    const QString kept = QDir::currentPath() + "/tarvo-xvfb-bonity.png";
    QFile::remove(kept);
    GrabScreen().save(kept);

    // The dialog proposes the drawing's name with "_imBon.vfk"; its proposal is taken.
    const QString output = home + "/Export_vse_imBon.vfk";
    FocusWindow(window);
    const QStringList shown = VisibleWindows(pid);
    Check(ClickTextIn(program, window, "Export NVF"), "\"Export NVF\" shows");
    const QString saveDialog = NewWindowIn(WaitForNewWindow(program, shown, shown), shown);
    Check(!saveDialog.isEmpty(), "the save dialog shows");
    FocusWindow(saveDialog);
    Settle(500);
    Xdotool({"key", "Return"});
    Check(WaitForFile(program, output), "the export file is written");
    const std::string gdalDb = home.toStdString() + "/bonity.db";
    const std::string rows = RunTool("OGR_VFK_DB_NAME='" + gdalDb + "' ogrinfo -ro -al -q '" +
                                     output.toStdString() + "' HBPEJ 2>&1");
    // Exactly one row: the cancelled line's identifier with context 1.
    int32_t rusene = 0;
    for (size_t at = rows.find("OGRFeature(HBPEJ)"); at != std::string::npos;) {
        const size_t next = rows.find("OGRFeature(HBPEJ)", at + 1);
        const std::string row = rows.substr(at, next == std::string::npos ? std::string::npos : next - at);
        const bool id =
            row.find(" ID (Integer64) = " + std::to_string(cancelled) + "\n") != std::string::npos ||
            row.find(" ID (Integer) = " + std::to_string(cancelled) + "\n") != std::string::npos;
        rusene += id && row.find("PRIZNAK_KONTEXTU (Integer) = 1\n") != std::string::npos ? 1 : 0;
        at = next;
    }
    Check(rusene == 1, "GDAL reads the cancelled line's one HBPEJ row of context 1");
    const std::string texts = RunTool("OGR_VFK_DB_NAME='" + gdalDb + "' ogrinfo -ro -al -q '" +
                                      output.toStdString() + "' OBPEJ 2>&1");
    Check(texts.find("50100") != std::string::npos, "GDAL reads the new code text's OBPEJ row");
    Check(EndThroughTheChannel(program, channel) == 0, "it ends with exit code 0");
    return Outcome(kept);
}
