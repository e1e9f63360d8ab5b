#include "foundation/DMemRec_ParCis.h"

#include "foundation/DStream_TxFile.h"
#include "foundation/DSysUtil_Compare.h"
#include "platform/Path.h"

#include <cstdio>
#include <vector>

namespace tarvo {

namespace {

constexpr const char* Hlavicka = "KATUZE;ZDP;SK12;PARCIS;PARPOD;PARDIL;KATUZE_PUV;DRUPOZ;PLOCHA";

int32_t Cislo(const std::string& s) {
    int32_t v = 0;
    int n = 0;
    return std::sscanf(s.c_str(), " %d%n", &v, &n) == 1 && static_cast<size_t>(n) == s.size() ? v : 0;
}

// The fields of a line, at most 15 (the rest of a longer line stays in the last).
std::vector<std::string> Pole(const std::string& line) {
    std::vector<std::string> f;
    size_t from = 0;
    for (size_t at; f.size() < 14 && (at = line.find(';', from)) != std::string::npos; from = at + 1)
        f.push_back(line.substr(from, at - from));
    f.push_back(line.substr(from));
    return f;
}

} // namespace

TPlochyVfkGpObj::TPlochyVfkGpObj() : FplMem(std::make_unique<TMemRec>(sizeof(TPlochaVfkRec), 0, 4096)) {
    FplMem->SetComp(MethodComp(CompareObjOrStock(), &TCompareObject::CompNParCisVfk));
}

TPlochyVfkGpObj::~TPlochyVfkGpObj() {
    try {
        UlozPlochy();
    } catch (...) { // nothing to report to in a destructor; the file stays as it was
    }
}

int32_t TPlochyVfkGpObj::LoadPlochy(const std::string& jm) {
    if (jm != FJmFile)
        FplMem->Clear();
    FJmFile = jm;
    if (jm.empty() || !platform::FileExists(jm))
        return Count();
    std::unique_ptr<TxFile> f = TxFile::openR(jm);
    f->ReadlnA();
    while (!f->eof()) {
        const std::vector<std::string> p = Pole(f->ReadlnA());
        if (p.size() != 9)
            continue;
        TPlochaVfkRec r;
        r.ccV.KU = Cislo(p[0]);
        r.ccV.ZDP = static_cast<uint8_t>(Cislo(p[1]));
        r.ccV.SK12 = static_cast<uint8_t>(Cislo(p[2]));
        r.ccV.PC = Cislo(p[3]);
        r.ccV.POD = static_cast<uint16_t>(Cislo(p[4]));
        r.ccV.DIL = static_cast<uint8_t>(Cislo(p[5]));
        r.ccV.KU_P = Cislo(p[6]);
        r.Kult = Cislo(p[7]);
        r.Vym = Cislo(p[8]);
        FplMem->InsertRecord(&r);
    }
    return Count();
}

bool TPlochyVfkGpObj::NajdiParcelu(const TParCisVFKA& ccV, int32_t& Kult, int32_t& Vym) {
    TPlochaVfkRec key;
    key.ccV = ccV;
    Kult = Vym = 0;
    if (!FplMem->BinSearch(&key))
        return false;
    FplMem->ReadRec(&key, FplMem->FindInd());
    Kult = key.Kult;
    Vym = key.Vym;
    return true;
}

void TPlochyVfkGpObj::UlozPlochy() {
    if (FJmFile.empty())
        return;
    WriteTextFile(FJmFile, [this](TxFile& out) {
        out.WritelnA(Hlavicka);
        for (int32_t i = 0; i < FplMem->Count(); ++i) {
            const auto* r = static_cast<const TPlochaVfkRec*>(FplMem->GetRecPtr(i));
            out.WritelnA(VfkAToFieldsStr(r->ccV) + ";" + std::to_string(r->Kult) + ";" + std::to_string(r->Vym));
        }
    });
}

} // namespace tarvo
