// The copy of an exchange file for reading by eye: "Ctu.xml" in the file's folder, a line break after
// every ">" that is directly followed by "<".
#pragma once

#include <string>

namespace tarvo::adrexa {

// Writes "Ctu.xml" beside xmlName, the bytes as they are with CR LF between every "><" and after the
// last line, read and written in fixed chunks (whole-state files run to many gigabytes); the file takes its
// name only when complete. Returns its name; a file that cannot be read or written raises its error and
// leaves no file.
std::string XmlCrLf(const std::string& xmlName);

} // namespace tarvo::adrexa
