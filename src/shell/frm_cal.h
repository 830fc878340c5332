#pragma once
// The date picker: a modal month calendar that gives back the clicked date.
#include <QDate>
#include <QDialog>
#include <QTimer>

#include <optional>

class QCalendarWidget;

namespace vendaro {

class frmCal : public QDialog {
    Q_OBJECT
public:
    explicit frmCal(QWidget* parent = nullptr);

    QCalendarWidget* MonthView1 = nullptr;
    QTimer Timer1;
    std::optional<QDate> getdata1; // the date clicked in this showing

protected:
    bool event(QEvent* e) override;

private:
    void MonthView1_DateClick(const QDate& date);
    void Timer1_Timer();
};

// Shows the picker modally over the main window and gives the clicked date once it closes.
// A picker closed without a click gives no date (std::nullopt), never an earlier pick, so
// that every caller keeps the date it had.
std::optional<QDate> GetCalendar();

} // namespace vendaro
