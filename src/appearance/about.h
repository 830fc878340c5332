#pragma once
// The about box: a side picture, a credits picture that scrolls upwards without end and a
// link label under it. The credits are drawn once into a buffer on each activation and a
// timer moves a window over it one pixel at a time.
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QTimer;
class QUrl;

namespace vendaro {

class PictureBox;

// The window's own units: one unit across and one unit down, in twips.
constexpr double kAboutUnitX = 1.064904;
constexpr double kAboutUnitY = 1.448818;

class frmAbout : public QWidget {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* owner);
    ~frmAbout() override;

    void SetAbout();
    void ShowScroll();
    // Positions are buffer pixels; pos is "center", "left", "right", "free" or empty.
    void AddPicture(const QImage& picture, int cx, int cy, uint32_t typPic, const QString& pos);
    void AddText(const QString& txt, int32_t txtColor, int txtSize, bool txtBold, int cx, int cy,
                 const QString& pos);
    void AddLine(int32_t lineColor, int lineWidth);
    void AddSpace(int wSpace);

    void Form_Load();
    void Form_Activate();
    void Timer1_Timer();
    void Form_Unload();
    void Label1_Click();

    PictureBox* Picture4 = nullptr;  // the side picture
    PictureBox* PicMain = nullptr;   // the visible part of the credits
    QLabel* Label1 = nullptr;        // the web address
    QTimer* Timer1 = nullptr;        // starts the scroll after an activation
    QTimer* scrollTimer = nullptr;   // one scroll step per tick
    QImage Picture1, Picture2, Picture3;  // bullet, emblem, title

    // The buffer with the whole credits, and its height as set, in window units.
    const QImage& buffer() const { return PicBuf_; }
    int bufferHeightUnits() const { return bufferUnits_; }
    int offset() const { return offset_; }
    int cursor() const { return cursor_; }
    bool stopped() const { return stop_; }
    // The offset a scroll starts from and comes back to: just below the visible area.
    int restartOffset() const;
    // Every drawing call of the last SetAbout, in order, as "picture <name> <pos>",
    // "text <text>", "line <width>" and "space <n>".
    const std::vector<QString>& calls() const { return calls_; }
    QString versionText() const { return version_; }

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void setBufferHeight(int cursor);
    // Where an item of a width goes by its placement word (width in the unit of the word's
    // formula); the cursor moves on by advance where the word says so. False: nothing goes.
    bool place(const QString& pos, double width, int advance, int cx, int cy, QPoint& at);
    QString pictureName(const QImage& picture) const;

    QImage PicBuf_;
    int bufWidth_ = 0;
    int bufferUnits_ = 0;
    QString version_;
    int offset_ = 0;
    int step_ = 1;
    int cursor_ = 0;
    bool stop_ = true;
    bool activated_ = false;
    std::vector<QString> calls_;
};

struct AboutState {
    QPointer<frmAbout> box;
    // Opens a web address; empty: the desktop's default program. A test puts a recorder here.
    std::function<bool(const QUrl&)> openUrl;
};
AboutState& About();

// The toolbar's "About": shows the box without blocking, made on first use.
void ShowAbout();

// Places a dialog in the middle of its owner window.
void CentreOnOwner(QWidget& w);

// The web address of the setting "AboutUrl" when it is one the label may open (http or https),
// else the empty text.
QString AboutUrl();

// The artwork of the box, drawn at run time.
QImage AboutTitlePicture();
QImage AboutBulletPicture();
QImage AboutEmblemPicture();
QImage AboutSidePicture();

} // namespace vendaro
