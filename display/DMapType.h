// Helpers of the map types of older drawing formats: record files of identifier records, the twelve
// display switches that a drawing's header packs into one word, the text of packed point numbers, the
// map-type code byte and the limit deviation of a point-quality code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tarvo {

class TFile_Rec;

// A record file of fixed-length records numbered from 1, without a header of its own, in the work
// folder: LOCWS when that folder exists, else the program's private temporary folder. Created anew or
// opened for reading and writing with other writers excluded, and emptied at once; when it cannot be
// opened the object stays without a file: it holds nothing and takes nothing.
class tIdent_Skup {
public:
    tIdent_Skup(const std::string& jm, int32_t LenRec, bool Novy);
    virtual ~tIdent_Skup();
    tIdent_Skup(const tIdent_Skup&) = delete;
    tIdent_Skup& operator=(const tIdent_Skup&) = delete;

    bool HasFile() const { return FFile != nullptr; }
    std::string FileName() const;
    int32_t LenRec() const { return FLenRec; }

    void NullElement();
    int32_t PocElement() const;
    // Writes el as a new last record.
    void AddElement(const void* el);
    // Record N from 1; false out of range.
    bool GetElement(int32_t N, void* el);
    // Writes record N, extending the file when N lies past its end; false for N below 1.
    bool PutElement(int32_t N, const void* el);
    // Removes record N; the following records move down.
    bool DelElement(int32_t N);

protected:
    std::unique_ptr<TFile_Rec> FFile;

private:
    int32_t FLenRec;
};

// 16-byte records whose first byte is the number of the loaded file an element came from (0 none);
// the file is deleted when the object is freed.
class tIdentElem : public tIdent_Skup {
public:
    static constexpr int32_t RecLen = 16;
    explicit tIdentElem(const std::string& jm);
    // After file nfile was closed: its records get 0, those of later files the number one lower.
    void OznacZrus(uint8_t nfile);
};

// The display switches 1 .. 12 (state of the display context; 5, 6 and 8 on at start): switch k is bit
// 2^(k-1) of the header word. PrepinaceDoBitu sets and clears those bits of w and keeps the others;
// PrepinaceZBitu sets every switch from w and returns switch 12.
bool Prepinac(int32_t k);
void SetPrepinac(int32_t k, bool on);
void PrepinaceDoBitu(uint16_t& w);
bool PrepinaceZBitu(uint16_t w);

// The packed point number a = high * 10000 + low as " high.low": high right-aligned in 5 places (reduced
// by 10000 while above 10000), low in 4 digits without a last 0; empty for 0.
std::string ObrCbToStr(int32_t a);
// The same without blanks before high, which is reduced by 100000 while above 100000 unless keepHigh.
std::string ObrCbToStrEx(int32_t a, bool keepHigh);
// The code byte of a map-type number up to 721: weight (the hundreds, held to 1..7) + 8 * pattern (the
// rest, 1 when it is 0 or above 29), second untouched; above 721 code 9 and second 21.
void MapTypKod(int32_t cislo, uint8_t& kod, int32_t& druhy);
// The map-type number of a code byte: (b and 7) * 100 + (b shr 3).
int32_t DekodujBajtKodu(uint8_t b);
// The justification bits (the upper four of a text's font byte) of the older programs' justification
// codes 1 to 9, bottom left to top right; 0 for any other code.
uint8_t ZarovnaniKodu(int32_t kod);
// The justification code of a font byte's upper four bits; 1 for bits no code gives.
int32_t KodZarovnani(uint8_t font);
// The limit deviation of point-quality code k: its mean coordinate error (single precision) times 2√2.
double MezniOdchylka(int32_t k);

} // namespace tarvo
