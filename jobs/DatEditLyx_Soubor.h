// The data-file editor's files: the encoding a text file was read in, so that it is written back in the
// same one, and the save with its backup copy.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

enum class TSynEncoding { Utf8, Utf16LE, Utf16BE, Ansi };

// A text file as the editor holds it: UTF-8 lines joined by "\n", with what writing it back needs.
struct TEdTextFile {
    std::string Text;
    TSynEncoding Encoding = TSynEncoding::Ansi; // a new text: the legacy code page
    bool Bom = false;                           // UTF-16 is always written with one
    std::string LineBreak = "\r\n";             // the file's first line break, for lines added
    std::vector<std::string> Breaks;            // each line's own break, kept on writing
    bool FinalBreak = true;                     // the last line ends with a line break
};

// A byte-order mark names the encoding; else valid UTF-8 is UTF-8; else the legacy code page.
TEdTextFile DecodeTextFile(std::string_view bytes);
std::string EncodeTextFile(const TEdTextFile& file);
// "  <UTF-8>", "  <UTF-16LE>", "  <UTF-16BE>" or "  <ANSI>".
const char* EncodingTag(TSynEncoding e);

// The first free name of backupName followed by 0, 1, ... in upper-case hexadecimal.
std::string VolneJmenoZalohy(const std::string& backupName);

struct TEdZalohy {
    bool Vytvaret = false;   // make a backup copy of an existing file
    bool Prepisovat = false; // an existing ".BAK" is replaced, else the next free name is taken
};
// Moves an existing file to its backup name when asked (the move's result is not looked at), then writes
// the text whole through the atomic writer; raises when the file cannot be written.
void UlozTextSoubor(const std::string& fileName, const TEdTextFile& file, const TEdZalohy& zalohy);

} // namespace tarvo
