// The text elements of a drawing of the older drawing program in a file of 16-byte records: a head record,
// then for every text its text record followed by its characters 13 to a continuation record. The OBR
// export collects its texts here and copies head and records into the OBR file's text section, whose
// records have the same form.
#pragma once

#include "formats/gre/dKdObj.h" // TGrElement_MP, txtt, txtpom
#include "pointlists/DGseRoot.h" // tLimita

#include <cstdint>
#include <memory>
#include <string>

namespace tarvo {

class TFile_Rec;

#pragma pack(push, 1)
// Record 1 of the file.
struct TGrElement0_MP {
    uint16_t elem_id1 = 13579;
    int32_t elem_po = 0; // element records after the head
    int32_t elem_lastdel = 0;
    int32_t elem_fil1 = 0;
    uint16_t elem_id2 = 64321;
};
#pragma pack(pop)
static_assert(sizeof(TGrElement0_MP) == 16 && sizeof(TGrElement_MP) == 16);

class TKt2TxElem {
public:
    // Opens the record file Jm: with zalozit made anew and cleared, else opened for reading and writing with
    // its head read from record 1. Raises the file's open error, and a read error when the head is not
    // one of this file or counts more records than the file holds (the file is then left as it was).
    TKt2TxElem(const std::string& Jm, bool zalozit);
    ~TKt2TxElem();
    TKt2TxElem(const TKt2TxElem&) = delete;
    TKt2TxElem& operator=(const TKt2TxElem&) = delete;

    // The head anew as record 1, nothing after it.
    void Clear();
    // A text (in the program's ANSI code page, at most 255 characters kept) of category lvl at yx (integer
    // millimetres); font: the font number in the low four bits, the justification above them.
    void AddTxElement(const std::string& Tx, int8_t lvl, uint16_t txvel, uint16_t txfi, uint8_t font,
                      const TBoYX& yx);
    // elemrec with ElemTx as the next elements: the text record, then its continuation records.
    void SaveTxElem();
    // elemrec as element i (from 1), elem_po raised to i in memory.
    void WriteGrElement(int32_t i);
    bool ReadGrElement(TGrElement_MP& rec, int32_t i);

    // The walk over the texts whose point lies in the box (every text with Cti_Bez_Limit).
    void StartGrElementy(const tLimita& Lim);
    // The next text into elemrec and ElemTx; false after the last (elemrec then cleared).
    bool NextGrElement();
    // Element i when it is a text record, with its text.
    bool GotoTxt(int32_t i);
    // Every text, whatever the box; a walk under way goes on where it was.
    int32_t PocetTextu();

    const TGrElement0_MP& Hdr() const { return FHdr; }

    TGrElement_MP elemrec;
    std::string ElemTx;
    tLimita LimTxt = EmptyLimita; // the texts' points
    int32_t StartTxElem = 0; // the element of the current text record
    bool Cti_Bez_Limit = false;

private:
    void WriteHdr();
    // The text of the text record at element i from its continuation records.
    void JoinText(int32_t i);

    std::unique_ptr<TFile_Rec> fTx;
    TGrElement0_MP FHdr;
    tLimita LimKr = EmptyLimita;
    int32_t IndFelem = 0;
};

} // namespace tarvo
