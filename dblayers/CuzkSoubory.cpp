/*
 * Builds download and query addresses by tag and moves an older archive out of the way; the
 * fetching is left to the caller. For the two tags with a listing, the caller loads the page named
 * by CuzkListing, passes its text to GetCuzkSource and hands the resulting directory to
 * UrlSouboru. The other tags need no listing. A finished address can be wrapped by
 * CuzkExistenceUrl into a question whether the file exists.
 */
#include "dblayers/CuzkSoubory.h"

#include "dblayers/KnWeb.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Http.h"

#include <cstdio>
#include <filesystem>

namespace tarvo {

namespace {

constexpr const char* RuianQuery =
    "/vdp/ruian/vymennyformat?crKopie=on&casovyRozsah=U&upObecAPodrazene=on&uzemniPrvky=OB&dsKompletni=on"
    "&datovaSada=K&vyZakladniAOrigHranice=on&vyber=vyZakladniAOrigHranice&uzemniOmezeni=on&kodOb=%s"
    "&search=Vyhledat";

// Scheme and host: the text up to and including "//" and then up to the next "/".
std::string SchemeAndHost(const std::string& url) {
    const size_t s = url.find("//");
    if (s == std::string::npos)
        return url;
    // Without a slash after the host this is npos, and substr then returns the whole text.
    const size_t slash = url.find('/', s + 2);
    return url.substr(0, slash);
}

} // namespace

std::string CuzkListing(int32_t tag) {
    if (tag == ctVfk)
        return KnWebUrl(knweb::Stahovani) + "/vfk/stavy/";
    if (tag == ctLyx)
        return KnWebUrl(knweb::Stahovani) + "/LYX/ku/";
    return {};
}

bool CuzkOdkazRelativni(const std::string& link) {
    if (link.empty() || link.find("//") != std::string::npos ||
        link.find_first_of("?#\\") != std::string::npos)
        return false;
    // A colon marks a scheme only before the first slash: "a:b" is refused, "a/b:c" passes.
    const size_t colon = link.find(':');
    if (colon != std::string::npos && link.find('/') > colon)
        return false; // a scheme
    // Whole path segments are compared, so "a/../b" is refused while "a..b" passes.
    for (size_t from = 0;;) {
        const size_t slash = link.find('/', from);
        if (link.substr(from, slash == std::string::npos ? std::string::npos : slash - from) == "..")
            return false;
        if (slash == std::string::npos)
            return true;
        from = slash + 1;
    }
}

std::string GetCuzkSource(const std::string& listingUrl, const std::string& text, bool& err12030) {
    // The flag is only ever raised here, so the caller must clear it beforehand.
    if (text.find("(12030)") != std::string::npos)
        err12030 = true;
    std::string best;
    for (size_t at = text.find("directory"); at != std::string::npos; at = text.find("directory", at)) {
        const size_t href = text.find("href=\"", at + 1);
        if (href == std::string::npos)
            break;
        const size_t from = href + 6;
        const size_t to = text.find('"', from);
        if (to == std::string::npos)
            break;
        const std::string link = text.substr(from, to - from);
        // The comparison is by bytes, so zero-padded names sort by date: "20240101/" beats
        // "20231201/", but "9/" would beat "10/".
        if (CuzkOdkazRelativni(link) && link > best)
            best = link;
        // Continuing behind the closing quote keeps the word "directory" inside a link from
        // counting as another entry.
        at = to + 1;
    }
    const std::string host = SchemeAndHost(listingUrl);
    if (best.empty())
        return host;
    // A link from the root replaces the listing's whole path; any other is appended to it, with a
    // slash put between when the listing lacks one.
    if (best[0] == '/')
        return host + best;
    return (listingUrl.ends_with('/') ? listingUrl : listingUrl + "/") + best;
}

std::string UrlSouboru(int32_t tag, int32_t k, const std::string& newestDir, const std::string& obecKod) {
    const std::string K = std::to_string(k);
    switch (tag) {
    case ctInfo:
        return KnWebUrl(knweb::Dokumenty) + "/Dokument.aspx?AKCE=META:SESTAVA:MDR002_XSLT:WEBCUZK_ID:" + K;
    case ctVfk:
    case ctLyx: {
        std::string dir = newestDir;
        // Stripping the slashes first leaves exactly one before the file name, whichever way the
        // directory was written.
        while (dir.ends_with('/'))
            dir.pop_back();
        return dir + "/" + K + ".zip";
    }
    case ctRuian:
        return KnWebUrl(knweb::Vdp) + platform::Format(RuianQuery, {platform::HttpEncode(obecKod)});
    case ctGp:
        return KnWebUrl(knweb::Stahovani) + "/vfk/gmpl/aktualni/" + K + ".zip";
    case ctDgn:
        return KnWebUrl(knweb::Stahovani) + "/dgn/ku/" + K + ".zip";
    default:
        return {};
    }
}

std::string CuzkExistenceUrl(int32_t tag, const std::string& fileUrl) {
    const std::string host = KnWebUrl(knweb::Existence);
    if (host.empty())
        return {};
    std::string url = fileUrl;
    // Runs before the encoding and ends because the replacement no longer contains "LYX".
    if (tag == ctLyx)
        for (size_t p; (p = url.find("LYX")) != std::string::npos;)
            url.replace(p, 3, "lyx");
    return host + "/f_exists.php?Url=" + platform::HttpEncode(url);
}

std::string CuzkPripona(int32_t tag) {
    switch (tag) {
    case ctLyx:
        return ".LYX";
    case ctDgn:
        return ".DGN";
    default:
        return ".VFK";
    }
}

std::string OdsunZip(const std::string& base) {
    namespace fs = std::filesystem;
    const std::string target = base + ".zip";
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as an existing file and
    // is moved aside.
    if (!fs::exists(fs::symlink_status(target, ec)))
        return {};
    for (int i = 0; i < 10000; ++i) {
        // The number has at least two digits: 7 gives "07", 100 stays "100".
        const std::string aside = platform::Format("%s%2.2d.zip", {base, i});
        // A rename on POSIX replaces an existing file, so taken names have to be passed over
        // first.
        if (fs::exists(fs::symlink_status(aside, ec)))
            continue;
        fs::rename(target, aside, ec);
        if (ec)
            throw platform::Exception(
                platform::Format("Soubor %s nelze přejmenovat: %s", {target, ec.message()}));
        return aside;
    }
    throw platform::Exception(platform::Format("Soubor %s nelze přejmenovat", {target}));
}

} // namespace tarvo
