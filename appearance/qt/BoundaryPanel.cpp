/*
 * Binds radio buttons and check boxes to a boundary choice that the caller owns. A click goes into
 * the choice and then to the Changed callback; the panel does not refresh itself, so the owner has
 * to call Sync to show what the choice made of it. Two free functions fill a list page and report
 * its chosen rows.
 */
#include "appearance/qt/BoundaryPanel.h"

#include "foundation/qt/QtLoops.h" // ExecMenu

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvo {

// The choice is held by reference and has to outlive the panel.
TBoundaryPanel::TBoundaryPanel(TBoundaryChoice& Choice, std::function<void(int32_t item)> LsChosen,
                               std::function<void()> Changed, QWidget* parent)
    : QWidget(parent), FChoice(Choice), FChanged(std::move(Changed)) {
    auto* grid = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    grid->addLayout(left);
    auto* pol = new QGroupBox("Polohopis", this);
    auto* polLayout = new QVBoxLayout(pol);
    FPolohopis = new QButtonGroup(this);
    for (int32_t i = 0; i < PolohopisCount; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(PolohopisItems[size_t(i)]), pol);
        // The button's id is the item's index, so idClicked hands over the item directly and Sync
        // finds the button by it.
        FPolohopis->addButton(b, i);
        polLayout->addWidget(b);
    }
    left->addWidget(pol);
    FSoubeh = new QCheckBox("Souběh hranice KN a PK", this);
    left->addWidget(FSoubeh);
    FLsGroup = new QGroupBox(this);
    auto* lsLayout = new QHBoxLayout(FLsGroup);
    FLs = new QButtonGroup(this);
    for (int32_t i = 0; i < 6; ++i) {
        auto* b = new QRadioButton(QString::number(i), FLsGroup);
        FLs->addButton(b, i);
        lsLayout->addWidget(b);
    }
    left->addWidget(FLsGroup);

    auto* right = new QVBoxLayout;
    grid->addLayout(right);
    auto* dalsi = new QGroupBox("Další vlastnost", this);
    auto* plany = new QGroupBox("Geometrické plány", this);
    auto* dalsiLayout = new QVBoxLayout(dalsi);
    auto* planyLayout = new QVBoxLayout(plany);
    for (int32_t i = 0; i < PropertyCount; ++i) {
        // BoxNovaKN is the border: lower indexes go to "Další vlastnost", it and the higher ones
        // to "Geometrické plány". Reordering the properties would move boxes between the groups.
        auto* b = new QCheckBox(QString::fromUtf8(PropertyItems[size_t(i)]), i < BoxNovaKN ? dalsi : plany);
        (i < BoxNovaKN ? dalsiLayout : planyLayout)->addWidget(b);
        FBoxes[size_t(i)] = b;
        connect(b, &QCheckBox::clicked, this, [this, i](bool on) {
            FChoice.SetBox(i, on);
            FChanged();
        });
    }
    FBoxes[BoxZrusenaKN]->setToolTip("Hranice zaniká");
    FBoxes[BoxPuvodni]->setToolTip("Původní průběh hranice před vložením nových bodů");
    for (QGroupBox* g : {dalsi, plany}) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& at) {
            QMenu menu;
            connect(menu.addAction("Vypni vše"), &QAction::triggered, this, [this] {
                FChoice.VypniVse();
                FChanged();
            });
            ExecMenu(menu, g->mapToGlobal(at));
        });
        right->addWidget(g);
    }
    connect(FPolohopis, &QButtonGroup::idClicked, this, [this](int item) {
        FChoice.SetPolohopis(item);
        FChanged();
    });
    connect(FSoubeh, &QCheckBox::clicked, this, [this](bool on) {
        FChoice.SetSoubeh(on);
        FChanged();
    });
    // The line type is handed over before Changed runs, so that callback already meets the new
    // state.
    connect(FLs, &QButtonGroup::idClicked, this, [this, LsChosen = std::move(LsChosen)](int item) {
        LsChosen(item);
        FChanged();
    });
}

// Setting a control by program does not emit clicked or idClicked, so Sync never calls back into
// the choice. An item without a button leaves the radio group as it was.
void TBoundaryPanel::Sync(int32_t lsItem) {
    if (QAbstractButton* b = FPolohopis->button(FChoice.Polohopis()))
        b->setChecked(true);
    FSoubeh->setChecked(FChoice.Soubeh());
    FSoubeh->setEnabled(FChoice.SoubehEnabled());
    for (int32_t i = 0; i < PropertyCount; ++i) {
        FBoxes[size_t(i)]->setChecked(FChoice.Box(i));
        FBoxes[size_t(i)]->setEnabled(FChoice.BoxEnabled(i));
    }
    if (QAbstractButton* b = FLs->button(lsItem))
        b->setChecked(true);
    FLsGroup->setTitle(QString::fromUtf8(LsCaption(lsItem)));
}

void FillRows(QListWidget& list, const std::vector<TLyxFeatRow>& rows) {
    list.clear();
    for (const TLyxFeatRow& r : rows)
        list.addItem(QString::fromStdString(r.Hint));
}

// Both signals are needed: a click on the row already current changes no row, while the keys cause
// no click. A click on a new row can therefore call choose twice. The flag is read through the
// reference at each signal, so it has to outlive the connection.
void ConnectRowChoice(QListWidget& list, QObject& context, const bool& syncing,
                      std::function<void(int32_t row)> choose) {
    QObject::connect(&list, &QListWidget::itemClicked, &context,
                     [&list, choose](QListWidgetItem* item) { choose(list.row(item)); });
    QObject::connect(&list, &QListWidget::currentRowChanged, &context, [&syncing, choose](int row) {
        // Emptying the list reports row -1, which is no choice.
        if (!syncing && row >= 0)
            choose(row);
    });
}

QAbstractButton* TBoundaryPanel::PolohopisButton(int32_t item) const {
    return FPolohopis->button(item);
}

} // namespace tarvo
