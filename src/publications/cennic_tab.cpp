// The price-tags tab: the tag grid FlexCennic copied from the warehouse grid, the choice of
// goods for tags, the design list with its preview.
#include "publications/publications.h"

#include "catalogue/sklad.h"
#include "documents/action_menus.h"
#include "platform/flexgrid.h"
#include "platform/listboxes.h"
#include "platform/textnum.h"
#include "platform/yield.h"
#include "shell/cell_editor.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/files.h"
#include "shell/program.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

namespace vendaro {

namespace {

// ChosenCennicTags reads the name and the price from this grid as columns 0 and 1, by number, so a
// new order here has to be made there too.
enum CennicColumn : int { ColName, ColPrice, ColChoice };

QPushButton* Button(Main& m, const char* name, const QString& caption, int left, int top, int width)
{
    auto* b = m.addControl(Main::TabCennic, new QPushButton(caption), name, left, top, width, 375);
    b->setFont(BoldFont(9.75));
    return b;
}

void StepTitle(Main& m, const QString& caption, int left, int top, int width)
{
    m.addPanel(Main::TabCennic, caption, left, top, width, 285);
}

// The flag in `chosen` is what IsCennicChosen, and through it the tag workbook, goes by; picture,
// colours and text only show it. Changing a row's choice here keeps the two in step. `row` must be
// an existing grid row, since it indexes the flags directly.
void SetChosen(FlexGrid& g, int row, bool chosen)
{
    auto& flags = Cennic().chosen;
    // The flags are indexed by grid row, with the heading's slot 0 included, and are sized only
    // when a choice is first set. Growing keeps the earlier choices, and added rows start as not
    // chosen.
    if (flags.size() < size_t(g.Rows()))
        flags.resize(size_t(g.Rows()), 0);
    flags[size_t(row)] = chosen ? 1 : 0;
    g.setCellPicture(row, ColChoice, chosen ? MarkPicture() : QPixmap());
    g.setCellBackColor(row, ColChoice, chosen ? cennic::kChosenBack : RGB(255, 255, 255));
    g.setCellForeColor(row, ColChoice, chosen ? cennic::kChosenFore : RGB(0, 0, 0));
    g.setTextMatrix(row, ColChoice, chosen ? cennic::kChosen : QString());
}

} // namespace

CennicState& Cennic() { return App().state<CennicState>(); }

// Rows beyond the flags count as not chosen. That is the normal state after LoadCennic, which
// leaves the flags empty until the first choice.
bool IsCennicChosen(int row)
{
    const auto& f = Cennic().chosen;
    return row >= 1 && size_t(row) < f.size() && f[size_t(row)] != 0;
}

// Rebuilds the grid from the warehouse grid and drops every choice: the flags go by row number,
// and after a reload the same number may stand for other goods.
void LoadCennic()
{
    Main* m = App().main;
    if (!m || !m->FlexCennic)
        return;
    FlexGrid& g = *m->FlexCennic;
    // An open cell editor belongs to a row that is about to disappear, so it is closed before the
    // grid is emptied.
    CloseCellEditOf(g);
    g.setRows(2);
    g.Clear();
    g.setRedraw(false);
    g.setColWidth(ColName, 4500);
    g.setColWidth(ColPrice, 1050);
    g.setColWidth(ColChoice, 825);
    const QString heads[3] = {QStringLiteral("Наименование"), QStringLiteral("Цена с НП"),
                              QStringLiteral("Выбор")};
    for (int c = 0; c < 3; ++c) {
        g.setTextMatrix(0, c, heads[c]);
        g.setCellAlignment(0, c, flex::CenterTop);
    }
    Cennic().chosen.clear();
    const FlexGrid* w = m->FlexSklad;
    // Bounded by both the recorded last row and the grid's real size: with a last row of 120 in a
    // grid of 100 rows, reading stops at row 99.
    const int last = w ? std::min(int(SkladData().SkladLastRow), w->Rows() - 1) : 0;
    // Each named warehouse row goes into the row just added, so the one empty row stays last.
    int row = 0;
    for (int r = sklad::kFirstDataRow; r <= last; ++r) {
        const QString name = w->TextMatrix(r, sklad::ColName);
        if (name.isEmpty())
            continue;
        ++row;
        // Heading, filled rows and one empty row: for the third named row this makes 5 rows, 0 to
        // 4, with row 4 left empty.
        g.setRows(row + 2);
        g.setTextMatrix(row, ColName, name);
        g.setCellAlignment(row, ColName, flex::LeftCenter);
        g.setCellBackColor(row, ColName, w->cellBackColor(r, sklad::ColName));
        g.setCellForeColor(row, ColName, w->cellForeColor(r, sklad::ColName));
        g.setTextMatrix(row, ColPrice, w->TextMatrix(r, sklad::ColPriceNp));
        g.setCellAlignment(row, ColPrice, flex::CenterTop);
    }
    g.setRedraw(true);
    g.Refresh();
}

// Acts on the grid's current cell. The formatting calls take no row or column, so the caller has
// to make the choice cell current first, as Command42_Click does with setCol and setRow.
void ToggleCennic()
{
    Main* m = App().main;
    if (!m || !m->FlexCennic)
        return;
    FlexGrid& g = *m->FlexCennic;
    g.setCellPictureAlignment(flex::LeftCenter);
    g.setCellAlignment(flex::CenterCenter);
    g.setCellFontBold(true);
    const int row = g.Row();
    // The price test also covers the empty last row, so neither it nor the heading can be chosen.
    if (row < 1 || g.TextMatrix(row, ColPrice).isEmpty())
        return;
    SetChosen(g, row, !IsCennicChosen(row));
}

// Appends to the list without clearing it, so a second call would show every design twice.
void InitCennicTypes()
{
    Main* m = App().main;
    if (!m || !m->cmbCennic)
        return;
    for (int n = 1; n <= cennic::kDesigns; ++n)
        m->cmbCennic->addItem(cennic::DesignName(n));
    // Qt selects the first item added to an empty combo box. Going back to -1 leaves no design
    // picked, and MakeCennic asks for one as long as the stored type matches none.
    m->cmbCennic->setCurrentIndex(-1);
}

// This text is the list entry and also the key: ShowCennicType and cennic::DesignOf find the
// design by comparing with it. For 3 it is "Ценник 3".
QString cennic::DesignName(int n) { return QStringLiteral("Ценник ") + QString::number(n); }

void ShowCennicType()
{
    Main* m = App().main;
    if (!m || !m->cmbCennic)
        return;
    const QString text = m->cmbCennic->currentText();
    // Stored before any matching, so a text that names no design is kept as well; DesignOf then
    // returns null for it and the preview stays as it was.
    Cennic().CennicType = text;
    for (int n = 1; n <= cennic::kDesigns; ++n) {
        if (text != cennic::DesignName(n))
            continue;
        // Design 3 shows "cennic3.png". A picture that cannot be loaded gives a null pixmap, and
        // the label is then emptied, so the preview of the previous design does not linger.
        const QPixmap preview(AppPath() + paths::kPictures + QStringLiteral("cennic%1.png").arg(n));
        if (m->picCennic)
            m->picCennic->setPixmap(preview.isNull() ? QPixmap()
                                                     : preview.scaled(m->picCennic->size(), Qt::KeepAspectRatio,
                                                                      Qt::SmoothTransformation));
    }
}

void BuildCennicTab(Main& m)
{
    StepTitle(m, QStringLiteral("Шаг №1  (Выбор товара)"), 240, 840, 6735);
    m.FlexCennic = m.addControl(Main::TabCennic, new FlexGrid, "FlexCennic", 240, 1200, 6735, 5415);
    m.FlexCennic->setCols(3);
    m.FlexCennic->setRows(2);
    m.FlexCennic->setFixedRows(1);
    // With no fixed columns the name column is an ordinary one, whose cells can become current
    // like the others.
    m.FlexCennic->setFixedCols(0);
    m.setWheelGrid(Main::TabCennic, m.FlexCennic);
    m.Command32 = Button(m, "Command32", QStringLiteral("Обновить"), 1920, 6720, 1815);
    m.Command42 = Button(m, "Command42", QStringLiteral("Выбрать все"), 3960, 6720, 1815);
    AttachCellEditor(m, celledit::kCennic, *m.FlexCennic);

    StepTitle(m, QStringLiteral("Шаг №2  (Выбор типа ценника)"), 7440, 840, 4095);
    m.picCennic = m.addControl(Main::TabCennic, new QLabel, "picCennic", 7920, 1200, 3135, 2295);
    m.picCennic->setAutoFillBackground(true);
    m.picCennic->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid gray; }"));
    m.picCennic->setAlignment(Qt::AlignCenter);
    m.cmbCennic = m.addControl(Main::TabCennic, new QComboBox, "cmbCennic", 7920, 3600, 3135, 315);
    // lineEdit() is null for a combo box that is not editable, and the placeholder below is set
    // through it.
    m.cmbCennic->setEditable(true);
    // Only a design picked from the list counts, not a typed name.
    PickOnlyListBox(m.cmbCennic);
    m.cmbCennic->lineEdit()->setPlaceholderText(QStringLiteral("Тип ценника"));

    StepTitle(m, QStringLiteral("Шаг №3  (Параметры ценника)"), 7440, 4080, 4095);
    // The caption is wider than its design width: the box takes the width its caption needs
    // and ends no further right than the step's title.
    auto* check3 = new QCheckBox(QStringLiteral("Вместо цены печатать (Цены в прайсе)"));
    check3->setFont(m.font());
    // The size hint is in pixels and the layout in twips, hence the conversion. The title ends at
    // 7440 + 4095 = 11535: a width of 3495 leaves the box at 7800, while 4000 moves it left to
    // 7535.
    const int check3Width = std::max(3495, Twips(check3->sizeHint().width()));
    m.Check3 = m.addControl(Main::TabCennic, check3, "Check3",
                            std::min(7800, 7440 + 4095 - check3Width), 4800, check3Width, 375);
    StepTitle(m, QStringLiteral("Шаг №4  (Оформление ценников)"), 7440, 5400, 4095);
    m.Command33 = Button(m, "Command33", QStringLiteral("Оформить"), 8760, 5760, 1575);
    StepTitle(m, QStringLiteral("Шаг №5  (Печать ценников)"), 7440, 6360, 4095);
    m.Command34 = Button(m, "Command34", QStringLiteral("Печать"), 8760, 6720, 1575);

    // The lambdas below capture this by value, because they run long after this function has
    // returned.
    const QString n = celledit::kCennic;
    QObject::connect(m.Command32, &QPushButton::clicked, &m, [&m] { m.Command32_Click(); });
    QObject::connect(m.Command42, &QPushButton::clicked, &m, [&m] { m.Command42_Click(); });
    QObject::connect(m.FlexCennic, &FlexGrid::MouseDown, &m,
                     [&m](int button, int shift, float x, float y) { m.FlexCennic_MouseDown(button, shift, x, y); });
    QObject::connect(m.FlexCennic, &FlexGrid::DblClick, &m, [n] { EditCell(n); });
    QObject::connect(m.FlexCennic, &FlexGrid::KeyPress, &m, [&m](int& key) { m.FlexCennic_KeyPress(key); });
    QObject::connect(m.FlexCennic, &FlexGrid::LeaveCell, &m, [n] { CellEditLeaveCell(n); });
    QObject::connect(m.Command33, &QPushButton::clicked, &m, [&m] { m.Command33_Click(); });
    QObject::connect(m.Command34, &QPushButton::clicked, &m, [&m] { m.Command34_Click(); });
    // `activated` is sent for a pick by the user and not for setCurrentIndex, so the reset in
    // InitCennicTypes does not reach ShowCennicType.
    QObject::connect(m.cmbCennic, &QComboBox::activated, &m, [&m] { m.cmbCennic_Click(); });
    if (m.txtEditCennic)
        new EventHook(m.txtEditCennic, [n](QEvent* e) {
            if (e->type() != QEvent::KeyPress)
                return false;
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                CellEditEnter(n);
                return true;
            }
            if (key == Qt::Key_Escape) {
                CellEditEscape(n);
                return true;
            }
            return false;
        });
}

void Main::Command32_Click() { LoadCennic(); }

void Main::Command42_Click()
{
    FlexGrid& g = *FlexCennic;
    // ToggleCennic formats the current cell, so the choice column is made current before the loop
    // and the row inside it. Afterwards the current cell stays on the last row.
    g.setCol(ColChoice);
    for (int r = 1; r < g.Rows(); ++r) {
        g.setRow(r);
        if (g.TextMatrix(r, ColPrice).isEmpty())
            continue;
        // Clearing first makes the toggle always end in "chosen"; without it, rows chosen before
        // would be switched off. Going through ToggleCennic also gives the cell its alignment and
        // bold font.
        SetChosen(g, r, false);
        ToggleCennic();
        YieldOnce();
    }
}

void Main::FlexCennic_MouseDown(int button, int, float, float)
{
    // The column comes from the grid's current cell and not from the mouse position, and
    // ToggleCennic takes the row in the same way.
    if (button == flex::LeftButton && FlexCennic->Col() == ColChoice)
        ToggleCennic();
    FlexCennic->Refresh();
}

void Main::FlexCennic_KeyPress(int& keyAscii)
{
    // An empty clipboard changes nothing, and neither does a pasted "Ок" on a row without a price.
    // Keys other than a paste into the choice column go on to the cell editor.
    FlexGrid& g = *FlexCennic;
    // A pasted choice is a choice: "Ок" chooses the row, any other text takes it back.
    if (keyAscii == 22 && g.Col() == ColChoice && g.Row() >= 1) {
        const QString text = QGuiApplication::clipboard()->text();
        const bool priced = !g.TextMatrix(g.Row(), ColPrice).isEmpty();
        if (text == cennic::kChosen) {
            // Rows without a price carry no tag.
            if (priced)
                SetChosen(g, g.Row(), true);
        } else if (!text.isEmpty()) {
            // SetChosen empties the cell's text, so the pasted text has to be written after it;
            // the other way round it would be lost.
            SetChosen(g, g.Row(), false);
            g.setText(text);
        }
    } else {
        CellEditGridKey(celledit::kCennic, keyAscii);
    }
    g.Refresh();
}

void Main::cmbCennic_Click() { ShowCennicType(); }

void Main::Command34_Click() { ShowActionMenu(kMenuCennic, Command34); }

} // namespace vendaro
