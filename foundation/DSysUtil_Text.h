// Text helpers in twins: the W forms work on UTF-8 text and count characters (code points), the A
// forms on 8-bit text and count bytes. Positions are 1-based.
#pragma once

#include "foundation/DSysUtil_Types.h"
#include "platform/AnsiCodec.h"

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

struct TDPoint;

// A set of 8-bit characters; a Unicode character above 255 is never a member.
class TCharSet {
public:
    TCharSet() = default;
    TCharSet(std::initializer_list<unsigned char> chars) {
        for (unsigned char c : chars)
            FBits.set(c);
    }
    bool Has(char32_t c) const { return c < 256 && FBits.test(c); }
    void Include(unsigned char c) { FBits.set(c); }

private:
    std::bitset<256> FBits;
};

// The legacy code page in force (AnsiCodePage) as the converter of 8-bit settings files; the
// start-up binds it with platform::SetAnsiCodec. A character the code page lacks is written as '?'
// and reported as a loss.
class TAnsiCodePageCodec : public platform::TAnsiCodec {
public:
    std::string ToUtf8(std::string_view ansi) const override;
    std::string FromUtf8(std::string_view utf8, bool* lossless = nullptr) const override;
};

// Cutting, filling and filtering
std::string DupChar(char32_t c, int32_t n);
std::string DupCharA(char c, int32_t n);
// Cut or padded on the right to exactly n characters.
std::string PadRightW(std::string_view s, char32_t c, int32_t n);
std::string PadRightA(std::string_view s, char c, int32_t n);
// Padded on the left to n characters when shorter, else the first n characters.
std::string PadLeftW(std::string_view s, char32_t c, int32_t n);
std::string PadLeftA(std::string_view s, char c, int32_t n);
std::string TrimLeftCharW(std::string_view s, char32_t c);
std::string TrimLeftCharA(std::string_view s, char c);
// Without leading and trailing characters below 33.
std::string TrimA(std::string_view s);
// s between two quote characters, each quote inside doubled (a CSV field, an SQL name).
std::string AnsiQuotedStr(std::string_view s, char quote);
inline std::string TrimS(std::string_view s) {
    return TrimA(s);
}
// The lines of a plain text, ended by CR LF, LF or CR (a last empty one left out).
std::vector<std::string> TextLines(std::string_view t);
// Without leading and trailing blanks (other control characters kept, unlike TrimA).
std::string TrimBlanks(std::string_view s);
std::string KeepCharsW(std::string_view s, const TCharSet& set);
std::string KeepCharsA(std::string_view s, const TCharSet& set);
// Without any character that occurs in list.
std::string RemoveCharsW(std::string_view s, std::string_view list);
std::string RemoveCharsA(std::string_view s, std::string_view list);
std::string DeleteCharW(std::string_view s, char32_t c);
std::string DeleteCharA(std::string_view s, char c);
std::string ReplaceCharW(std::string_view s, char32_t a, char32_t b);
std::string ReplaceCharA(std::string_view s, char a, char b);
void ReplaceCharInW(std::string& s, char32_t a, char32_t b);
void ReplaceCharInA(std::string& s, char a, char b);
std::string ReduceSpacesA(std::string_view s);
// Carriage returns become blanks, line feeds are dropped.
std::string CrLfToSpace(std::string_view s);
int32_t PosNotInSetA(std::string_view s, const TCharSet& set);
// For the characters of list in their order: the position in s of the first of them that occurs in
// s at all, with that character in c; 0 when none occurs.
int32_t FirstCharOfListPos(std::string_view s, std::string_view list, char& c);
// Every occurrence of oldText replaced from the left, exact case. With anchors, oldText "^" puts
// newText in front and "$" at the end.
std::string ReplaceAllW(std::string_view s, std::string_view oldText, std::string_view newText, bool anchors);
std::string ReplaceAllA(std::string_view s, std::string_view oldText, std::string_view newText, bool anchors);
// The part of s before the first sep, removed from s with the separator; without sep all of s.
std::string CutFirstW(std::string& s, std::string_view sep);
std::string CutFirstA(std::string& s, std::string_view sep);
// Each ';' starts a new line; the lines are trimmed and upper-cased.
void SplitUpperList(std::string_view s, std::vector<std::string>& list);
// The fields of a ';'-separated line of a settings or table file, trimmed: an empty field counts, a
// ';' at the very end adds none, an empty line is one empty field.
std::vector<std::string> SplitFieldsA(std::string_view line);
// A whole field as a 32-bit number (an optional '+' sign); none for anything else.
std::optional<int32_t> WholeNumberA(std::string_view s);
// Only 'a'..'z' upper-cased: section names and keys of 8-bit files.
std::string UpperAsciiA(std::string_view s);
// '*' any run, '?' one character, anything else itself with exact case; both texts must be used
// up. Any length and number of stars; the work is bounded by the product of the two lengths.
bool MatchMask(std::string_view text, std::string_view mask);
// The n-th word (1-based) of runs of characters that are not delimiters; empty when fewer.
std::string ExtractWordW(int32_t n, std::string_view s, const TCharSet& delims);
// Empty, a forbidden character (; , = < > " [ ] |), a folder part that does not exist, '\' or '.'
// in the base name, or an extension without a base name make the name invalid.
bool IsValidFileName(std::string_view fileName);

// How a coordinate pair is written as text (the clipboard's coordinates).
struct TXYFormatDesc {
    uint8_t Format = 0;   // 0 "Y X", 1 "X Y", 2 "-Y -X", 3 "-X -Y", 4 "XY=-Y,-X"
    uint8_t Rounding = 2; // decimals: 0 m, 1 dm, 2 cm, 3 mm
    char16_t ListSep = u' ';
    char16_t DecSep = u'.'; // the start-up sets the user's decimal separator
};
// The coordinates as text by format; empty for other formats.
std::string FormatXYText(const TDPoint& p, const TXYFormatDesc& format);

struct TTextContext {
    TXYFormatDesc XYFormatDesc; // the program's one coordinate text format
};
TTextContext& TextCtx();

// Tokenisers (d the delimiters, pos the 1-based position)
// Token up to the next delimiter; pos moves past it (to length + 1 at the end).
std::string ExtractTokenW(std::string_view s, const TCharSet& d, int32_t& pos);
std::string ExtractTokenA(std::string_view s, const TCharSet& d, int32_t& pos);
// True with pos at the next delimiter at or after pos; false with pos unchanged.
bool FindDelimW(std::string_view s, const TCharSet& d, int32_t& pos);
bool FindDelimA(std::string_view s, const TCharSet& d, int32_t& pos);
// The delimiters at pos go to seps and are skipped; the token runs to the next delimiter, where pos
// stays (or length + 1).
std::string ExtractTokenSepW(std::string_view s, const TCharSet& d, int32_t& pos, std::string& seps);
std::string ExtractTokenSepA(std::string_view s, const TCharSet& d, int32_t& pos, std::string& seps);
// Tokens and delimiter runs by turns: delimiters at pos are returned in seps with an empty token and
// skipped; otherwise the token up to the next delimiter, seps = that delimiter (not consumed).
std::string NextLexemA(std::string_view s, const TCharSet& d, int32_t& pos, std::string& seps);

// Hex fields: for each byte the digit of its low nibble first.
std::string BufToHex(const void* buf, uint16_t n);
// Fills n bytes from the digit pairs of text; bytes without a pair become 0.
void HexToBuf(std::string_view text, void* buf, uint16_t n);
// The UTF-8 text in the legacy code page, then HexToBuf.
void HexToBufW(std::string_view text, void* buf, uint16_t n);

// Radix-50: three characters of " ABCDEFGHIJKLMNOPQRSTUVWXYZ$._0123456789" to a 16-bit word.
// Lower case counts as upper case, anything else as a blank; the text is padded to 3n.
std::vector<uint16_t> StrToRad50Words(std::string_view text, uint16_t n);
std::string Rad50WordsToStr(std::span<const uint16_t> words);

// "d.m.yyyy" from a Czech birth number yymmdd/xxxx; women's months are 50 higher. A three-digit
// suffix means the 1900s; with four digits yy from 54 is 19yy, below 54 it is 20yy. Empty for a
// text that is no birth number.
std::string BirthNumberToDate(std::string_view s);

// A reversible scramble of a short 8-bit text into l + 1 bytes, the key stored with it: it hides
// nothing from anyone who tries. Only for reading values that older versions stored this way;
// secrets are kept in the secret store. Throws when l leaves no room for the text.
std::string ScrambleStr(std::string_view s, int32_t l);
std::string UnscrambleStr(std::string_view s);

// A variant holding the 8-bit text (as UTF-8), or Null for none.
TVariant PCharToVariant(const char* p);
// The value as a 64-bit integer; 0 for Null and anything that does not convert.
int64_t VarToInt64Def(const TVariant& v);

} // namespace tarvo
