// The ETRF2000 <-> S-JTSK transformer: Helmert between the geocentric frames of GRS80 and Bessel, the
// modified Krovak projection to S-JTSK/05, the national correction grid to S-JTSK and the quasigeoid
// CR-2005 for normal heights. The tables come from the text files, the published GeoTIFF grids or a
// binary cache of both. The program keeps one shared transformer (table version 1) made by the
// registered factory on first use; test doubles derive from the class and override the conversions.
#pragma once

#include "platform/Exception.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

// A point outside the correction grid or the quasigeoid, or a failed interpolation.
class ETransfError : public platform::Exception {
public:
    using Exception::Exception;
};

#pragma pack(push, 1)
struct TTable_yx_Dsc {
    int32_t ny = 0, nx = 0, n = 0;
    double dy0 = 0, dx0 = 0, dyn = 0, dxn = 0, dkrokY = 0, dkrokX = 0;
};
struct TCR_Geoid_Dsc {
    int32_t nlam = 0, nfi = 0;
    double al1 = 0, af1 = 0, aln = 0, afn = 0, dkrokF = 0, dkrokL = 0;
};
#pragma pack(pop)
static_assert(sizeof(TTable_yx_Dsc) == 60 && sizeof(TCR_Geoid_Dsc) == 56);

// Where the tables are looked for and their cache is kept.
struct TEtrfKroFiles {
    std::vector<std::string> Folders; // searched in order for the text tables and the published grids
    std::string CacheDir;             // the user's cache, read first and written; empty: none
    std::string ProgramDir;           // a cache installed with the program, read when the user's is not valid
};
// The settings file's folder ([Transformace] SlozkaTabulek), the program and installation folders and
// PROJ's data folders; the cache in the user's cache folder.
TEtrfKroFiles EtrfKroDefaultFiles();

// The published grids that serve table version 1.
inline constexpr const char* GridTiffName = "cz_cuzk_table_-y-x_3_v1710.tif";
inline constexpr const char* GeoidTiffName = "cz_cuzk_CR-2005.tif";

class TEtrfKro2000 {
public:
    // No tables: every correction 0 (test doubles).
    TEtrfKro2000();
    explicit TEtrfKro2000(uint32_t Verze);
    TEtrfKro2000(uint32_t Verze, const TEtrfKroFiles& files);
    virtual ~TEtrfKro2000();

    // A point the tables refuse: a grid window (A = Y, B = X) or a quasigeoid window (A = B, B = L, degrees).
    struct TRefusal {
        bool Geoid = false;
        double A = 0, B = 0;
    };
    // ETRF2000 latitude aBP, longitude aLP (degrees, radians with Radiany) and ellipsoidal height aHP to
    // S-JTSK aY, aX and the normal height aZ; raises ETransfError where the tables refuse the point.
    void ETRF_Krov(double aBP, double aLP, double aHP, double& aY, double& aX, double& aZ, bool Radiany);
    // The same without the correction grid, to S-JTSK/05 with 5 000 000 added to each coordinate.
    virtual void ETRF_Krov05(double aBP, double aLP, double aHP, double& aY, double& aX, double& aZ,
                             bool Radiany);
    // S-JTSK aY, aX (or S-JTSK/05 with the offset) and normal height aZ to ETRF2000 aB, aL and aH.
    void Krov_ETRF(double& aB, double& aL, double& aH, double aY, double aX, double aZ, bool Radiany);
    // Both directions without an exception, for conversions of many points: false where the tables refuse
    // the point, with why (the two above raise its message).
    virtual bool ETRF_KrovOk(double aBP, double aLP, double aHP, double& aY, double& aX, double& aZ,
                             bool Radiany, TRefusal& why);
    virtual bool Krov_ETRFOk(double& aB, double& aL, double& aH, double aY, double aX, double aZ,
                             bool Radiany, TRefusal& why);
    // The message of a refused point, raised.
    [[noreturn]] static void Refuse(const TRefusal& why);
    // Latitude and longitude in radians to UTM zone 33 northing X and easting Y.
    void EtrfToUTM6(double Brad, double Lrad, double& X, double& Y) const;
    static double DRAD(int32_t S, int32_t M, double V);
    // U in radians to hours or degrees H, minutes M and seconds S by the mode N (1-3 time, 4-6 angle).
    static void DSAPB(int32_t N, double U, int32_t& H, int32_t& M, double& S);
    // The text grid looked up in the folders, the cache in the cache folder; "" for versions but 1 and 2.
    std::string GetTableFileName(uint32_t Verze) const;
    std::string GetBinFileName(uint32_t Verze) const;

    // S-JTSK <-> S-JTSK/05 with the offset: the direction by the point (both above 5 000 000: remove).
    void GridCorrection(double& Y, double& X) const;
    // The quasigeoid height at a latitude and longitude in radians; 0 without the table.
    double GeoidN(double B, double L) const;
    // Bessel B, L (radians, Greenwich) <-> S-JTSK/05 with the offset.
    void KrovakMod(bool forward, double& B, double& L, double& Y, double& X) const;
    // The Krovak projection without the S-JTSK/05 polynomial.
    void KrovakPlain(bool forward, double& B, double& L, double& Y, double& X) const;
    static void KrovakModCorr(double X, double Y, double& dX, double& dY);
    // Gauss forward over six nodes x[0] < ... < x[5]; raises ETransfError outside them.
    static double Interpol6(const double x[6], const double y[6], double arg);

    const TTable_yx_Dsc& P_O() const { return FP_O; }
    const TCR_Geoid_Dsc& G_O() const { return FG_O; }
    const std::vector<double>& dyta() const { return Fdyta; }
    const std::vector<double>& dxta() const { return Fdxta; }
    const std::vector<double>& hg() const { return Fhg; }

    bool JeXY = false; // the correction grid is loaded
    bool JeHG = false; // the quasigeoid is loaded

    // Table readers on bytes, for the loader and the fuzz target; false when the table does not count.
    bool LoadGridText(std::string_view text);
    bool LoadGeoidText(std::string_view text);
    bool LoadGridTiff(std::string_view bytes);
    bool LoadGeoidTiff(std::string_view bytes);
    bool LoadBinCache(std::string_view bytes, uint32_t Verze);
    std::string BinCacheBytes(uint32_t Verze) const;

private:
    // The steps without exceptions: false where the tables refuse, with what into why.
    bool GridAt(double& Y, double& X, TRefusal& why) const;
    bool GeoidAt(double B, double L, double& N, TRefusal& why) const;
    bool Chain05(double aBP, double aLP, double aHP, double& aY, double& aX, double& aZ, bool Radiany,
                 TRefusal& why) const;
    void InitKrovak();
    void SetGridHeader();
    void LoadTables(uint32_t Verze, const TEtrfKroFiles& files);

    std::vector<double> Fdyta, Fdxta, Fhg;
    TTable_yx_Dsc FP_O;
    TCR_Geoid_Dsc FG_O;
    double ds0 = 0, dro0 = 0, dk = 0, dn = 0, da1 = 0, d45 = 0, dalf = 0, de = 0;
    std::vector<std::string> FFolders;
    std::string FCacheDir;
};

// What the converter lacks of its tables, a text each; none when it has both.
std::vector<std::string> EtrfKroChybi(const TEtrfKro2000& k);

// The conversions for display and map-service boxes: where the tables refuse a point, the chain without
// the grid and the quasigeoid. True when the tables took the point (the height is then a normal height).
bool ETRF_KrovShown(TEtrfKro2000& k, double aBP, double aLP, double aHP, double& aY, double& aX, double& aZ,
                    bool Radiany);
bool Krov_ETRFShown(TEtrfKro2000& k, double& aB, double& aL, double& aH, double aY, double aX, double aZ,
                    bool Radiany);

// Makes a converter of the table version.
using TEtrfKroFactory = std::function<std::unique_ptr<TEtrfKro2000>(uint32_t Verze)>;

struct TEtrfKroContext {
    TEtrfKroFactory Factory;
    std::unique_ptr<TEtrfKro2000> Shared; // the program-wide converter once made
    void Reset() {
        Shared.reset();
        Factory = nullptr;
    }
};
TEtrfKroContext& EtrfKroCtx();

// Registers the factory (none unregisters) and frees the shared converter made so far.
void SetEtrfKroFactory(TEtrfKroFactory Factory);
// The shared converter when it exists.
TEtrfKro2000* EtrfKroShared();
// The shared converter, made with version 1 on first use; none without a factory.
TEtrfKro2000* EtrfKroGlob();
// The factory of the real transformer on the default files.
std::unique_ptr<TEtrfKro2000> NewEtrfKro2000(uint32_t Verze);

} // namespace tarvo
