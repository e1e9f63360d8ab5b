// Test helper: a whole file read in one piece. Test code is compiled without optimisation, so the
// byte loops of reading stay in this library.
#pragma once

#include <string>

namespace tarvo::test {

// The file's bytes; empty when it cannot be read.
std::string ReadTestFile(const std::string& fileName);
// The bytes of a gzip-compressed file unpacked; empty when it cannot be read.
std::string ReadGzTestFile(const std::string& fileName);
// The bytes of one entry of a ZIP package (a workbook's part); empty when it has none.
std::string ReadZipEntry(const std::string& file, const std::string& name);
// The standard output of a shell command line (the tests' outside tools); empty when it cannot start.
std::string RunTool(const std::string& command);

} // namespace tarvo::test
