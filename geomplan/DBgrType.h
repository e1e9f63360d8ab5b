// The stored half of a geometric plan: the area statement, the description block, the text lines, the
// acquirers, the parcel area records of the four states, the soil-quality records, the parts, the result
// points and the regulation texts, kept in one binary file beside the work drawing ("GeoPlan.gpN"). The
// reader takes every earlier version of the file; the object always writes the current one. Also the base
// of tables whose texts come from a data object, and the description block.
#pragma once

#include "foundation/DMemRec.h"
#include "foundation/JxDevInf.h" // TDeviceParam1
#include "geomplan/GpRecords.h"
#include "workdrawing/DWorkGds_GpRecords.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

namespace platform {
class TCanvas;
class TDeviceCaps;
class TPictureDevice;
class TStream;
} // namespace platform

class TBunkyGridu;
class TDuvodZmenyObj;
class TFXlsJxMacro;
class TGDSource;
class TGpDataObj;
class TGpDataObjN;
class TGpReader;
struct TPlochaRec2;

constexpr int32_t GpMagic = 0x0C00BC1A;
constexpr int32_t GpMagicOld = 0x0700BC1A; // versions up to 8
constexpr uint16_t GpVerze = 13;
constexpr uint16_t GpZpmzLen = 768;

// The statement row: kind (0-4 template rows, 99 a text row), area of the part in hundredths of m²,
// ordinal, then the 19 column texts (ANSI short strings) or, in a text row, the column and its text.
constexpr int32_t VykazRecLen = 238;
constexpr int16_t VykazTextRow = 99;
struct TVykazCol {
    uint16_t Ofs;
    uint8_t Cap;
};
extern const std::array<TVykazCol, 19> VykazCols;
// The part label (column 18) is stored in 39 bytes, but a label holds at most this many characters.
constexpr int32_t VykazPopisCap = 29;
constexpr TVykazCol VykazText{12, 225}; // the text of a text row; its column index is the int32 at 8

// Of a statement record: its kind word (0-4, 99 a text row), and a text row's start column (-1 for other
// rows and for a stored column outside the 19).
int32_t DruhRadku(const uint8_t* rec);
int32_t TextOdRadku(const uint8_t* rec);
// A short string at Ofs of a record (ANSI): the length byte clamped to the capacity.
std::string ShortStrAt(const uint8_t* rec, TVykazCol f);
void SetShortStrAt(uint8_t* rec, TVykazCol f, std::string_view ansi);
// The characters an edit of column ACol keeps (a text row's text when textovy): the field's length, but
// 29 of the label's 39.
int32_t VykazDelkaEditu(int32_t ACol, bool textovy);

using TPloArrayN = std::vector<TGpPloMemRecN>;

// A table whose cell texts come from a data object: its cell-grid layout loaded on first use.
class TDataCelObj0 {
public:
    TDataCelObj0();
    virtual ~TDataCelObj0();
    TDataCelObj0(const TDataCelObj0&) = delete;
    TDataCelObj0& operator=(const TDataCelObj0&) = delete;

    const std::string& BgrName() const { return FBgrName; }
    // Frees the current layout: the next use loads the new one.
    virtual void SetBgrName(const std::string& Value);
    // Texts in UTF-8.
    virtual std::string GetCellStr(int32_t ACol, int32_t ARow) = 0;
    virtual void SetCellStr(int32_t ACol, int32_t ARow, const std::string& Value) = 0;
    virtual void LoadFromStream(platform::TStream& ss);
    virtual void SaveToStream(platform::TStream& ss);
    virtual void InitData() {}

    // Any failure of the read is swallowed and InitData runs instead.
    void LoadFromFile(const std::string& Jm);
    void SaveToFile(const std::string& Jm);

    // Loads the layout BgrName on first use (a missing file raises its error once; the table then keeps
    // the default layout); whether a layout exists.
    bool GridLoaded();
    void SetPixSize(double X, double Y);
    // Without a layout: round(mm), ties to even.
    int32_t MmToPixH(double mm);
    int32_t MmToPixW(double mm);
    void Draw(int32_t X0, int32_t Y0, platform::TCanvas& Canv);
    // Without a layout 1.0 (Width and Height 0) and the setters do nothing.
    double Scale();
    void SetScale(double Value);
    double VyskaBunkyKoef();
    void SetVyskaBunkyKoef(double Value);
    double VKoefW();
    double VKoefH();
    double Width();
    double Height();

    TGpDataObj* OBJ = nullptr; // not owned

protected:
    std::string FBgrName;
    std::unique_ptr<TBunkyGridu> FBunkyGridu;
};

// The description block ("GPPOPIS"): the plan's description texts.
class TDataGPopis : public TDataCelObj0 {
public:
    TDataGPopis();
    std::string GetCellStr(int32_t ACol, int32_t ARow) override;
    void SetCellStr(int32_t ACol, int32_t ARow, const std::string& Value) override;
    void LoadFromStream(platform::TStream& ss) override;
    void SaveToStream(platform::TStream& ss) override;
    void InitData() override;
};

class TGpDataObj {
public:
    // Loads the statement layout "GPVYKAZ"; a missing layout raises the file error.
    TGpDataObj();
    // Saves to FileName when it is set.
    ~TGpDataObj();
    TGpDataObj(const TGpDataObj&) = delete;
    TGpDataObj& operator=(const TGpDataObj&) = delete;

    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& Jm) { FFileName = Jm; }
    double VyskaBunkyKoef() const { return FVyskaBunkyKoef; }
    // Given to the statement layout; the description block keeps 1.01.
    void SetVyskaBunkyKoef(double Value);
    TGDSource* Gds() const { return FGds; }

    uint16_t iColX = 0, iRowX = 0;
    int32_t OrigVerze = 0; // the version last read
    std::unique_ptr<TDuvodZmenyObj> DuvodZmenyObj;
    TDeviceParam1 OutPar{};
    std::unique_ptr<platform::TPictureDevice> MF; // receives a statement page
    TGplanHdr Hdr;
    TGpPopiska4 GP;
    TGpZpmzPopis ZPMZ;
    std::optional<std::string> ZpmzObsah; // the survey record's content, ANSI (RTF in older files)
    TDataGPopis Foot;
    std::unique_ptr<TBunkyGridu> VykazBun;
    bool TiskVykaz = false, TiskNabyv_Zrus = false, TiskPopis = false, TestMDB = false;
    uint8_t TypGP = 0, GpSpecial = 0;
    int32_t NumPages = 0, PgNabyv1 = 0, NumLastRow0 = 0, NumLastRow = 0;
    double TopA4 = 0, LeftA4 = 0;
    std::vector<TShortString<77>> Nabyv;
    std::vector<TShortString<149>> PodVykaz, NadPopis;
    TPloArrayN GPloKn, GPloPk, GPloKnN, GPloPkN;
    TFixedMemRec Vykaz{VykazRecLen, 64};
    // The graphic areas of the part rows in hundredths of m² as the build made them, row by row: the stored
    // word at offset 2 holds only those below 65536. Empty for rows read from a file.
    std::vector<int64_t> VykazDil;
    TGpBonityHdr BonHdr;
    std::vector<TGpBParRecN> BKn, BPk, BKnN, BPkN;
    std::vector<TGpBdpMemRecN> BKnND, BPkND;
    TFixedMemRec DilPlochN{sizeof(TDilPlochGPN), 64};
    TFixedMemRec BodyResN{12, 64};        // TCisloBoduK
    std::vector<std::string> TxtVyhlasky; // ANSI

    // Clears GP and ZPMZ and empties Nabyv.
    void InitData();
    void ClearBKnND();
    // 0 read; 1 not opened or not read: InitData has run, and FileName is cleared when the file exists,
    // so that it is not overwritten when the object goes.
    int32_t LoadFromFile(const std::string& Jm, TGDSource* Own);
    // Through the atomic writer.
    void SaveToFile(const std::string& Jm);
    // Raises "Chybná data GP", "Data GP vznikla ve vyšší verzi programu" or the stream's read error.
    void LoadFromStream(platform::TStream& ss, TGDSource* Own);
    void SaveToStream(platform::TStream& ss);

    void GpToZpmz();
    void ZpmzToGp();
    // Nothing without ng.
    // The plan's own workbook from the template "GPVYKAZ" ("_R" with stamps, "_14" for the layout of
    // 2014): the statement, the soil-quality parts and the title sheets of a fresh header of the drawing,
    // saved as AFileName. Raises the template's name with " ??" when it cannot be loaded.
    void SaveToXLS(const std::string& AFileName, bool Razitka);
    // The statement into the sheet "VYKAZ" of the loaded template (the first sheet without it), page by
    // page; a column of numbers whose text is no number raises (DBgrType_Xls.cpp).
    void VykazToXLS(TFXlsJxMacro& xlm);
    // The soil-quality parts of the new parcels into the sheet "BPEJ" of the loaded template (nothing
    // without it), two column blocks a page, a parcel's parts kept together (DBgrType_Xls.cpp).
    void BPEJToXLS(TFXlsJxMacro& xlm);
    void SaveToGpDataObjN(TGpDataObjN* ng, bool JenHdr);
    void LoadFromGpDataObjN(TGpDataObjN* ng, bool JenHdr);

    // Exactly one part of r's number becomes the current record.
    bool FindDilPloch(const TDilPlochGPN& r);
    static int32_t PloIndex(const TPloArrayN& Plo, const TCentrIndex2& ci);
    static int32_t PloIndexEx(const TPloArrayN& Plo, const TCentrIndex2& cix, int32_t& ind2);
    static int32_t PloIndexEx(const TPloArrayN& Plo, const TPlochaRec2& PloR, int32_t& ind2);

    // ---- Pages of the statement (DBgrType_Print.cpp). Positions are pixels of the target canvas.
    static constexpr int32_t RadkuNaStranku = 54;
    // Pixels per inch of the statement layout and the description block.
    void SetPixSize(double X, double Y);
    // The scale of the statement layout and of the description block.
    void Scale(double value);
    double Scale() const;
    // n = statement rows + lines below + 1: the pages of 54 rows and the rows of the last one.
    void GetNumPages(int32_t& nPages, int32_t& nLastRows);
    // Pagination for the printer dc (none: the A4 page at 300 dpi): OutPar, TopA4, LeftA4 (mm),
    // NumPages, NumLastRow.
    void PocetStranek(const platform::TDeviceCaps* dc);
    // The free-text font (Arial, height 600, italic) realised through the statement layout.
    void SetFontTx(platform::TCanvas& mfc);
    // The description block's height in mm with the lines above it.
    double PopisHeight();
    // At most three lines above the description block, then the block.
    void DrawPopis(int32_t X0, int32_t Y0, platform::TCanvas& Canv);
    // One statement page of at most 54 rows from row TopLine, and after the last row the lines below the
    // statement; the y below what it drew.
    int32_t TiskVykaz0(int32_t X0, int32_t Y0, int32_t TopLine, int32_t Poc, platform::TCanvas& Canv);
    // The acquirers' page part, which is not printed: nothing is drawn and the answer is Y0.
    int32_t TiskNabyv0(int32_t X0, int32_t Y0, int32_t Page, platform::TCanvas& Canv);
    // Page `page` (0-based) recorded into MF, a picture of the printable area at the printer's nominal
    // resolution, with the statement at (x0, y0).
    void GpVykStr(int32_t x0, int32_t y0, int32_t page);
    // GpVykStr at the page origin (LeftA4, TopA4), at the printer's nominal resolution and natural size;
    // the tables' pixel size and scale are as they were afterwards.
    void StrankaVykazu(int32_t page);

    // DruhRadku and TextOdRadku of statement row `row`; -1 outside the rows.
    int32_t VykazDruh(int32_t row);
    int32_t VykazTextOd(int32_t row);
    // A row's graphic part area in hundredths of m²: the build's full value, else the stored word.
    int64_t PlochaDilu(int32_t row);
    // The text of column ACol of statement row `row` (UTF-8) as the grid and the pages show it: a text
    // row's text in its start column; a part row with a graphic area shows it in the area columns 15-17.
    std::string VykazBunka(int32_t ACol, int32_t row);
    // VykazBunka of the current row of Vykaz as the statement layout asks for it.
    std::string StatementCell(int32_t ACol);

private:
    // The first count of the free text lines from (X0 + the indent, Y) down, one line pitch apart, in the
    // free-text font; the y below the last.
    int32_t PisVolneRadky(platform::TCanvas& Canv, int32_t X0, int32_t Y,
                          const std::vector<TShortString<149>>& lines, size_t count);
    // Of the record rec of statement row `row`, which need not be the stored one (the work record).
    int64_t PlochaRadku(const uint8_t* rec, int32_t row) const;
    std::string BunkaRadku(const uint8_t* rec, int32_t row, int32_t ACol) const;
    void ReadAreas(TGpReader& rd, uint16_t verze, TGDSource* Own);
    void ReadStatement(TGpReader& rd, uint16_t verze);
    void ReadBonity(TGpReader& rd, uint16_t verze);
    // The reason selected in DuvodZmenyObj as one line (its first line, a blank and its second line when
    // there is one); none when no reason is selected.
    std::optional<std::string> DuvodLine() const;

    std::string FFileName;
    double FVyskaBunkyKoef = 1.0;
    TGDSource* FGds = nullptr;
};

} // namespace tarvo
