#pragma once
// The main window. It holds the controls of every tab; each subsystem builds the controls of
// its own tabs and handles their events in its own folder.
#include <QTabWidget>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vendaro {

class FlexGrid;

class Main : public QWidget {
    Q_OBJECT
public:
    explicit Main(QWidget* parent = nullptr);

    // Tab pages, in the order of the tab control.
    enum Tab { TabPrice, TabZakaz, TabSklad, TabKlient, TabPricePrint, TabSettings, TabModule,
               TabJournal, TabFirm, TabCennic, TabControl, TabConstructor, TabCount };
    QWidget* page(Tab t) const { return SSTab1->widget(t); }

    QTabWidget* SSTab1 = nullptr;

    // ---- warehouse tab (catalogue/sklad_tab.cpp) ----
    FlexGrid* FlexSklad = nullptr;     // the warehouse
    QLabel* Label9 = nullptr;          // "Категория товара"
    QComboBox* Combo4 = nullptr;       // category
    QPushButton* Command8 = nullptr;   // Обновить
    QPushButton* Command9 = nullptr;   // Сохранить
    QPushButton* Command7 = nullptr;   // Изменить: the outside record-file editor
    QPushButton* Command22 = nullptr;  // Журнал: the day into the sales book
    QPushButton* Command10 = nullptr;  // Добавить: goods income
    QPushButton* Command15 = nullptr;  // Дата
    QLabel* Label48 = nullptr;         // "Товаров на сумму:"
    QLineEdit* Text16 = nullptr;       // the stock value
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command15_Click();
    void Command22_Click();
    void Combo4_Click();

    // ---- journals tab (catalogue/journals.cpp) ----
    QPushButton* Command18 = nullptr;  // income journal
    QPushButton* Command19 = nullptr;  // expense journal
    QPushButton* Command27 = nullptr;  // office expenses
    QPushButton* Command28 = nullptr;  // staff
    QPushButton* Command29 = nullptr;  // services
    QPushButton* Command30 = nullptr;  // notebook
    void Command18_Click();
    void Command19_Click();
    void Command27_Click();
    void Command28_Click();
    void Command29_Click();
    void Command30_Click();
};

} // namespace vendaro
