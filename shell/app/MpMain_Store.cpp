// What the main window keeps in the settings file: its placement and toolbar positions, the stored
// properties (font, option checks, recent-file lists) and the settings of section "main".
#include "display/DgContext.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/JxDevInf.h"       // DevInfCtx, InitScreenPPI
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "platform/IniFile.h"
#include "raster/RastrObjA.h" // RasterCtx
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/app/MpMain.h"

#include <QAction>
#include <QByteArray>
#include <QFontDialog>

#include <algorithm>

namespace tarvo {

namespace {
constexpr const char* PlacementSection = "main\\";
constexpr const char* ToolbarStateKey = "ToolbarState";
constexpr const char* FontKey = "FontDialog1.Font";

uint8_t PenIndex(int32_t value, uint8_t def) {
    return value >= 0 && value <= 255 ? static_cast<uint8_t>(value) : def;
}
} // namespace

void TMainForm::RestorePlacement() {
    const std::string iniName = IniFileName();
    if (iniName.empty())
        return;
    const platform::TMemIniFile ini(iniName);
    TQtPlacementTarget target(this);
    ReadFormPlacement(target, ini, PlacementSection, {fpState, fpSize, fpLocation});
    const std::string state = ini.ReadString(MainIniSection, ToolbarStateKey, "");
    if (!state.empty())
        restoreState(QByteArray::fromHex(QByteArray::fromStdString(state)));
    const std::string font = ini.ReadString(MainIniSection, FontKey, "");
    QFont f;
    if (!font.empty() && f.fromString(QString::fromStdString(font)))
        FontDialog1->setCurrentFont(f);
    for (QAction* a : {TBplochyHa, TBTestCUZK, TbAutoRestore, TbAutoSave})
        a->setChecked(ini.ReadBool(MainIniSection, a->objectName().toStdString() + ".Checked", a->isChecked()));
    for (TMruList* l : {&MruOpen, &MruPripoj, &MruOblibene})
        l->Load(ini);
    RestoreSettings(ini);
}

void TMainForm::SavePlacement() {
    const std::string iniName = IniFileName();
    if (iniName.empty())
        return;
    platform::TMemIniFile ini(iniName);
    TQtPlacementTarget target(this);
    WriteFormPlacement(target, ini, PlacementSection);
    ini.WriteString(MainIniSection, ToolbarStateKey, saveState().toHex().toStdString());
    ini.WriteString(MainIniSection, FontKey, FontDialog1->currentFont().toString().toStdString());
    for (QAction* a : {TBplochyHa, TBTestCUZK, TbAutoRestore, TbAutoSave})
        ini.WriteBool(MainIniSection, a->objectName().toStdString() + ".Checked", a->isChecked());
    for (const TMruList* l : {&MruOpen, &MruPripoj, &MruOblibene})
        l->Save(ini);
    SaveSettings(ini);
    ini.UpdateFile();
}

void TMainForm::RestoreSettings(const platform::TMemIniFile& ini) {
    TMainPom& pom = MainPom();
    TMainSettings& s = MainSettings();
    TMainIniValues v;
    v.ScrKoef = s.ScrKoef; // an unreadable factor keeps the one in force
    ReadMainIni(ini, v);
    pom.JmSoubList = v.JmSoubList;
    pom.DataPath = v.DataPath;
    FProtokolFixH = v.ProtokolFixH;
    FProtokolFloatH = v.ProtokolFloatH;
    FProtokolFloatW = v.ProtokolFloatW;
    // Only a factor the monitor window can set is put in force: another one would break every scale.
    s.ScrKoef = v.ScrKoef >= 0.5 && v.ScrKoef <= 2.0 ? v.ScrKoef : 1.0;
    DevInfCtx().ScreenPPICorrection = s.ScrKoef; // the screen scale follows the stored factor
    InitScreenPPI();
    s.HillitePen = PenIndex(v.Hillite_pen, 13);
    s.EditPen = PenIndex(v.Edit_pen, 11);
    UseMainPens();
    s.Mouse_wheel = v.Mouse_wheel;
    s.Mouse_wheelS = v.Mouse_wheelS;
    s.PlochyHa = TBplochyHa->isChecked();
    mnCernaOkna->setChecked(v.CernaOkna);
    pom.WSDPUcet = v.WSDPAccount;
    pom.WSDPHeslo = v.WSDPPassword;
    pom.WSDPRelayUrl = v.RelayUrl;
    pom.TestovaciData = v.TestovaciData;
    RasterCtx().MaxImageBytes = int64_t(std::max(v.MaxObrazMB, 1)) << 20;
    pom.MessageId = v.MessageId;
    pom.VersionId = v.VersionId;
}

void TMainForm::SaveSettings(platform::TMemIniFile& ini) {
    const TMainPom* pom = MainPomPtr();
    const TMainSettings& s = MainSettings();
    TMainIniValues v;
    if (pom) {
        v.JmSoubList = pom->JmSoubList;
        v.DataPath = pom->DataPath;
        v.WSDPAccount = pom->WSDPUcet;
        v.WSDPPassword = pom->WSDPHeslo;
        v.MessageId = pom->MessageId;
        v.VersionId = pom->VersionId;
    }
    v.ScrKoef = s.ScrKoef;
    v.ProtokolFixH = FProtokolFixH;
    v.ProtokolFloatH = FProtokolFloatH;
    v.ProtokolFloatW = FProtokolFloatW;
    v.Hillite_pen = s.HillitePen;
    v.Edit_pen = s.EditPen;
    v.Mouse_wheel = s.Mouse_wheel;
    v.Mouse_wheelS = s.Mouse_wheelS;
    v.CernaOkna = mnCernaOkna->isChecked();
    WriteMainIni(ini, v);
}

} // namespace tarvo
