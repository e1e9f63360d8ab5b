// The work drawing's two area-search indexes over the display core's search classes: a tree of the
// element boxes (THledTree) and a raster of the rasterised elements (THledRaster). Both answer the
// geometric questions about one element from the drawing's store and skip the element under edit.
#pragma once

#include "display/PixHled_Raster.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tarvo {

class TElemObj;
class TGdsPoly;
struct TRepStatRec;

class THledTree : public THledRtree_ {
public:
    THledTree();
    ~THledTree() override;

    void NajdiPrusRovnoOsaX(const TDPoint& P, int32_t Ido, TPrusRovOsXObj& pr, int32_t& Ind) override;
    void NajdiBlizKonec(const TDPoint& P, int32_t IDO, TPrusRovOsXObj& pr, double tol) override;
    bool BlizObjPixStart(const TDPoint& P) override;
    void BlizObjPix(const TDPoint& P, double okoli) override;
    void StartEnklav(void* O) override;
    // O is the outline (TElemObj); mm the store's index list of 32-bit element numbers.
    void ZpracEnklav(TObjSelectMem& Obvod, void* O, TMemRec& mm) override;
    // R is the work drawing (TGdsPoly).
    int32_t DrawAbstrRepos(TGDSource* R) override;

    // The ray of BlizObjPixStart cast in parts, the elements nearest to the point read first:
    // PaprsekStart reads those whose boxes reach the ray at or left of the point and a few more,
    // PaprsekDalsi twice as many more each time (false when all are read). prus0 then holds the
    // crossings short of the nearest box not read yet, which are the first records of the whole ray's
    // list.
    bool PaprsekStart(const TDPoint& P);
    bool PaprsekDalsi();

    TElemObj* Obv = nullptr;
    TGdsPoly* Own = nullptr;
    int32_t LeziNa = -1;

private:
    // The element of that number read into the scratch element; false when it cannot be read or is the
    // element under edit.
    bool Nacti(int32_t Ido);
    void PaprsekNacti(size_t kolik);
    std::unique_ptr<TElemObj> FEl;
    std::vector<std::pair<int32_t, int32_t>> FPaprsek; // the ray's boxes: left edge (stored), element
    size_t FNacteno = 0;
    TPrusRovOsXObj FPrusNactene; // the crossings of the elements read
};

class THledRaster : public THledRaster_ {
public:
    THledRaster();
    ~THledRaster() override;

    void NajdiPrusRovnoOsaX(const TDPoint& P, int32_t Ido, TPrusRovOsXObj& pr, int32_t& Ind) override;
    void NajdiBlizKonec(const TDPoint& P, int32_t IDO, TPrusRovOsXObj& pr, double tol) override;
    // Rasterises the outline O (TElemObj) into EnklStream and its row ranges into EInd.
    void StartEnklav(void* O) override;
    void ZpracEnklav(TObjSelectMem& Obvod, void* O, TMemRec& mm) override;
    int32_t DrawAbstrRepos(TGDSource* R) override;
    // The cells of one element by its type, each carrying the element's number.
    void DrawObject(TElemObj& O);

    std::unique_ptr<TFile_Rec> EnklStream;
    TGdsPoly* Own = nullptr;

private:
    bool Nacti(int32_t Ido);
    void DrawGeometry(TElemObj& O, int32_t IDO);
    std::unique_ptr<TElemObj> FEl;
    std::unique_ptr<TElemObj> FRef; // an element an areal refers to
};

// The walk of the elements that take part in the area search, read-only and unlimited in extent; the
// callback sees each live element without the skipped flags, except the element under edit.
void HledWalk(TGdsPoly& g, TRepStatRec& c, const std::function<void(TElemObj&)>& each);

} // namespace tarvo
