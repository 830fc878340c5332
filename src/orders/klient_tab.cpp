/*
 * Builds the clients tab and answers its buttons and search box. A released key completes the text
 * in Combo3; Enter or a pick from the list starts Timer5, and the timer, once no long operation is
 * running, makes the text the current key and loads that saved order. The delay merges requests
 * that follow closely into one load. The buttons go straight to the functions on saved orders,
 * with the shared KlientKey saying which one is meant.
 */
#include "orders/internal.h"
#include "orders/orders.h"

#include "platform/flexgrid.h"
#include "platform/listboxes.h"
#include "platform/yield.h"
#include "shell/main_window.h"
#include "shell/program.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace vendaro {

namespace {

constexpr auto T = Main::TabKlient;

// The four buttons differ in name, caption and left edge; edges 1680 apart with a width of 1455
// leave gaps of 225.
QPushButton* Button(Main& m, const char* name, const QString& caption, int left)
{
    auto* b = new QPushButton(caption);
    b->setFont(BoldFont(9.75));
    QPalette pal = b->palette();
    pal.setColor(QPalette::Button, ToQColor(RGB(224, 224, 224)));
    b->setPalette(pal);
    return m.addControl(T, b, name, left, 6600, 1455, 375);
}

// The key codes of the old platform for the keys the search looks at.
int KeyCodeOf(const QKeyEvent& e)
{
    // Both Enter keys become one code, so the handler has a single value to test. Keys not listed
    // keep Qt's own code.
    switch (e.key()) {
    case Qt::Key_Shift: return flex::KeyShift;
    case Qt::Key_Backspace: return flex::KeyBack;
    case Qt::Key_Left: return flex::KeyLeft;
    case Qt::Key_Right: return flex::KeyRight;
    case Qt::Key_Return:
    case Qt::Key_Enter: return flex::KeyReturn;
    case Qt::Key_Delete: return flex::KeyDelete;
    default: return e.key();
    }
}

} // namespace

void FieldLook(QWidget* w, double points)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, ToQColor(RGB(254, 255, 212)));
    pal.setColor(QPalette::Text, Qt::black);
    w->setPalette(pal);
    w->setFont(BoldFont(points));
}

void BuildKlientTab(Main& m)
{
    // The member pointer lets one loop create each edit and store it in its place in Main, where
    // KlientFields later picks it up.
    struct Field {
        QLineEdit* Main::*member;
        const char* name;
        const char* label;
        int top;
    };
    const Field fields[] = {
        {&Main::Text1, "Text1", "Клиент", 1560},   {&Main::Text2, "Text2", "Адрес", 1920},
        {&Main::Text3, "Text3", "Тел.", 2280},     {&Main::Text4, "Text4", "Р/c", 2640},
        {&Main::Text5, "Text5", "Кор. счет", 3000}, {&Main::Text6, "Text6", "Банк", 3360},
        {&Main::Text7, "Text7", "ИНН", 3720},      {&Main::Text8, "Text8", "БИК", 4080},
        {&Main::Text9, "Text9", "Дата", 4680},
    };
    for (const Field& f : fields) {
        QLabel* label = m.addLabel(T, QString::fromUtf8(f.label), 240, f.top, 1320, 345);
        label->setFont(BoldFont(9.75));
        auto* edit = m.addControl(T, new QLineEdit, f.name, 1560, f.top, 6375, 345);
        // The fields show a saved client and are filled by LoadKlientZakaz; they are not for
        // typing.
        edit->setReadOnly(true);
        FieldLook(edit, 8.25);
        m.*f.member = edit;
    }
    QLabel* note = m.addLabel(T, QStringLiteral("Примеч."), 240, 5640, 1320, 345);
    note->setFont(BoldFont(9.75));
    m.Text10 = m.addControl(T, new QPlainTextEdit, "Text10", 1560, 5280, 6375, 1005);
    m.Text10->setReadOnly(true);
    m.Text10->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FieldLook(m.Text10, 9.75);

    QLabel* search = m.addLabel(T, QStringLiteral("Поиск"), 240, 1020, 1320, 315);
    search->setFont(BoldFont(9.75));
    m.Combo3 = m.addControl(T, new QComboBox, "Combo3", 1560, 960, 6375, 315);
    // Must come before the completer is removed: Qt gives the box a line edit, with a completer of
    // its own, when it becomes editable.
    m.Combo3->setEditable(true);
    // Otherwise Enter would add the typed text to the box, whose items would then differ from
    // klientItems.
    m.Combo3->setInsertPolicy(QComboBox::NoInsert);
    // Our own completion, not Qt's.
    m.Combo3->setCompleter(nullptr);
    m.Combo3->setMaxVisibleItems(20);
    FieldLook(m.Combo3, 8.25);

    m.Command2 = Button(m, "Command2", QStringLiteral("Заказ"), 1440);
    m.Command6 = Button(m, "Command6", QStringLiteral("Обновить"), 3120);
    m.Command3 = Button(m, "Command3", QStringLiteral("Удалить"), 4800);
    m.Command4 = Button(m, "Command4", QStringLiteral("Сброс"), 6480);

    // Not started here; it repeats every 300 ms once started, which Timer5_Timer relies on when it
    // has to wait.
    m.Timer5 = new QTimer(&m);
    m.Timer5->setObjectName(QStringLiteral("Timer5"));
    m.Timer5->setInterval(300);

    QObject::connect(m.Command2, &QPushButton::clicked, &m, &Main::Command2_Click);
    QObject::connect(m.Command3, &QPushButton::clicked, &m, &Main::Command3_Click);
    QObject::connect(m.Command4, &QPushButton::clicked, &m, &Main::Command4_Click);
    QObject::connect(m.Command6, &QPushButton::clicked, &m, &Main::Command6_Click);
    QObject::connect(m.Timer5, &QTimer::timeout, &m, &Main::Timer5_Timer);
    // Qt sends this signal for the operator's choice, not for index changes made in code, so
    // refilling the list loads no order.
    QObject::connect(m.Combo3, &QComboBox::activated, &m, [&m](int) { m.Combo3_Click(); });
    // Only Enter and a pick from the list show an order; leaving the box shows none.
    LeavingChoosesNothing(m.Combo3);
    // On the box itself: an editable box hands its keys to its line edit directly, past any
    // filter there.
    new EventHook(m.Combo3, [&m](QEvent* e) {
        // On release the typed character is already in the text. Repeats of a held key are
        // skipped, so completion runs once, when the key is let go.
        if (e->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(e);
            if (!key->isAutoRepeat())
                m.Combo3_KeyUp(KeyCodeOf(*key));
        }
        return false;
    });
}

namespace {

// Each request begins the 300 ms anew, so two in quick succession end in one load. Events handled
// by the yield run with the timer stopped and cannot meet a tick of it.
void RestartTimer5(Main& m)
{
    m.Timer5->stop();
    YieldOnce();
    m.Timer5->start();
}

} // namespace

// Completing after Backspace would put back what was just erased, and after an arrow key it would
// reset the cursor and selection. Enter completes first and then starts the timer, so the load
// sees the completed key.
void Main::Combo3_KeyUp(int keyCode)
{
    if (keyCode != flex::KeyShift && keyCode != flex::KeyBack && keyCode != flex::KeyLeft &&
        keyCode != flex::KeyRight)
        FindKlient(Combo3->currentText());
    if (keyCode == flex::KeyReturn)
        RestartTimer5(*this);
}

void Main::Combo3_Click() { RestartTimer5(*this); }

void Main::Timer5_Timer()
{
    // Not inside another operation's yield: the timer comes again once it is over.
    if (LongOperationRunning())
        return;
    // Stopped before the load, since a repeating timer would otherwise load the same order again
    // every 300 ms.
    Timer5->stop();
    // Becomes the current key even if no saved order has it; deleting and refreshing go by this
    // value, not by the box.
    KlientKey() = Combo3->currentText();
    LoadKlientZakaz(Combo3->currentText());
}

void Main::Command2_Click() { SSTab1->setCurrentIndex(TabZakaz); }

// The result can be dropped, as a failure has already been told inside.
void Main::Command3_Click() { DeleteKlientZakaz(); }

void Main::Command4_Click() { ResetKlient(); }

void Main::Command6_Click()
{
    // Reloading the list empties the box, hence the key is set again before the order is read anew
    // from the file, here without the timer.
    LoadKlientList();
    Combo3->setEditText(KlientKey());
    LoadKlientZakaz(KlientKey());
}

} // namespace vendaro
