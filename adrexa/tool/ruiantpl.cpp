// Writes the registry database templates: the tables of the record kinds with their columns in order,
// then the schema text (geometry table, layer list, presentation codes), and the layer list's rows.
//   ruiantpl SCHEMA.sql TEMPLATE.sqlite...
#include "adrexa/RuKinds.h"
#include "platform/Db.h"
#include "platform/Files.h"

#include <cstdio>
#include <exception>
#include <string>

using namespace tarvo;
using namespace tarvo::adrexa;

namespace {

const char* SqlTyp(TRuTyp t) {
    switch (t) {
    case TRuTyp::Double:
    case TRuTyp::Null:
        return "REAL";
    case TRuTyp::Text:
    case TRuTyp::Datum: // ISO 8601 text
        return "TEXT";
    default:
        return "INTEGER";
    }
}

std::string Sablona(const std::string& schema) {
    std::string sql;
    for (uint8_t k = 1; k <= RuPocetDruhu; ++k) {
        const TRuDruh& d = RuDruh(k);
        sql += "CREATE TABLE " + platform::QuoteDbName(d.Tabulka) + " (";
        for (size_t i = 0; i < d.Sloupce.size(); ++i)
            sql +=
                (i ? ", " : "") + platform::QuoteDbName(d.Sloupce[i].Nazev) + " " + SqlTyp(d.Sloupce[i].Typ);
        sql += ");\n";
    }
    sql += schema;
    for (uint8_t k = 1; k <= RuPocetDruhu; ++k)
        if (const TRuDruh& d = RuDruh(k); d.MapID != RuZadny)
            sql += "INSERT INTO Tabulky VALUES ('" + std::string(d.Tabulka) + "', " +
                   std::to_string(d.MapID) + ");\n";
    return sql;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: ruiantpl SCHEMA.sql TEMPLATE.sqlite...\n");
        return 2;
    }
    try {
        const std::string sql = Sablona(platform::ReadWholeFile(argv[1]));
        for (int i = 2; i < argc; ++i)
            platform::WriteDbFromSql(argv[i], sql);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ruiantpl: %s\n", e.what());
        return 1;
    }
    return 0;
}
