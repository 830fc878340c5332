#pragma once
// The date picker: a modal month calendar that gives back the clicked date as short-date
// text. The last pick stays for the whole run, so a picker closed without a click gives it
// again (or the empty text before any pick).
#include <QDialog>
#include <QString>
#include <QTimer>

class QCalendarWidget;

namespace vendaro {

struct CalState {
    QString getdata1; // the last picked date
};

class frmCal : public QDialog {
    Q_OBJECT
public:
    explicit frmCal(QWidget* parent = nullptr);

    QCalendarWidget* MonthView1 = nullptr;
    QTimer Timer1;

protected:
    bool event(QEvent* e) override;

private:
    void MonthView1_DateClick(const QDate& date);
    void Timer1_Timer();
};

// Shows the picker modally over the main window and gives the picked date once it closes.
QString GetCalendar();

} // namespace vendaro
