/*
 * Turns a raster's file extension into its kind, a kind into the extension of its world file, and
 * the MIME types of a map server into small codes. The tables are tied to numbers: TRasTyp values
 * index WorldExts, and the codes AddFormat stores index FormatExts, so a change on one side needs
 * the same change on the other. AddFormat works out the code once; the later lookups use the
 * stored pair.
 */
#include "raster/RasHdrA.h"

#include "platform/Path.h"
#include "platform/Utf8.h"

#include <iterator>
#include <string_view>

namespace tarvo {
namespace {

struct TExtRec {
    std::string_view Ext;
    TRasTyp Typ;
};

// Sorted: the lookup stops at the first entry that is not smaller than the extension.
constexpr TExtRec ExtTable[] = {
    {"BMP", rext_BMP}, {"CIT", rext_CIT}, {"COT", rext_COT},  {"EXT", rext_EXT},
    {"GIF", rext_GIF}, {"INT", rext_INT}, {"JPEG", rext_JPG}, {"JPG", rext_JPG},
    {"PCX", rext_PCX}, {"PNG", rext_PNG}, {"RAS", rext_RAS},  {"RGB", rext_RGB},
    {"RLE", rext_RLE}, {"SID", rext_SID}, {"TBM", rext_TBM},  {"TIF", rext_TIF},
};

constexpr std::string_view WorldExts[] = {"",     ".PGW", ".GFW", ".JGW", ".TFW", ".BPW", ".TFW", ".PXW",
                                          ".CTW", ".ETW", ".ITW", ".RSW", ".TBW", ".REW", ".SDW", ".TFW"};

constexpr std::string_view FormatExts[] = {"", ".png", ".gif", ".jpg", ".tif", ".wbmp"};

} // namespace

TRasTyp RasTypFromExt(const std::string& FileName) {
    std::string ext = platform::ExtractFileExt(platform::ExtractFileName(FileName));
    if (!ext.empty())
        ext.erase(0, 1);
    if (platform::Utf8Length(ext) < 3)
        return rext_None;
    ext = platform::UpperCaseUtf8(ext);
    // "JPE" stops at "JPEG", the first entry not smaller, and gives rext_None because the two
    // differ.
    for (const TExtRec& r : ExtTable)
        if (r.Ext >= ext)
            return r.Ext == ext ? r.Typ : rext_None;
    return rext_None;
}

std::string WorldFileExt(TRasTyp RasTyp) {
    return RasTyp < std::size(WorldExts) ? std::string(WorldExts[RasTyp]) : std::string();
}

void TListRastrFormat::AddFormat(const std::string& Value) {
    if (Value.empty())
        return;
    int32_t code = 0;
    const size_t slash = Value.find('/');
    if (slash != std::string::npos && std::string_view(Value).substr(0, slash) == "image") {
        const std::string_view rest = std::string_view(Value).substr(slash + 1);
        // The position plus one is the code, so this order has to match FormatExts: "tiff" at
        // position 3 gives 4, which is ".tif".
        constexpr std::string_view kinds[] = {"png", "gif", "jpeg", "tiff", "wbmp"};
        // Only the start is compared, so "image/png; mode=8bit" still gives 1.
        for (size_t i = 0; i < std::size(kinds) && code == 0; ++i)
            if (rest.starts_with(kinds[i]))
                code = static_cast<int32_t>(i) + 1;
    }
    // An unrecognised type is kept too, with code 0, so it still counts and has an index.
    FItems.emplace_back(Value, code);
}

std::string TListRastrFormat::GetFormat(int32_t Index) const {
    return Index >= 0 && Index < Count() ? FItems[Index].first : std::string();
}

int32_t TListRastrFormat::GetFileExtIndex(int32_t Index) const {
    if (Index < 0 || Index >= Count())
        return 0;
    const int32_t code = FItems[Index].second;
    return code >= 0 && code < 6 ? code : 0;
}

std::string TListRastrFormat::GetFileExt(int32_t Index) const {
    return std::string(FormatExts[GetFileExtIndex(Index)]);
}

int32_t TListRastrFormat::FindFormatIndex(int32_t Code) const {
    if (Code < 1 || Code > 3)
        return -1;
    for (int32_t i = 0; i < Count(); ++i)
        if (FItems[i].second == Code)
            return i;
    return -1;
}

} // namespace tarvo
