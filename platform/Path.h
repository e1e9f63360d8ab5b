// File-name parts and simple file-system questions, as the run-time library has them. The path
// delimiter is '/'; paths read from stored files with '\' are converted by their readers.
#pragma once

#include <string>
#include <string_view>

namespace tarvo::platform {

constexpr char PathDelim = '/';

// Folder part with its trailing delimiter ("" when none).
std::string ExtractFilePath(std::string_view fileName);
// Folder part without the trailing delimiter (the root stays "/").
std::string ExtractFileDir(std::string_view fileName);
std::string ExtractFileName(std::string_view fileName);
// From the last '.' of the name part, with the dot; "" when none.
std::string ExtractFileExt(std::string_view fileName);
std::string ChangeFileExt(std::string_view fileName, std::string_view ext);
std::string IncludeTrailingPathDelimiter(std::string_view path);
std::string ExcludeTrailingPathDelimiter(std::string_view path);
// Absolute, against the current folder.
std::string ExpandFileName(std::string_view fileName);

bool FileExists(const std::string& fileName); // anything but a folder
bool DirectoryExists(const std::string& dirName);
// Creates the folder and its missing parents with the given mode; true when it exists afterwards.
bool ForceDirectories(const std::string& dirName, unsigned mode = 0777);
// The user's private temporary folder "tarvo-<uid>" (mode 0700) under root (when empty: TMPDIR if it is
// a folder, else "/tmp"), with its trailing delimiter; a fresh unique one when that name belongs to
// someone else.
std::string MakePrivateTempDir(std::string root);
// A folder of the user that nobody else may enter.
bool IsPrivateDir(const std::string& dir);
// The user's home folder: home when it is an absolute folder name, else the account's; empty when neither
// is one.
std::string HomeFolder(const std::string& home);
// A base folder of the user by the XDG rule, without a trailing delimiter: value when it is an absolute
// folder name, else sub under the home folder (HomeFolder of home); empty when there is none.
std::string XdgBaseFolder(const std::string& value, const std::string& home, const std::string& sub);
// The program's folder in the user's cache, without a trailing delimiter: "tarvo" in the XDG cache folder
// (xdgCacheHome, else home's ".cache"); empty when there is none. The coordinate tables keep their
// slow-to-compute copies there, so its name stays.
std::string UserCacheDir(const std::string& xdgCacheHome, const std::string& home);
// The same from the process's environment ($XDG_CACHE_HOME, $HOME).
std::string UserCacheDir();

} // namespace tarvo::platform
