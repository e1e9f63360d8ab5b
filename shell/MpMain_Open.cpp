/*
 * Opens drawings, coordinate lists and file lists, whether they come from the attach dialog, a
 * drop, a recent-file click or a posted message. OpenFileByExt deals with one name; OpenShown
 * wraps it so that an exception becomes a message and the caller can go on. A file list is not
 * opened itself: its names are appended to the main record's OpenList, which OpenListedFiles then
 * walks and empties. Callers therefore check OpenList after opening a name, and call
 * ShowOpenedData once something was attached. FListDepth and FListsRead are shared along this path
 * and keep nested lists from running on without end.
 */
#include "shell/MpMain_Open.h"
#include "shell/ShellLoop.h"

#include "display/DGBroker.h"
#include "display/DgData.h"
#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Files.h"   // FileKindByExt, FileExtVersion
#include "foundation/DSysUtil_Records.h" // InitDataLoadPar
#include "platform/Messages.h"
#include "platform/Files.h" // FindStoredFile
#include "platform/Path.h"
#include "platform/Sound.h"
#include "shell/DMainPom.h"
#include "shell/MruList.h"
#include "shell/OpenByExt.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellMessages.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "workdrawing/DWorkGds.h"

#include <QString>

#include <algorithm>

namespace tarvo {

using platform::MessageBus;

// Numbers of the commands AfterOpened makes visible once a .POG is opened for editing.
const std::vector<uint16_t> NotesCommands = {62, 141, 114, 131, 67, 71, 130, 155, 135, 85, 203, 150};

namespace {

constexpr int32_t MaxListDepth = 8; // lists inside lists
constexpr size_t MaxName = 255;
constexpr uint8_t okReference = 0, okEdit = 2;

// Goes through QString so that accented letters are raised too; extensions and list names are
// compared in this form.
std::string Upper(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toUpper().toStdString();
}

// Every open, refusal and skip leaves its line in the protocol.
void Protocol(const std::string& line) {
    MainPom().AddPrn(1, line);
}


} // namespace

// ---- opening by extension -------------------------------------------------------------------------

bool TMainOpen::OpenFileByExt(const std::string& name, bool readOnly) {
    TMainPom& pom = MainPom();
    // False from this method means that no source was attached here, not that something failed: an
    // import, a window opener and a file list all return it after doing their work.
    if (FileKindByExt(name) == 1) {
        OpenVfk(name);
        return false;
    }
    const std::string ext = Upper(platform::ExtractFileExt(name));
    if (const TWindowOpener* window = OpenTable().FindWindow(ext)) {
        (*window)(name);
        return false;
    }
    // Comes after the window openers, so a name they handle can be opened again, while a drawing
    // is attached to the broker once.
    if (pom.GDB->FindSourceName(name) >= 0) {
        Protocol("Výkres je již připojen: " + name);
        return false;
    }
    InitDataLoadPar(FileExtVersion(ext), 8, false);
    LastExt = ext;
    if (ext == ".KUK") {
        // Reading a list just appends to OpenList; the caller has to walk it. The depth is 0
        // outside a walk and 1 for the names a walk starts with, so a list met at depth 8 is
        // passed over silently.
        if (FListDepth < MaxListDepth)
            ReadFileList(name);
        return false;
    }
    const TSourceCtor* ctor = OpenTable().Find(ext);
    if (!ctor) {
        Protocol("Nepodporovaný typ souboru: " + name);
        return false;
    }
    TGDSource* source = (*ctor)(*pom.GDB, name, readOnly);
    if (!source) {
        Protocol("Soubor nelze otevřít: " + name);
        return false;
    }
    AfterOpened(ext, *source, readOnly);
    // Tells the state the source really has, which may be read-only even though editing was asked
    // for.
    Protocol((source->Gds_RO() ? "Připojen výkres: " : "Otevřen pro editaci: ") + name);
    // The condition covers the whole comparison: a .POG opened for editing goes to MruOpen,
    // everything else to MruPripoj. Either list may be unset.
    if (TMruList* list = ext == ".POG" && !readOnly ? MruOpen : MruPripoj)
        list->Add(name);
    if (UpdateMenuItems)
        UpdateMenuItems();
    return true;
}

// Turns an exception from opening into a protocol line, a message and false, so one bad file
// doesn't stop the rest of a batch.
bool TMainOpen::OpenShown(const std::string& name, bool readOnly) {
    try {
        return OpenFileByExt(name, readOnly);
    } catch (const std::exception& e) {
        Protocol("Soubor nelze otevřít: " + name + " - " + e.what());
        ShellDialogs().ShowMessage(e.what());
        return false;
    }
}

// The same shield for a request that has no single file name; it shows the message but writes no
// protocol line.
void TMainOpen::Shown(const std::function<void()>& request) {
    try {
        request();
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
    }
}

// Ties a freshly attached source into the rest of the program by its extension; an extension not
// named here needs nothing more. The pointers stored here refer to the source itself, not to a
// copy.
void TMainOpen::AfterOpened(const std::string& ext, TGDSource& source, bool readOnly) {
    TMainPom& pom = MainPom();
    if (ext == ".QYO" || ext == ".QYO2" || ext == ".QYO5") {
        pom.QYOList.push_back(&source);
    } else if (ext == ".POG" && !readOnly) {
        pom.SetwQyd(dynamic_cast<TGdsPoly*>(&source));
        NotesTextToFontWindow();
        // The action table or a single action may be absent, so both are tested before use.
        if (TFCmdLst* table = CmdLstPtr()) {
            for (uint16_t n : NotesCommands)
                if (TCmdAction* a = table->Fn(n))
                    a->SetVisible(true);
            if (TCmdAction* a = table->Fn(70))
                a->SetVisible(true);
        }
    } else if (ext == ".VRG") {
        if (WRegGds)
            *WRegGds = &source;
    } else if (ext == ".TBM" || ext == ".SID") {
        // Counts each raster of these two kinds, while WRas refers to the one opened last.
        ++pom.PocTbm;
        if (WRas)
            *WRas = &source;
    } else if (ext == ".XYZ" || ext == ".XYZ2" || ext == ".XY15" || ext == ".SEZ" || ext == ".DAT" || ext == ".CRD") {
        source.CreateGridObj(); // the list's window
    }
}

void TMainOpen::OpenVfk(const std::string& name) {
    // The database is expected beside the import file: "a.vfk" gives "a.sqlite". If it exists, any
    // answer but Yes leaves it untouched and starts no import.
    const std::string db = platform::ChangeFileExt(name, ".sqlite");
    if (platform::FileExists(db)) {
        const std::string text = db + "\r" + "Databáze již existuje" + "\r" + "Chcete ji prřpsat novým importem VFK ?";
        if (ShellDialogs().MessageDlg(nullptr, "Varování", text, TMsgDlgType::mtWarning, mbYes | mbNo) != mrYes)
            return;
    }
    if (VfkImport)
        VfkImport(name);
}

bool TMainOpen::OpenFileMru(const std::string& name, bool readOnly) {
    bool opened = OpenShown(name, readOnly);
    // A list name has returned false by now but filled OpenList. The walk stands first in the
    // condition, because with "opened" in front a true value would skip it and leave the names
    // waiting.
    if (!MainPom().OpenList.empty())
        opened = OpenListedFiles() > 0 || opened;
    if (opened) {
        // For a list this records the list file; its drawings were recorded one by one as they
        // opened.
        if (MruPripoj)
            MruPripoj->Add(name);
        MainPom().DataPath = platform::ExtractFilePath(name);
    }
    return opened;
}

// The list grows while it is worked through (lists inside lists), so it is walked by index.
int32_t TMainOpen::OpenListedFiles() {
    TMainPom& pom = MainPom();
    int32_t count = 0;
    // Runs parallel to OpenList and holds the nesting of each entry; names waiting at the start
    // have 0.
    std::vector<int32_t> depth(pom.OpenList.size(), 0);
    // Cleans up on every way out, exceptions included. It is declared before the loop frame and so
    // destroyed after it, when the main record may already be gone; hence the pointer test.
    struct TEnd {
        TMainOpen& O;
        ~TEnd() {
            if (TMainPom* p = MainPomPtr())
                p->OpenList.clear();
            O.FListsRead.clear();
            O.FListDepth = 0;
        }
    } end{*this};
    // The user acts between the files; the end of the program asked for meanwhile stops the walk and
    // is carried out after it.
    const platform::TLoopFrame frame;
    for (size_t i = 0; i < pom.OpenList.size() && !ProgramEndRequested(); ++i) {
        // Copied, because opening a list appends to OpenList and may move its elements, which
        // would leave a reference dangling.
        const TOpenListRec rec = pom.OpenList[i];
        FListDepth = depth[i] + 1;
        if (OpenShown(rec.Name, rec.Kind == okReference))
            ++count;
        // Gives the names added by this entry one level more than its own. A list at index 0 that
        // brings three names turns {0} into {0,1,1,1}; entries already present keep their depth.
        depth.resize(pom.OpenList.size(), depth[i] + 1);
        platform::PumpEvents();
    }
    return count;
}

void TMainOpen::ShowOpenedData() {
    TMainPom& pom = MainPom();
    // With windows to draw in, the data are redrawn; otherwise a map window is requested. The
    // message is posted and then processed at once, so the work isn't left for the main loop.
    if (pom.PocetGrOken() > 0) {
        pom.GDB->ClearFitAll();
        MessageBus().Post(MessageBus().MainWindow(), GDM_REDRAWALL);
    } else {
        MessageBus().Post(MessageBus().MainWindow(), GDM_NEWMAPWIN);
    }
    MessageBus().processPendingMessages();
}

// True means the message was one of these, even if its payload had the wrong type and nothing was
// done.
bool TMainOpen::HandleMessage(platform::TMessage& m) {
    switch (m.Msg) {
    case GDM_OPENMRU:
        // The payload is itself a pointer, so two tests are needed: that the type matches and that
        // the pointer is not null. WParam 0 asks for read-only, as MruClick posts it.
        if (const auto* name = std::any_cast<const std::string*>(&m.LParam); name && *name)
            if (OpenFileMru(**name, m.WParam == 0))
                ShowOpenedData();
        return true;
    case GDM_OPENLIST:
        if (OpenListedFiles() > 0)
            ShowOpenedData();
        return true;
    case GDM_OPENLYXDB:
        if (const auto* request = std::any_cast<TOpenLyxDbRequest>(&m.LParam))
            Shown([&] { OpenLyxDb(m.WParam, request->Database); });
        return true;
    default:
        return false;
    }
}

// ---- file lists ------------------------------------------------------------------------------------

int32_t TMainOpen::ReadFileList(const std::string& listFile) {
    const std::string key = Upper(listFile);
    // A list already read in this round adds nothing, so two lists that name each other come to an
    // end. The mark is removed when the walk ends or a drop has been taken in.
    if (!FListsRead.insert(key).second)
        return 0;
    auto in = TxFile::openR(listFile);
    const std::string folder = platform::ExtractFilePath(listFile);
    TMainPom& pom = MainPom();
    int32_t count = 0;
    for (;;) {
        std::string line = in->Readln();
        // Ends on an empty read at the end of the file; a blank line in the middle goes on. A last
        // line without a line break is still used, and the test at the bottom then leaves the
        // loop.
        if (in->eof() && line.empty())
            break;
        const QString trimmed = QString::fromStdString(line).trimmed();
        if (!trimmed.isEmpty()) {
            QString qname, option;
            // Quotes allow blanks in the name: "my map.pog" -e gives the name my map.pog and the
            // option -e. If the closing quote is missing, the rest of the line is the name and
            // there is no option.
            if (trimmed.startsWith('"')) {
                const qsizetype close = trimmed.indexOf('"', 1);
                qname = close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1);
                option = close < 0 ? QString() : trimmed.mid(close + 1);
            } else {
                const qsizetype blank = trimmed.indexOf(' ');
                qname = blank < 0 ? trimmed : trimmed.left(blank);
                option = blank < 0 ? QString() : trimmed.mid(blank);
            }
            option = option.trimmed();
            qname.truncate(MaxName);
            // Looks the name up with the list's own folder at hand; an empty result means not
            // found. The extension is taken from the name found, not from the text in the list.
            const std::string name = platform::FindStoredFile(qname.toStdString(), folder);
            const std::string ext = Upper(platform::ExtractFileExt(name));
            // Just the second character of the option is compared, so "-e" and "/E" both count.
            // Other extensions are attached as references even with the option.
            const bool edit = option.size() == 2 && (option[1] == 'E' || option[1] == 'e') &&
                              (ext == ".POG" || ext == ".DBP");
            if (!name.empty()) {
                pom.OpenList.push_back({edit ? okEdit : okReference, name});
                ++count;
            } else {
                Protocol("Soubor nenalezen, vynechán: " + qname.toStdString());
            }
        }
        if (in->eof())
            break;
    }
    return count;
}

void TMainOpen::WriteFileList(const std::string& fileName, const TGDBroker& broker) {
    const std::vector<TGDSource*> sources = broker.GDS_L;
    WriteTextFile(fileName, [&](TxFile& out) {
        for (const TGDSource* g : sources) {
            // Leaves out sources that aren't offered and those whose type contains "EDIT".
            if (!NabizenyZdroj(*g) || SourceTypeHas(g->SourceType(), "EDIT"))
                continue;
            // Writes the form ReadFileList takes apart again: quotes around a name with a blank,
            // and " -e" after a source open for editing.
            std::string line = g->SourceName();
            if (line.find(' ') != std::string::npos)
                line = "\"" + line + "\"";
            if (!g->Gds_RO())
                line += " -e";
            out.Writeln(line);
        }
    });
}

// Cancelling the dialog gives no name, and nothing is written.
void TMainOpen::UlozSeznamSouboru() {
    TFileDialogSpec spec;
    spec.Title = "Seznam otevřených souborů";
    spec.DefaultExt = "KUK";
    spec.Filter = "Seznam souborů (*.KUK)";
    spec.InitialDir = MainPom().DataPath;
    if (const auto name = ShellDialogs().SaveFileName(spec))
        WriteFileList(*name, *MainPom().GDB);
}

// ---- the attach dialog, drops and recent files ------------------------------------------------------

// The raster filter lists the images placed by their world files with the tiled and SID rasters.
void TMainOpen::Reference() {
    TFileDialogSpec spec;
    spec.Title = "Připojení referenčních výkresů";
    spec.DefaultExt = "Dgn";
    spec.InitialDir = MainPom().DataPath;
    spec.Filter =
        "Všechny podporované formáty (*.DGN *.RDL *.DGE *.DGP *.DKM *.DMA *.PCB *.GRN *.OBR *.GMP *.QYD "
        "*.QYD2 "
        "*.QY15 *.QYO *.QYO2 *.QYO5 *.POG *.SHP *.TBM *.SID *.TIF *.PNG *.JPG *.JPEG *.GIF *.BMP *.CIT "
        "*.Sez *.XYZ *.XYZ2 *.XY15 *.DBP *.DBA *.PLT *.00* "
        "*.KUK *.GST *.AEP *.DXF *.TXX *.WMSI *.VRG *.ULG *.RGT *.RVT *.RVP);;"
        "Microstation (DGN,RDL,DGE,DGP,DKM,DMA,PCB) (*.DGN *.RDL *.DGE *.DGP *.DKM *.DMA *.PCB);;"
        "WMS server (*.WMSI);;"
        "Kartol (GRN,OBR,GMP,QYD,POG) (*.GRN *.OBR *.GMP *.QYD *.QYD2 *.QY15 *.POG *.QYO *.QYO5 *.QYO2);;"
        "ArcInfo (AEP,SHP,DMU) (*.AEP *.SHP *.DMU);;"
        "AutoCAD DXF (*.DXF);;"
        "Rastr (TBM,SID,TIF,PNG,JPG,GIF,BMP) (*.TBM *.SID *.TIF *.PNG *.JPG *.JPEG *.GIF *.BMP *.CIT);;"
        "Seznam výkresů (KUK) (*.KUK);;"
        "Registrované výkresy (*.VRG *.ULG *.RVT *.RVP);;"
        "Seznam souřadnic (SEZ,XYZ) (*.Sez *.XYZ2 *.XY15 *.XYZ);;"
        "Textový seznam souřadnic (*.*);;"
        "Bodová Xbase (DBP,DBA) (*.DBP *.DBA);;"
        "HPGL(2) (PLT,000) (*.PLT *.0*)";
    // The dialog runs its own event loop, in which a drop could still arrive; DropFiles ignores it
    // while this is false.
    FDropEnabled = false;
    const std::optional<TOpenChoice> choice = ShellDialogs().OpenFiles(spec, true);
    FDropEnabled = true;
    if (!choice || choice->Files.empty())
        return;
    // The text point-list reader takes files of that filter (it is a window of the coordinate lists);
    // a VFK file, which only that filter lists, goes to the import as the other filters' files go.
    const std::string& picked = choice->Files[0];
    // The filter is recognised by the beginning of its caption, so the test and the filter text
    // above must be changed together. Of several picked files, the reader gets the first.
    if (choice->Filter.rfind("Textový", 0) == 0 && Upper(platform::ExtractFileExt(picked)) != ".TXX" &&
        FileKindByExt(picked) != 1) {
        if (auto* w = ShellWindows().Get<TTxtSezReaderWindow>(TWinClass::TFLoadTxtSez))
            w->LoadTxtSez(picked, choice->ReadOnly);
        return;
    }
    std::string first;
    // OpenShown stands first in the condition so that every chosen file is opened, not just those
    // up to the first success.
    for (const std::string& f : choice->Files)
        if (OpenShown(f, choice->ReadOnly) && first.empty())
            first = f;
    bool any = !first.empty();
    if (!MainPom().OpenList.empty())
        any = OpenListedFiles() > 0 || any;
    if (!any)
        return;
    // If nothing but lists were chosen, "first" is empty and the data folder stays as it was.
    if (!first.empty())
        MainPom().DataPath = platform::ExtractFilePath(first);
    ShowOpenedData();
}

void TMainOpen::DropFiles(const std::vector<std::string>& names) {
    if (!FDropEnabled)
        return;
    TMainPom& pom = MainPom();
    const size_t before = pom.OpenList.size();
    for (const std::string& f : names) {
        const std::string ext = Upper(platform::ExtractFileExt(f));
        // The added dots make the match whole: with ".DGN.XYZ2" registered, ".XYZ." is not found
        // but ".XYZ2." is, even at the end of the string. A name with no extension, or a bare dot,
        // is refused by the length test.
        if (ext.size() < 2 || (RegExt + ".").find(ext + ".") == std::string::npos) {
            Protocol("Nepodporovaný typ souboru: " + f);
            continue;
        }
        if (ext == ".KUK")
            ReadFileList(f);
        else
            pom.OpenList.push_back({okReference, f});
    }
    // The names are already in OpenList, so the marks can go; the same list dropped later is read
    // anew.
    FListsRead.clear();
    // Posts only if this drop added something. The files are opened when the message is handled,
    // not during the drop.
    if (pom.OpenList.size() > before)
        MessageBus().Post(MessageBus().MainWindow(), GDM_OPENLIST);
}

// Returns true for a file that is gone, after telling the user and taking it off the list.
bool TMainOpen::MissingRecent(TMruList& list, const std::string& name) {
    if (platform::FileExists(name))
        return false;
    platform::Beep();
    ShellDialogs().ShowMessage(name + "\r" + "Soubor nenalezen !");
    list.Remove(name);
    return true;
}

void TMainOpen::MruClick(TMruList& list, const std::string& name) {
    if (MissingRecent(list, name))
        return;
    TMainPom& pom = MainPom();
    // The message carries just a pointer, so the name is kept in the main record, which outlives
    // this call.
    pom.ReOpenName = name;
    // The cast matters: the receiver asks for exactly this pointer type, and a pointer to a
    // non-const string would not match. WParam 1 stands for the list of files opened for editing.
    MessageBus().Post(MessageBus().MainWindow(), GDM_OPENMRU, &list == MruOpen ? 1 : 0,
                       static_cast<const std::string*>(&pom.ReOpenName));
}

} // namespace tarvo
