// The constructor tab: the option lists of the goods groups and the page writer.
#include "publications/constructor.h"

#include "catalogue/price.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "platform/whole_file.h"
#include "platform/yield.h"
#include "publications/publications.h"
#include "shell/files.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"

#include <QComboBox>
#include <QGroupBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vendaro {

namespace {

constexpr Main::Tab T = Main::TabConstructor;

const QString kPageName = QStringLiteral("Constructor.htm");

QLabel* BoldLabel(Main& m, const QString& caption, int left, int top, int width)
{
    QLabel* label = m.addLabel(T, caption, left, top, width, 255);
    label->setFont(BoldFont(9.75));
    return label;
}

} // namespace

// One object serves the whole run: InitConstructorOn fills the pieces, SetConstructorGroup the
// lists, and SaveConstructor reads both.
ConstructorState& Constructor() { return App().state<ConstructorState>(); }

QString ConstructorPagePath() { return AppPath() + paths::kHtml + kPageName; }

// Without a window or Combo13 the box is skipped but the pieces are still built. To get its
// entries, the box must exist before this runs, so BuildConstructorTab comes first. Option lists
// already stored are left alone.
void InitConstructorOn(const QDate& day)
{
    using namespace constructor;
    if (Main* m = App().main; m && m->Combo13) {
        // Clearing first keeps a repeated call from adding the groups twice.
        m->Combo13->clear();
        // Groups() runs in page order, so the captions are sorted into box order here: "Корпус",
        // first on the page, goes to index 4, and "Материнская плата" to index 0.
        std::array<QString, kGroupCount> box;
        for (const Group& g : Groups())
            box[g.boxIndex] = QString::fromUtf8(g.text);
        for (const QString& text : box)
            m->Combo13->addItem(text);
        // No group is chosen until the operator picks one.
        m->Combo13->setCurrentIndex(-1);
    }
    Constructor().HtmlPart = PageParts(PriceDateText(day));
}

// The date is taken at the moment of the call and stays in the pieces, so a page saved after
// midnight still carries the earlier day until this runs again.
void InitConstructor() { InitConstructorOn(QDate::currentDate()); }

void SetConstructorGroup()
{
    Main* m = App().main;
    if (!m || !m->Combo13 || !m->Flex1)
        return;
    // The text is looked up rather than the box index, because the box and the page order the
    // groups differently. With nothing chosen the text is empty, matches no group and gives -1.
    const int position = constructor::GroupOf(m->Combo13->currentText());
    if (position < 0)
        return;
    FlexGrid& grid = *m->Flex1;
    const int32_t rows = PriceData().PriceRows;
    std::vector<constructor::GoodsRow> goods;
    goods.reserve(rows > 0 ? rows : 0);
    // Goods are read from row 1 up to and including PriceRows; row 0 is not read.
    for (int32_t row = 1; row <= rows; ++row) {
        if (!IsSelected(row))
            continue;
        goods.push_back({grid.TextMatrix(row, price::ColName), grid.TextMatrix(row, price::ColMark),
                         grid.TextMatrix(row, price::ColPrice), true});
    }
    // The new list replaces the group's earlier one instead of adding to it, and a selection
    // without usable rows leaves the group empty. The rows must be read before the marks are
    // cleared below.
    Constructor().HtmlGroup[position] = constructor::OptionList(goods);
    // Only the selection goes; order marks stay.
    AutoSelect(selection::kClearAll);
}

// Writes what the state holds now, so InitConstructor must have built the pieces before. A group
// never recorded contributes an empty list.
bool SaveConstructor(QString* reason)
{
    const ConstructorState& s = Constructor();
    const Main* m = App().main;
    // The two fields are read at saving time, so edits count without a separate step. A field that
    // does not exist counts as empty text.
    const QString email = m && m->Text29 ? m->Text29->text() : QString();
    const QString site = m && m->Text30 ? m->Text30->text() : QString();
    return WriteFileWhole(ConstructorPagePath(),
                          constructor::PageBytes(s.HtmlPart, s.HtmlGroup, email, site), reason);
}

void Main::Combo9_Click() { SelectConstructorCategory(); }

void Main::Combo12_Click() { SelectConstructorMarka(); }

void Main::Command38_Click()
{
    // Button k stands for mode k + 1, so the third one gives 3; with none checked the mode stays
    // 0.
    int mode = 0;
    for (int k = 0; k < 8; ++k) {
        if (Option11_18[size_t(k)] && Option11_18[size_t(k)]->isChecked())
            mode = k + 1;
    }
    // The button is disabled before events are processed, so that a second click cannot start the
    // selection again while this one is under way.
    Command38->setEnabled(false);
    YieldOnce();
    AutoSelect(mode);
    Command38->setEnabled(true);
}

void Main::Command39_Click() { AutoSelect(selection::kClearRange); }

void Main::Command41_Click() { AutoSelect(selection::kClearAll); }

void Main::Command37_Click() { SetConstructorGroup(); }

void Main::Command40_Click()
{
    Command40->setEnabled(false);
    YieldOnce();
    QString reason;
    const bool written = SaveConstructor(&reason);
    // Enabled again before the outcome is examined, so success and failure both leave the button
    // usable.
    Command40->setEnabled(true);
    if (written) {
        MsgBox(QStringLiteral("Создание страницы с конструктором завершена\r\n"
                              "Страница сохранена в каталоге \\baza\\html\\"),
               vbInformation, QStringLiteral("Внимание"));
    } else {
        MsgBox(QStringLiteral("Страница с конструктором не сохранена:\r\n") +
                   ConstructorPagePath() + QStringLiteral("\r\n") + reason,
               vbExclamation, QStringLiteral("Внимание"));
    }
}

void BuildConstructorTab(Main& m)
{
    // The panels lie under the controls of the tab, Combo9 of the catalogue included.
    std::vector<QFrame*> panels;
    // The panels are collected in order of creation, since the loop further down depends on that
    // order to stack them.
    panels.push_back(m.addPanel(T, QStringLiteral("Настройка конструктора"), 60, 420, 11775, 6480));
    panels.push_back(m.addPanel(T, QStringLiteral("Шаг №1    [Выбор товаров для конфигуратора]"),
                                120, 780, 11655, 2160));
    BoldLabel(m, QStringLiteral("Марка товара"), 6120, 1230, 1815);
    m.Combo12 = m.addControl(T, new QComboBox, "Combo12", 7980, 1200, 3495, 315);
    m.Combo12->setEditable(false);
    m.Combo12->setMaxVisibleItems(20);
    m.placeOnTab(T, new QGroupBox(QStringLiteral("Выбор")), 240, 1620, 8280, 1200);
    // The rules fill two rows of four. For k = 5 the column is 1 and the row is 1, which gives x =
    // 480 + 2010 = 2490 and y = 1980 + 390 = 2370.
    m.Option11_18 = AddSelectionRules(
        m, T, 11, 1935, [](int k) { return QPoint(480 + (k % 4) * 2010, 1980 + (k / 4) * 390); });
    auto button = [&m](const char* name, const char* caption, int left, int top) {
        return m.addControl(T, new QPushButton(QString::fromUtf8(caption)), name, left, top, 1455, 375);
    };
    // The three buttons stand clear of the panel's right border.
    m.Command38 = button("Command38", "Выбор", 8640, 1680);
    m.Command39 = button("Command39", "Очистить", 10140, 1680);
    m.Command41 = button("Command41", "Очистить все", 8640, 2160);
    panels.push_back(m.addPanel(T, QStringLiteral("Шаг №2    [Запись товаров в перечень]"),
                                120, 3060, 11655, 1020));
    BoldLabel(m, QStringLiteral("Выбор группы товаров"), 240, 3510, 2700);
    // The box is created empty; InitConstructorOn gives it its entries. It gets no handler,
    // because its text is read only when Command37 is clicked.
    m.Combo13 = m.addControl(T, new QComboBox, "Combo13", 3000, 3480, 3495, 315);
    m.Combo13->setEditable(false);
    // Equal to the number of groups, so the open list shows them all without scrolling; a new
    // group needs this raised too.
    m.Combo13->setMaxVisibleItems(19);
    m.Command37 = button("Command37", "Записать", 6780, 3450);

    panels.push_back(m.addPanel(T, QStringLiteral("Шаг №3    [Дополнительные параметры]"),
                                120, 4200, 11655, 1440));
    BoldLabel(m, QStringLiteral("EMail на который отправляется заказ"), 240, 4650, 4500);
    m.Text29 = m.addControl(T, new QLineEdit(constructor::kDefaultEmail), "Text29", 4800, 4620,
                            4095, 315);
    BoldLabel(m, QStringLiteral("Ваш сайт"), 240, 5130, 4500);
    m.Text30 = m.addControl(T, new QLineEdit(constructor::kDefaultSite), "Text30", 4800, 5100,
                            4095, 315);

    panels.push_back(m.addPanel(T, QStringLiteral("Шаг №4    [Создание страницы с конструктором]"),
                                120, 5760, 11655, 1020));
    m.Command40 = button("Command40", "Оформить", 240, 6180);

    // Frame8, the first, ends lowest of all.
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
        (*it)->lower();

    // Combo9 is not created here, so it is tested first. The activated signal comes only from a
    // choice by the user, not from changes made in code, so filling a box does not run its
    // handler.
    if (m.Combo9)
        QObject::connect(m.Combo9, &QComboBox::activated, &m, [&m] { m.Combo9_Click(); });
    QObject::connect(m.Combo12, &QComboBox::activated, &m, [&m] { m.Combo12_Click(); });
    QObject::connect(m.Command38, &QPushButton::clicked, &m, [&m] { m.Command38_Click(); });
    QObject::connect(m.Command39, &QPushButton::clicked, &m, [&m] { m.Command39_Click(); });
    QObject::connect(m.Command41, &QPushButton::clicked, &m, [&m] { m.Command41_Click(); });
    QObject::connect(m.Command37, &QPushButton::clicked, &m, [&m] { m.Command37_Click(); });
    QObject::connect(m.Command40, &QPushButton::clicked, &m, [&m] { m.Command40_Click(); });
}

void RegisterConstructor(Program& program)
{
    // Only stores the two callbacks. The start-up hook is a single slot that this assignment
    // overwrites, while the tab builder is added to a list beside others.
    Hooks& h = program.hooks;
    h.InitConstructor = [] { InitConstructor(); };
    h.BuildTabs.push_back([](Main& main) { BuildConstructorTab(main); });
}

} // namespace vendaro
