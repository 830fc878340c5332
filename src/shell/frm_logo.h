#pragma once
// The splash: the first window. Its load runs the display test and the switches, its one timer
// tick runs the start-up chain, and at the end it makes way for the main window.
#include <QImage>
#include <QWidget>

class QLabel;
class QTimer;

namespace vendaro {

class PictureBox;

class frmLogo : public QWidget {
    Q_OBJECT
public:
    // commandLine: the whole argument text.
    explicit frmLogo(const QString& commandLine, QWidget* parent = nullptr);

    // False when the program must end at once (the display test failed).
    bool Form_Load();
    // The start-up chain; runs once.
    void Timer1_Timer();

    // The splash artwork, drawn at the size of Pic.
    static QImage Artwork(int width, int height);

    PictureBox* Pic = nullptr;
    PictureBox* PicMain = nullptr;
    PictureBox* PicBuf = nullptr;
    QLabel* Label1 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QImage background_;
};

} // namespace vendaro
