#include "shell/frm_cal.h"

#include "platform/dialogs.h"
#include "platform/textnum.h"
#include "platform/yield.h"
#include "shell/main_window.h"
#include "shell/program.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QThread>

namespace vendaro {

frmCal::frmCal(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCal"));
    setWindowTitle(QStringLiteral("Выбор даты"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    MonthView1 = new QCalendarWidget(this);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    // Russian month and day names whatever the desktop's locale.
    MonthView1->setLocale(ProgramLocale());
    // The calendar of this platform needs more room than the original window gave it: the
    // window grows to show the whole month.
    const QSize hint = MonthView1->sizeHint();
    const QSize size(std::max(Px(2490), hint.width()), std::max(Px(2370), hint.height()));
    setFixedSize(size);
    MonthView1->setGeometry(0, 0, size.width(), size.height());
    connect(MonthView1, &QCalendarWidget::clicked, this, &frmCal::MonthView1_DateClick);

    Timer1.setInterval(100);
    Timer1.setSingleShot(false);
    connect(&Timer1, &QTimer::timeout, this, &frmCal::Timer1_Timer);
}

bool frmCal::event(QEvent* e)
{
    // Where the platform does not activate windows, the first show stands for the activation.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        MonthView1->setSelectedDate(QDate::currentDate());
    return QDialog::event(e);
}

void frmCal::MonthView1_DateClick(const QDate& date)
{
    getdata1 = date;
    YieldOnce();
    // The picked day stays visible a moment before the window goes.
    QThread::msleep(100);
    Timer1.start();
}

void frmCal::Timer1_Timer()
{
    Timer1.stop();
    accept();
}

std::optional<QDate> GetCalendar()
{
    if (DialogsUnattended())
        return std::nullopt;
    frmCal form(App().main);
    OpenAboveTopmost(&form);
    ModalScope modal;
    form.exec();
    return form.getdata1;
}

} // namespace vendaro
