/*
 * Lays out six titled panels, each with one button, and opens a workbook sheet when a button is
 * clicked. A single table drives both halves: BuildJournalTab takes titles and object names from
 * it, and the click handlers take file and sheet from it by fixed index before calling
 * OpenJournal. The table, the two member arrays and the handlers must therefore keep the same
 * order.
 */
#include "catalogue/journals.h"

#include "shell/files.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/workbook_actions.h"

#include <QFrame>
#include <QPushButton>

namespace vendaro {

namespace {

constexpr auto T = Main::TabJournal;

// Each entry keeps the address of a path string, not a copy, so the string is read only at the
// click.
const JournalButton kButtons[6] = {
    {"Command18", "Журнал  <Приход товаров>", &paths::kBook, 1},
    {"Command19", "Журнал  <Расход товаров>", &paths::kBook, 2},
    {"Command27", "Журнал  <Офисные расходы>", &paths::kOfficeJournals, 1},
    {"Command28", "Журнал  <Сотрудники>", &paths::kOfficeJournals, 2},
    {"Command29", "Журнал  <Услуги>", &paths::kOfficeJournals, 3},
    {"Command30", "Журнал  <Записная книжка>", &paths::kOfficeJournals, 4},
};

// Panel places in twips: two columns of three.
constexpr int kPanelLeft[2] = {480, 6120};
constexpr int kPanelTop[3] = {720, 2760, 4800};
constexpr int kPanelWidth = 5295;
constexpr int kPanelHeight = 1740;
constexpr int kButtonWidth = 1455;
constexpr int kButtonHeight = 375;

} // namespace

const JournalButton (&JournalButtons())[6] { return kButtons; }

void OpenJournal(const QString& relativeFile, int16_t sheet)
{
    // The two parts are joined as they stand; no separator is put between them here.
    OpenExcel(AppPath() + relativeFile, sheet);
}

void BuildJournalTab(Main& m)
{
    QPushButton* Main::*const members[6] = {&Main::Command18, &Main::Command19, &Main::Command27,
                                            &Main::Command28, &Main::Command29, &Main::Command30};
    void (Main::*const handlers[6])() = {&Main::Command18_Click, &Main::Command19_Click,
                                         &Main::Command27_Click, &Main::Command28_Click,
                                         &Main::Command29_Click, &Main::Command30_Click};
    const QFont bold = BoldFont(9.75);
    for (int k = 0; k < 6; ++k) {
        // Three panels fill a column before the next begins: k = 4 gives column 1 and row 1, so
        // left 6120 and top 2760.
        const int left = kPanelLeft[k / 3];
        const int top = kPanelTop[k % 3];
        m.addPanel(T, QString::fromUtf8(kButtons[k].title), left, top, kPanelWidth, kPanelHeight);
        auto* b = new QPushButton(QStringLiteral("Открыть"));
        b->setObjectName(QString::fromLatin1(kButtons[k].name));
        b->setFont(bold);
        // The button is centred across the panel and, in height, below the top 285 twips. For k =
        // 4 that is left 6120 + 1920 = 8040 and top 2760 + 285 + 540 = 3585.
        m.placeOnTab(T, b, left + (kPanelWidth - kButtonWidth) / 2,
                     top + 285 + (kPanelHeight - 285 - kButtonHeight) / 2, kButtonWidth, kButtonHeight);
        m.*members[k] = b;
        QObject::connect(b, &QPushButton::clicked, &m, handlers[k]);
    }
}

void Main::Command18_Click() { OpenJournal(kButtons[0].file[0], kButtons[0].sheet); }
void Main::Command19_Click() { OpenJournal(kButtons[1].file[0], kButtons[1].sheet); }
void Main::Command27_Click() { OpenJournal(kButtons[2].file[0], kButtons[2].sheet); }
void Main::Command28_Click() { OpenJournal(kButtons[3].file[0], kButtons[3].sheet); }
void Main::Command29_Click() { OpenJournal(kButtons[4].file[0], kButtons[4].sheet); }
void Main::Command30_Click() { OpenJournal(kButtons[5].file[0], kButtons[5].sheet); }

} // namespace vendaro
