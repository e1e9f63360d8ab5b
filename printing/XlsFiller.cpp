/*
 * Adapts the reports' macro filler to the TXlsFiller interface: loading and text filling pass
 * straight to one TFXlsJxMacro, and saving goes to that filler's workbook.
 */
#include "printing/XlsFiller.h"

#include "printing/XlsJxMacro.h"
#include "workdrawing/DWorkGds_GpPorts.h"

namespace tarvo {

namespace {

class TXlsJxFiller : public TXlsFiller {
public:
    int32_t LoadXls(const std::string& templ) override { return F.LoadXls(templ); }
    void AddStr(std::string_view id, std::string_view cast, const std::string& text) override {
        F.AddStr(id, cast, text);
    }
    void SaveAs(const std::string& fileName) override { F.Book().Save(fileName); }
    // The pointer is valid only while this object lives, which keeps ownership.
    TFXlsJxMacro* Sablona() override { return &F; }

private:
    TFXlsJxMacro F;
};

} // namespace

std::unique_ptr<TXlsFiller> NewXlsFiller() {
    return std::make_unique<TXlsJxFiller>();
}

} // namespace tarvo
