// The constructor tab: the option lists of the goods groups and the page writer.
#include "publications/constructor.h"

#include "catalogue/price.h"
#include "platform/dialogs.h"
#include "platform/flexgrid.h"
#include "platform/yield.h"
#include "shell/files.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vendaro {

namespace {

constexpr Main::Tab T = Main::TabConstructor;

const QString kPageName = QStringLiteral("Constructor.htm");

// The selection of the price grid as the option lists read it.
bool RowSelected(const FlexGrid& grid, int32_t row)
{
    return grid.TextMatrix(row, price::ColZakaz) == QStringLiteral("=");
}

void ClearSelection(FlexGrid& grid, int32_t rows)
{
    for (int32_t row = 1; row <= rows; ++row) {
        if (RowSelected(grid, row))
            grid.setTextMatrix(row, price::ColZakaz, QString());
    }
}

QLabel* BoldLabel(Main& m, const QString& caption, int left, int top, int width)
{
    QLabel* label = m.addLabel(T, caption, left, top, width, 255);
    label->setFont(BoldFont(9.75));
    return label;
}

} // namespace

ConstructorState& Constructor() { return App().state<ConstructorState>(); }

QString ConstructorPagePath() { return AppPath() + paths::kHtml + kPageName; }

void InitConstructorOn(const QDate& day)
{
    using namespace constructor;
    if (Main* m = App().main; m && m->Combo13) {
        m->Combo13->clear();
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

void InitConstructor() { InitConstructorOn(QDate::currentDate()); }

void SetConstructorGroup()
{
    Main* m = App().main;
    if (!m || !m->Combo13 || !m->Flex1)
        return;
    const int position = constructor::GroupOf(m->Combo13->currentText());
    if (position < 0)
        return;
    FlexGrid& grid = *m->Flex1;
    const int32_t rows = PriceData().PriceRows;
    std::vector<constructor::GoodsRow> goods;
    goods.reserve(rows > 0 ? rows : 0);
    for (int32_t row = 1; row <= rows; ++row) {
        if (!RowSelected(grid, row))
            continue;
        goods.push_back({grid.TextMatrix(row, price::ColName), grid.TextMatrix(row, price::ColMark),
                         grid.TextMatrix(row, price::ColPrice), true});
    }
    Constructor().HtmlGroup[position] = constructor::OptionList(goods);
    ClearSelection(grid, rows);
}

bool SaveConstructor(QString* reason)
{
    const ConstructorState& s = Constructor();
    const Main* m = App().main;
    const QString email = m && m->Text29 ? m->Text29->text() : QString();
    const QString site = m && m->Text30 ? m->Text30->text() : QString();
    return constructor::WriteWholeFile(
        ConstructorPagePath(), constructor::PageBytes(s.HtmlPart, s.HtmlGroup, email, site), reason);
}

void Main::Command37_Click() { SetConstructorGroup(); }

void Main::Command40_Click()
{
    Command40->setEnabled(false);
    YieldOnce();
    QString reason;
    const bool written = SaveConstructor(&reason);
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
    panels.push_back(m.addPanel(T, QStringLiteral("Настройка конструктора"), 60, 420, 11775, 6480));
    panels.push_back(m.addPanel(T, QStringLiteral("Шаг №1    [Выбор товаров для конфигуратора]"),
                                120, 780, 11655, 2160));
    panels.push_back(m.addPanel(T, QStringLiteral("Шаг №2    [Запись товаров в перечень]"),
                                120, 3060, 11655, 1020));
    BoldLabel(m, QStringLiteral("Выбор группы товаров"), 240, 3510, 2175);
    m.Combo13 = m.addControl(T, new QComboBox, "Combo13", 2460, 3480, 3495, 315);
    m.Combo13->setEditable(false);
    m.Combo13->setMaxVisibleItems(19);
    m.Command37 = m.addControl(T, new QPushButton(QStringLiteral("Записать")), "Command37", 6240,
                               3450, 1455, 375);

    panels.push_back(m.addPanel(T, QStringLiteral("Шаг №3    [Дополнительные параметры]"),
                                120, 4200, 11655, 1440));
    BoldLabel(m, QStringLiteral("EMail на который отправляется заказ"), 240, 4650, 3735);
    m.Text29 = m.addControl(T, new QLineEdit(constructor::kDefaultEmail), "Text29", 4080, 4620,
                            4095, 315);
    BoldLabel(m, QStringLiteral("Ваш сайт"), 240, 5130, 3735);
    m.Text30 = m.addControl(T, new QLineEdit(constructor::kDefaultSite), "Text30", 4080, 5100,
                            4095, 315);

    panels.push_back(m.addPanel(T, QStringLiteral("Шаг №4    [Создание страницы с конструктором]"),
                                120, 5760, 11655, 1020));
    m.Command40 = m.addControl(T, new QPushButton(QStringLiteral("Оформить")), "Command40", 240,
                               6180, 1455, 375);

    // Frame8, the first, ends lowest of all.
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
        (*it)->lower();

    QObject::connect(m.Command37, &QPushButton::clicked, &m, [&m] { m.Command37_Click(); });
    QObject::connect(m.Command40, &QPushButton::clicked, &m, [&m] { m.Command40_Click(); });
}

void RegisterConstructor(Program& program)
{
    Hooks& h = program.hooks;
    h.InitConstructor = [] { InitConstructor(); };
    h.BuildTabs.push_back([](Main& main) { BuildConstructorTab(main); });
}

} // namespace vendaro
