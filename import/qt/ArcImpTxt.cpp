/*
 * Builds and runs the modal dialog that picks the label column, text height, colour, entity and
 * feature for a shapefile import. The callback bound to ShowDialog takes one dialog object through
 * a fixed order: SetJm opens a temporary copy of the attribute table and lists its columns,
 * FormShow sets the title and starts the feature chooser, and TakeChoice reads the controls once
 * the dialog has ended. FColumn, the index of the selected column or -1, ties together the column
 * list, the value preview and the check box.
 */
#include "import/qt/ArcImpTxt.h"

#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "foundation/qt/QtForms.h" // MainWindowWidget, PlaceBelow
#include "foundation/qt/QtLoops.h"
#include "import/DataLoad.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include <filesystem>

namespace tarvo {
namespace {

QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The colours of the colour button: the first entries of the drawing palette.
const QColor FontColors[] = {Qt::black,    Qt::blue,        Qt::green,      Qt::cyan,
                             Qt::red,      Qt::magenta,     Qt::yellow,     Qt::white,
                             Qt::darkGray, Qt::darkBlue,    Qt::darkGreen,  Qt::darkCyan,
                             Qt::darkRed,  Qt::darkMagenta, Qt::darkYellow, Qt::gray};

} // namespace

TFArcSelTxt::TFArcSelTxt(TWorkDataLoad& Load, IShapeLayer& Layer, QWidget* Parent)
    : QDialog(Parent), FLoad(Load), FLayer(Layer) {
    setWindowTitle(QStringLiteral("Výběr textu pro import"));
    auto* grid = new QGridLayout(this);
    ListBox1 = new QListWidget(this);
    OvcDbColumnList2 = new QTreeWidget(this);
    OvcDbColumnList2->setHeaderLabel(QStringLiteral("Hodnoty vybrané položky"));
    OvcDbColumnList2->setRootIsDecorated(false);
    grid->addWidget(ListBox1, 0, 0, 1, 2);
    grid->addWidget(OvcDbColumnList2, 0, 2, 1, 2);
    CbxTxt = new QCheckBox(this);
    grid->addWidget(CbxTxt, 1, 0, 1, 4);
    Label8 = new QLabel(QStringLiteral("&Výška popisu"), this);
    edVelSD = new QLineEdit(this);
    Label8->setBuddy(edVelSD);
    edVelSD->installEventFilter(this);
    ColFontD = new QComboBox(this);
    ColFontD->setToolTip(QStringLiteral("Barva písma"));
    for (int i = 0; i < int(std::size(FontColors)); ++i) {
        QPixmap swatch(16, 12);
        swatch.fill(FontColors[i]);
        ColFontD->addItem(QIcon(swatch), QString::number(i));
    }
    grid->addWidget(Label8, 2, 0);
    grid->addWidget(edVelSD, 2, 1);
    grid->addWidget(ColFontD, 2, 2);
    edEntity = new QSpinBox(this);
    // The range is that of uint16_t, to which TakeChoice narrows the value.
    edEntity->setRange(0, 65535);
    grid->addWidget(new QLabel(QStringLiteral("Db.Entity="), this), 3, 0);
    grid->addWidget(edEntity, 3, 1);
    stTyp = new QLabel(QStringLiteral("0: nezadán"), this);
    grid->addWidget(new QLabel(QStringLiteral("QYD typ="), this), 4, 0);
    grid->addWidget(stTyp, 4, 1, 1, 3);
    CentrIskn = new QCheckBox(QStringLiteral("Centroidy ISKN"), this);
    CheckBoxVytCSV = new QCheckBox(QStringLiteral("Vytvoř CSV"), this);
    grid->addWidget(CentrIskn, 5, 0, 1, 2);
    grid->addWidget(CheckBoxVytCSV, 5, 2, 1, 2);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setDefault(true);
    grid->addWidget(Button1, 6, 3);
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
    // The clicked signal is not emitted by setChecked, so code that changes the tick has to call
    // CbxTxtClick itself.
    connect(CbxTxt, &QCheckBox::clicked, this, [this] { CbxTxtClick(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

// The chooser's callback holds this, so the chooser is ended first. The table is closed before its
// temporary file is deleted.
TFArcSelTxt::~TFArcSelTxt() {
    if (const auto& end = ShpImportPorts().EndChooseFeature)
        end();
    FTab.reset();
    if (!DbfWjm.empty())
        platform::DeleteDbfTable(DbfWjm);
}

// False when no copy could be made, when it cannot be opened or when it has no columns. DbfWjm
// keeps the copy's name even if opening fails, so that the destructor still deletes it.
bool TFArcSelTxt::SetJm() {
    FTab.reset();
    ListBox1->clear();
    DbfWjm = FLayer.DbfWorkCopy();
    if (!DbfWjm.empty()) {
        DbfSpi = IsShpParcelTable(FLayer);
        if (DbfSpi)
            edEntity->setValue(1);
        try {
            FTab = std::make_unique<platform::TDbfTable>(DbfWjm);
        } catch (const platform::Exception&) {
            FTab.reset();
        }
    }
    if (FTab)
        for (int32_t i = 0; i < FTab->FieldCount(); ++i)
            ListBox1->addItem(Q(FTab->Field(i).Name));
    // Selecting the row emits currentRowChanged, and ListBox1Click then fills the preview from
    // FTab, which must be open by now.
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
    const double height = IsXcpName(FLayer.FileName()) ? 1.3 : 2.0;
    edVelSD->setText(QLocale::system().toString(height, 'f', 1));
    return ListBox1->count() > 0;
}

void TFArcSelTxt::FormShow() {
    ActIDF = 0;
    CentrIskn->setEnabled(DbfSpi);
    const int32_t t = FLayer.FShType();
    // Lines and polygons share feature kind 2; any other layer type, unknown ones included, is
    // offered kind 0.
    typ = t == 2 || t == 3 ? 2 : 0;
    static const char* kinds[] = {"", "body", "linie", "plochy", "bodový"};
    const std::string target = FLoad.FOwn() ? platform::ExtractFileName(FLoad.FOwn()->GetFileName()) : "";
    // The target's extension gives way to " - ": for "plan.xyz" and a line layer the title reads
    // "Import z plan - typ:linie".
    setWindowTitle(Q("Import z " + platform::ChangeFileExt(target, " - ") +
                     "typ:" + (t >= 1 && t <= 4 ? kinds[t] : "")));
    std::error_code ec;
    const platform::TDbfTable* dbf = FLayer.FDbf();
    const auto size = dbf ? std::filesystem::file_size(dbf->FileName(), ec) : 0;
    // Ticked beforehand only for kind 0 with a table below 5000000 bytes; a size that cannot be
    // read leaves it off.
    CheckBoxVytCSV->setChecked(typ == 0 && dbf && !ec && size < 5000000 && !IsXcpName(FLayer.FileName()));
    // The callback may come more than once and the last choice stays in ActIDF, which remains 0 if
    // none comes.
    if (const auto& choose = ShpImportPorts().ChooseFeature)
        choose(FLoad.FeaM, typ, FLoad.IDFZnacka, [this](uint16_t idf) {
            ActIDF = idf;
            TFeatureRec f;
            if (idf != 0 && FLoad.FeaM && FLoad.FeaM->GetFeat(idf, f))
                stTyp->setText(Q(platform::Format("%d: %s", {int32_t(idf), AnsiToUtf8(f.Name.Str())})));
            else
                stTyp->setText(QStringLiteral("0: nezadán"));
        });
}

// A list row equals a field index because SetJm adds the columns in field order. An emptied list
// reports row -1, which unticks the check box and clears its text.
void TFArcSelTxt::ListBox1Click() {
    OvcDbColumnList2->clear();
    FColumn = FTab ? ListBox1->currentRow() : -1;
    if (FColumn < 0 || FColumn >= FTab->FieldCount()) {
        FColumn = -1;
        CbxTxt->setChecked(false);
        CbxTxt->setText({});
        CbxTxtClick();
        return;
    }
    // The column is read by its index from the working copy.
    for (uint32_t r = 0; r < FTab->RecordCount(); ++r)
        if (!FTab->Deleted(r))
            new QTreeWidgetItem(OvcDbColumnList2, QStringList{Q(FTab->AsString(r, FColumn))});
    CbxTxt->setText(Q(FTab->Field(FColumn).Name));
    CbxTxtClick();
}

// The tick cannot stay without a column, and the colour and height controls are enabled only with
// it. Makam makes a nested call return at once.
void TFArcSelTxt::CbxTxtClick() {
    if (Makam)
        return;
    Makam = true;
    if (FColumn < 0)
        CbxTxt->setChecked(false);
    const bool on = CbxTxt->isChecked();
    ColFontD->setEnabled(on);
    Label8->setEnabled(on);
    edVelSD->setEnabled(on);
    Makam = false;
}

// With a comma as the locale's separator a typed '.' becomes ','. Other characters, and locales
// with another separator, are left alone.
QChar TFArcSelTxt::edVelSDKey(QChar typed, QChar separator) {
    if ((typed == '.' || typed == ',') && (separator == '.' || separator == ','))
        return separator;
    return typed;
}

bool TFArcSelTxt::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edVelSD && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const QChar sep = QLocale::system().decimalPoint().at(0);
        // Only a key that has to change is inserted here and swallowed; every other one goes on to
        // the line edit.
        if (text.size() == 1 && edVelSDKey(text[0], sep) != text[0]) {
            edVelSD->insert(QString(edVelSDKey(text[0], sep)));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Entity and feature are written even after a cancel. The rest waits for confirmation, so until
// then the caller's values stand.
void TFArcSelTxt::TakeChoice(TArcSelTxt& choice, bool confirmed) const {
    choice.Entity = uint16_t(edEntity->value());
    choice.Idf = ActIDF;
    if (!confirmed)
        return;
    choice.PolName = FColumn >= 0 ? FTab->Field(FColumn).Name : std::string();
    bool ok = false;
    const double h = QLocale::system().toDouble(edVelSD->text(), &ok);
    // Where the locale uses a comma, "1.3" fails the first parse and is read as 1.3 here. Text
    // that gives no positive number leaves the caller's height unchanged.
    const double h2 = ok ? h : edVelSD->text().replace(',', '.').toDouble(&ok);
    if (ok && h2 > 0)
        choice.Height = h2;
    choice.FontColor = uint8_t(ColFontD->currentIndex());
    // Has to be set before the import starts its walk, as the shapefile layer takes the flag over
    // in StartObjekty.
    FLayer.FDisabledDbf = !CheckBoxVytCSV->isChecked();
}

// The dialog is local to the call, so every return ends the chooser and deletes the temporary
// table. The result is true only after OK with the box ticked and a named column.
void BindArcSelTxtDialog() {
    ShpImportPorts().ShowDialog = [](TWorkDataLoad& load, IShapeLayer& layer, TArcSelTxt& choice) {
        QWidget* main = MainWindowWidget();
        TFArcSelTxt w(load, layer, main);
        if (!w.SetJm()) {
            // A table without columns: the dialog ends at once, without OK.
            w.TakeChoice(choice, false);
            return false;
        }
        w.FormShow();
        PlaceBelow(w, main);
        const bool ok = ExecDialog(w) == QDialog::Accepted;
        w.TakeChoice(choice, ok);
        return ok && w.CbxTxt->isChecked() && !choice.PolName.empty();
    };
}

} // namespace tarvo
