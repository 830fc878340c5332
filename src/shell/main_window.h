#pragma once
// The main window. It holds the controls of every tab; each subsystem builds the controls of
// its own tabs and handles their events in its own folder.
#include <QTabWidget>
#include <QWidget>

namespace vendaro {

class Main : public QWidget {
    Q_OBJECT
public:
    explicit Main(QWidget* parent = nullptr);

    // Tab pages, in the order of the tab control.
    enum Tab { TabPrice, TabZakaz, TabSklad, TabKlient, TabPricePrint, TabSettings, TabModule,
               TabJournal, TabFirm, TabCennic, TabControl, TabConstructor, TabCount };
    QWidget* page(Tab t) const { return SSTab1->widget(t); }

    QTabWidget* SSTab1 = nullptr;
};

} // namespace vendaro
