// The text rules of the user's SQL queries: the editor's text as it runs. The visual query builder's
// model is removed, comments are cut and read as directives (parameters declared with "--$", choices
// with "--?", columns to hide with "--%skryj"), the declared parameters are asked first, and then the
// inline parameters (":NAME") of each line. Answers replace the parameters as text: the connection the
// text runs on can only read (platform/DbUserSql). The dialogs are the caller's.
#pragma once

#include "platform/Exception.h"

#include <cstdint>
#include <functional>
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
    // An input box with the prompt, prefilled; nothing when cancelled.
    std::function<std::optional<std::string>(const std::string& prompt, const std::string& value)> Input;
    // A choice titled with the parameter, one button per label; the index chosen, below 0 when cancelled.
    std::function<int32_t(const std::string& title, const std::vector<std::string>& labels)> Choice;
};

struct TSqlTextOptions {
    std::string KuCode;          // the default answer of KU
    bool HideDirectives = false; // "--%skryj" applies (the window serves a database link)
};

struct TSqlText {
    std::string Sql;                 // the lines joined by line breaks; empty: nothing to run
    std::vector<std::string> Hidden; // columns to hide, as written (after a "." only the rest)
};

// Removes every block from "/*_FQBMODEL" to "_FQBEND*/" (to the end without the end marker).
std::string StripFqbModel(std::string text);

// The query of the editor text. Raises ESqlCancelled, and EConvertError "Chyba v definici parametru"
// for a second colon in a parameter or a colon that starts no name.
TSqlText BuildSqlText(const std::string& text, const TSqlTextOptions& options, const TSqlAsk& ask);

} // namespace tarvo::platform
