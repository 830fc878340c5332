#pragma once
// The tips of the day: shown at the end of start-up when the setting "Tip" asks for it, one of
// fourteen tips at random, paged by "Следующий"; the first one, an offer of custom work, is
// marked by a blinking picture. Its check box decides whether it comes at the next start.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace vendaro {

class PictureBox;

// The fourteen tips, by index.
const std::array<QString, 14>& TipTexts();
// The index that follows: after the last one the first.
int NextTipIndex(int index);
// The first index for a random number in [0, 1).
int TipIndexFor(double random);

class frmTip : public QWidget {
    Q_OBJECT
public:
    explicit frmTip(QWidget* owner);

    void Form_Load();
    void Form_Activate();
    void cmdNextTip_Click();
    void cmdOK_Click();
    void Timer1_Timer();
    void Form_Unload();

    int currentTip() const { return current_; }
    bool blinking() const;
    // Shows a tip by its index, as the load and "Следующий" do.
    void showTip(int index);

    PictureBox* Picture2 = nullptr;
    QLabel* lblTipText = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdNextTip = nullptr;
    QCheckBox* checkTip = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    int current_ = 0;
    int32_t savedBack_ = 0;
    bool unloaded_ = false;
};

struct TipState {
    QPointer<frmTip> box;
    // A number in [0, 1) for the first tip; empty: seeded from the seconds since midnight.
    std::function<double()> random;
};
TipState& Tips();

// Shows the tips without blocking (the start-up's last step).
void ShowTipsDialog();

// The picture of the tips: a lamp on a clear ground, so that its back colour shows.
QImage TipPicture();

} // namespace vendaro
