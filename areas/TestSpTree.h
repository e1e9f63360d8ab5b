// The line check of a work drawing: segments too short or too long, vertices too close to another line,
// loose line ends, duplicate lines and lines crossing or touching others away from their end vertices.
// The chosen lines are indexed by their boxes in an R-tree; each line is tested only against the lines whose
// boxes meet its own, and each pair once. The findings go to the lists of the error-list object.
#pragma once

#include "display/PixHled_Lists.h" // TTestSpojErr
#include "display/r_tree.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TElemObj;
class TGdsPoly;
struct TDefTopoRec;
struct TFeatureRec;
struct TPrusElemRec;

// Progress: (-1, -1, true) before indexing, (k, n, false) after the k-th element, (k, n, true) at the end
// of a pass.
using TPisKec = std::function<void(int32_t i, int32_t count, bool pis)>;

// A class of the histogram of loose two-vertex lines: lengths up to Mez (the last class: Mez -1, the rest).
struct TVolTrida {
    double Mez = 0;
    int32_t Pocet = 0;
};

// Joined-end marks of a line: its start and its end touch another line end.
constexpr uint16_t SpojenZacatek = 256, SpojenKonec = 512;

// What a run of the line check sets for its scope and gives back also on failure: the intersection
// tolerance 0.005 m and the global snap mode 1.
class TBehKontroly {
public:
    TBehKontroly();
    ~TBehKontroly();
    TBehKontroly(const TBehKontroly&) = delete;
    TBehKontroly& operator=(const TBehKontroly&) = delete;

private:
    double FTol;
    uint16_t FSnap;
};

class TestSpRObj {
public:
    TestSpRObj();

    TGdsPoly* Gds() const { return FGds; }
    // Binds the drawing and its finding lists; finds the feature "Volný konec".
    void SetGds(TGdsPoly* g);
    void SetTestPar(double aMinLen, double aMaxLen, double aBlBoD, bool aJeDupl, bool aJeMMin, bool aJeMMax,
                    bool aJeVolKon, bool aJePruse, bool aJeBlBo);
    // The tested lines chosen in the topology feature chooser on the drawing's Topo0; false when cancelled
    // or nothing chosen.
    bool VyberTopo();
    // Before a run: the counters, the lists, the close-point distance in the drawing's units.
    void NulujTest();
    // The tested labels, symbols, lines and centroids chosen in the active feature chooser, which also sets
    // PosRamu; false when cancelled.
    bool VyberTopoTxt();
    // The line check: T the indexing time, T1 the test time (ms), n the elements tested.
    void TestujObj(uint32_t& T, uint32_t& T1, int32_t& n, const TPisKec& kec);
    // The label test: collisions of label frames with lines and with each other, first of the exact frames
    // (into PrusTx), then of the frames grown by PosRamu (into Pruser).
    void TestujTxtObj(uint32_t& T, uint32_t& T1, int32_t& n, const TPisKec& kec);
    // The edge-crossing repair (TestSpTree_Kriz.cpp) on the lines chosen in the chooser; always 0.
    int32_t KrizeniHranX();

    TTestSpojErr ErrO;
    int32_t NumErr = 0;
    int32_t nVolUsecka = 0;
    int32_t nFVOLKON = 0;
    uint16_t FVOLKON = 0;
    bool JeTestTxt = false;
    double PosRamu = 0.05;  // the margin of grown label frames, metres
    bool JePosRamu = false; // the frames are grown by PosRamu
    std::array<TVolTrida, 6> nVolA;

    // A "Volný konec" mark of the last run's index lies at the point.
    bool JeOznacen(const TDPoint& p);

    // The joined-end marks the collision tests gave the lines (by element number).
    uint16_t Spojeni(int32_t elInd) const;

    // The element kinds the line check tests: lines (115, 121) and centroids (116, 122); the label test also
    // texts (17), point-number labels (108, 125) and symbols (113, 120).
    static bool IsLine(const TElemObj& el);
    static bool IsCentroid(const TElemObj& el);
    static bool IsLabel(const TElemObj& el);

    // Pair tests (TestSpTree_Kolize.cpp) by the kinds of A and B: line against line (possibly one and the
    // same line), line against a label's frame, two labels' frames.
    void Kolize(const TElemObj& A, const TElemObj& B);
    // A label's frame as a closed ring in drawing coordinates (the first corner repeated), grown by PosRamu
    // along its own axes while JePosRamu is set; empty when it has none.
    std::vector<TDPoint> Ramec(const TElemObj& el) const;
    // A sub-element of a line: a straight segment, an arc through three points or a full circle.
    struct TSub;
    // A crossing point of the repair.
    struct TKrizBod;

private:
    bool Vyber(bool fresh, const std::function<bool(TAbstractRepos&, TDefTopoRec&)>& choose);
    bool Vybran(const TElemObj& el) const;
    void Indexuj(int32_t& n);
    void TestDelky(const TElemObj& el);
    void VolneKonce();
    void AddSel(TObjSelectMem& list, const TElemObj& el, const TDPoint& p, uint16_t kk, int32_t segment);
    // The list's working record as a new finding of the element at the point.
    static TObjSelect& Nalez(TObjSelect& s, const TElemObj& el, const TDPoint& p, uint16_t kk);
    // The indexed elements whose boxes meet A's (grown by the close distance), from A's number on, tested: a
    // line against lines and, with centroids, centroids; a centroid against every element.
    void KolizeSpoj(const TElemObj& A, bool centroids);
    // The label test's candidates of A from A's number on: a line against labels and centroids, any other
    // element against every element.
    void KolizeTxt(const TElemObj& A);
    // A pass over the chosen elements with progress (k of count), each tested; how many.
    int32_t Pruchod(int32_t count, const TPisKec& kec, const std::function<void(const TElemObj&)>& test);
    // One pass of the label test over the chosen elements; how many.
    int32_t TxtPruchod(int32_t count, const TPisKec& kec);
    // The indexed candidates of A, from A's number on, whose boxes meet A's grown by the close distance.
    std::vector<int32_t> Kandidati(const TElemObj& A);
    // Pair tests.
    void KolizeLinii(const TElemObj& A, const TElemObj& B);
    void KolizeLinieRamec(const TElemObj& A, const TElemObj& B);
    void KolizeRamcu(const TElemObj& A, const std::vector<TDPoint>& ra, const TElemObj& B,
                     const std::vector<TDPoint>& rb);
    // The corners of X's frame inside Y's frame as findings; how many.
    int32_t RohyUvnitr(const TElemObj& X, const std::vector<TDPoint>& rx, const TElemObj& Y,
                       const std::vector<TDPoint>& ry);
    std::vector<TDPoint> RamecCentroidu(const TElemObj& el) const;
    std::vector<TDPoint> RamecTextu(const TElemObj& el) const;
    std::vector<TDPoint> RamecPcb(const TElemObj& el) const;
    std::vector<TDPoint> RamecZnacky(const TElemObj& el) const;
    bool TestUseku(const TElemObj& A, const TSub& a, const TElemObj& B, const TSub& b, int32_t exempt);
    void Classify(const TElemObj& A, const TSub& a, const TElemObj& B, const TSub& b, int32_t exempt,
                  const TPrusElemRec& rec);
    void BlizkeBody(const TElemObj& A, const TSub& a, const TElemObj& B, const TSub& b);
    void BodKUsecce(const TElemObj& owner, const TDPoint& v, const TDPoint& p1, const TDPoint& p2);
    void BodKOblouku(const TElemObj& owner, const TDPoint& v, const TSub& arc);
    void BodKKruznici(const TElemObj& owner, const TDPoint& v, const TSub& circle);
    void BlizkyBod(const TElemObj& owner, const TDPoint& v, const TDPoint& nearest);
    void Spoj(const TElemObj& el, uint16_t bits);
    void Pruseck(const TElemObj& A, const TSub& a, int32_t ca, const TElemObj& B, const TSub& b, int32_t cb,
                 const TDPoint& p);
    void Duplicita(const TElemObj& A, const TSub& a, const TElemObj& B, const TSub& b, const TDPoint& p);
    bool Feature(const TElemObj& el, TFeatureRec& f) const;
    // The repair: the crossing points and their numbers; the vertices and the split of one line.
    std::vector<TKrizBod> PripravBody();
    void VlozKrizeni(const std::vector<TIntersectRecX>& group, const std::vector<TKrizBod>& body);

    TGdsPoly* FGds = nullptr;
    double FLastBlX = -1.1e199; // the X of the last close point found at an arc
    TRTree tr, trVol;
    std::unordered_map<int32_t, uint16_t> FSpojeni;
};

// Which of the line ends meet another end closer than 0.0005 m (in the order given).
std::vector<bool> KonceSeSetkaji(const std::vector<TDPoint>& konce);

// The findings of the last line check as texts of the design file dgnFile (a copy of a seed): a letter of
// height vyska (metres, times the file's text scale) at each finding of a checked test; n how many were
// written, also when it raises because the file cannot be opened or written.
void ChybyDoDgn(const TestSpRObj& t, const std::string& dgnFile, double vyska, int32_t& n);
// Deletes the loose two-vertex lines of the features not longer than x (the topology overlay's cleaning);
// the count deleted.
int32_t ZrusVolneUsecky(TGdsPoly& aGds, const std::vector<uint16_t>& arr, double x);
// Deletes the lines of the loose-end findings that have two vertices and are not longer than x; the count.
int32_t SmazVolneUsecky(TGdsPoly& g, TObjSelectMem& loose, double x);

} // namespace tarvo
