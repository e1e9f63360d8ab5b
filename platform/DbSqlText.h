// The text rules of the user's SQL queries: the editor's text as it runs. The visual query builder's
// model is removed, comments are cut and read as directives (ParseSqlDirectives: parameters declared with
// "--$", choices with "--?", columns to hide with "--%skryj"), the declared parameters are asked first, and
// then the inline parameters (":NAME") of each line (ParseSqlParams). Answers replace the parameters as
// text: the connection the text runs on can only read (platform/DbUserSql). The dialogs are the caller's.
#pragma once

#include "platform/Exception.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarvo::platform {

// The run was stopped at a parameter's dialog: "SQL přerušeno uživatelem".
class ESqlCancelled : public Exception {
public:
    ESqlCancelled() : Exception("SQL přerušeno uživatelem") {}
};

// The dialogs that ask for the answers.
struct TSqlAsk {
    // An input box for the parameter (the prompt: its name and hint), prefilled; nothing when cancelled.
    std::function<std::optional<std::string>(const std::string& prompt, const std::string& value)> Input;
    // A choice titled with the parameter, one button per label; the index chosen, below 0 when cancelled.
    std::function<int32_t(const std::string& title, const std::vector<std::string>& labels)> Choice;
    // A parameter without a value or an earlier answer stays as written; nothing is asked.
    bool AsWritten = false;
};

// The asker over the program's input query (caption, prompt, answer in and out; false when cancelled): captioned
// "Zadejte ", prompting the parameter; choices through choice.
TSqlAsk SqlInputAsk(std::function<bool(const std::string& caption, const std::string& prompt, std::string& answer)> inputQuery,
                    std::function<int32_t(const std::string& title, const std::vector<std::string>& labels)> choice = {});

struct TSqlTextOptions {
    std::string KuCode;          // the default answer of KU
    bool HideDirectives = false; // "--%skryj" applies (the window serves a database link)
    std::string SqlVfkDir;       // the program's folder of stored queries, for "[$SQLVFK$…]"
};

struct TSqlText {
    std::string Sql;                 // the lines joined by line breaks; empty: nothing to run
    std::vector<std::string> Hidden; // columns to hide, as written (after a "." only the rest)
};

// Removes every block from "/*_FQBMODEL" through "_FQBEND*/" and the line end after it (to the end without
// the end marker).
std::string StripFqbModel(std::string text);

// The line without its comment ("//" or "--" outside double quotes; a "--" with nothing after it is no
// comment), trimmed. The comment's directive goes into the lists that are given: "$NAME" and "?:NAME[…]"
// into params (upper-cased "$" names, "?" entries whole, each once), "%skryj a, t.b" (or "hidden") the
// column names into hidden (of a name with a "." what follows its first ".").
std::string ParseSqlDirectives(const std::string& line, std::vector<std::string>* params,
                               std::vector<std::string>* hidden);

// Every parameter ":NAME" (or ":NAME=hint") of the text replaced by its value: from values ("NAME=VALUE"
// items separated by ";", names ignoring case; a value "~x" only proposes x) or asked with the name and its
// hint as the prompt. A ":" inside a string literal is no parameter; the character 5
// stands for a colon that is none. In "[…]" a "$SQLVFK$" becomes sqlVfkDir with its first colon doubled.
// Answers asked once are kept in asked (by upper-cased name) when it is given. Raises EConvertError
// "Chyba v definici parametru" for a colon inside a parameter or one that starts no name, ESqlCancelled
// when the user cancels; the text then stays as it was.
void ParseSqlParams(std::string& text, const std::string& values, const TSqlAsk& ask, const std::string& sqlVfkDir,
                    std::map<std::string, std::string>* asked = nullptr);

class TDbConnection;

// What ShowAdoError shows for a failed query on the connection: its last error, "Chyba v SQL !" when it
// holds none (or there is none).
std::string AdoErrorText(const TDbConnection* c);
void ShowAdoError(const TDbConnection* c, const std::function<void(const std::string&)>& show);

struct TSqlLineOptions {
    std::string Values;                         // ParseSqlParams' value list
    TSqlAsk Ask;                                // how a parameter without a value is answered
    std::string SqlVfkDir;                      // for "[$SQLVFK$…]"
    std::vector<std::string>* Hidden = nullptr; // where "--%skryj" names go; not read when none
    bool DoubleColonIsText = false;             // "::" written in a line is a colon, never a parameter
    // Given the declared parameters of all lines before any line is substituted; answers by upper-cased name.
    std::function<std::map<std::string, std::string>(const std::vector<std::string>& params)> Declared;
};

// The statement lines of an editor text: the query builder's model removed, each line's directives read
// (ParseSqlDirectives), empty lines left out, the parameters substituted (ParseSqlParams, one answer per name
// across all lines) and every "::" then written as ":".
std::vector<std::string> BuildSqlLines(const std::string& text, const TSqlLineOptions& options);

// The query of the editor text: the directives of every line, the declared parameters asked first (a choice
// with its dialog), their answers put in, then the inline parameters, and "::" as ":".
TSqlText BuildSqlText(const std::string& text, const TSqlTextOptions& options, const TSqlAsk& ask);

} // namespace tarvo::platform
