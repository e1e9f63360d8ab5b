// The addresses of the cadastral office's services, each a key of the settings file's section [KnWeb]
// so that a site (or a test) points them elsewhere; only the vendor's file-existence service has no
// built-in address.
#pragma once

#include <string>

namespace tarvo {

namespace knweb {
constexpr const char* Geokodovani = "RuianGeocodeUrl"; // the registry's geocoding service
constexpr const char* Dokumenty = "CuzkDokumentUrl";   // the office's document pages
constexpr const char* Stahovani = "CuzkDownloadUrl";   // the office's download service
constexpr const char* Vdp = "RuianVdpUrl";             // the registry's exchange-format download page
constexpr const char* Existence = "FileExistsUrl";     // the vendor's file-existence service
constexpr const char* Oprava = "OsFixUrl";             // the page of the system's TLS fix
} // namespace knweb

// Scheme and host (and any base path) of the service, without a trailing "/"; empty when not set and
// without a built-in address.
std::string KnWebUrl(const char* key);

} // namespace tarvo
