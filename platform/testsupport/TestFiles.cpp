#include "platform/testsupport/TestFiles.h"

#include <fstream>

namespace tarvo::test {

std::string ReadTestFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    std::string bytes(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return in ? bytes : std::string();
}

} // namespace tarvo::test
