/*
 * Runs the tips window from first display to close. ShowTipsDialog creates one frmTip, held in the
 * shared TipState, and calls Form_Load, which picks the first tip through RandomNumber and
 * TipIndexFor; the next button then walks the table in order. Both routes end in showTip, which
 * sets the text and decides whether Timer1 blinks the picture. Closing by button, key or title bar
 * goes through closeEvent to Form_Unload, where the check box is written back to the settings. The
 * window then deletes itself, so a later call builds a new one.
 */
#include "appearance/tips.h"
#include "platform/dialogs.h"

#include "appearance/about.h"
#include "appearance/clock.h"
#include "platform/picturebox.h"
#include "platform/textnum.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "shell/settings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QKeyEvent>
#include <QTime>
#include <QTimer>

namespace vendaro {

namespace {

// Red sits in the lowest byte, so blue 192 (C0) leads the hex form. The panel and the picture
// share this colour, which lets the clear parts of the lamp blend into the panel between blinks.
constexpr int32_t kPanelColour = RGB(255, 255, 192); // &HC0FFFF
constexpr int kBlinkMs = 600;

// A function set in TipState takes precedence. Otherwise a new generator is seeded with whole
// seconds on each call, so two calls within one second return the same number.
double RandomNumber()
{
    const auto& random = Tips().random;
    if (random)
        return random();
    QRandomGenerator gen(quint32(QTime::currentTime().msecsSinceStartOfDay() / 1000));
    return gen.generateDouble();
}

} // namespace

TipState& Tips() { return App().state<TipState>(); }

// Position matters: showTip blinks for index 0, so the offer has to stay first. The limits 13 and
// 14 in NextTipIndex and TipIndexFor are written out and must change together with the size of
// this array.
const std::array<QString, 14>& TipTexts()
{
    static const std::array<QString, 14> tips = {
        QStringLiteral("Если у вас возникла потребность в подстройке программы под свои нужды, то "
                       "мы рассмотрим любые деловые предложения, а также изготовим ПО под <ключ>."),
        QStringLiteral("В программу можно вставлять внешние модули (отчеты на языке LibreOffice "
                       "Basic (для LibreOffice Calc), разделяемые библиотеки (.so) или сценарии на "
                       "макроязыке Kelvo), что позволяет подстроить программу под свои задачи, а "
                       "также можно добавить новых функций программе."),
        QStringLiteral("Можно быстро найти интересующий вас товар, как по категории товара, так и "
                       "по марке товара."),
        QStringLiteral("Для импорта прайса достаточно лишь привести к общему виду ваш прайс, и "
                       "импортировать его в программу, все остальное за вас сделает программа."),
        QStringLiteral("В программе используется движок базы данных собственной разработки, что "
                       "позволило увеличить скорость работы с базами данных, стабильность в "
                       "работе, вследствии этого существенно уменьшился размер программы."),
        QStringLiteral("Каждый день программа записывает все произведенные операции в книгу "
                       "расхода и прихода, что позволяет ввести учет всем операциям."),
        QStringLiteral("При оформление заказа вы можете не вводить лишний раз одного и того же "
                       "клиента, а просто выбрать его из меню поиска, если он раньше был уже "
                       "введен."),
        QStringLiteral("Удобство и быстрота составления собственного прайса вам придется по душе."),
        QStringLiteral("Программа Вендаро в отличии от других программ, имеет простой и легкий в "
                       "использовании интерфейс, в то же время обеспечивая гибкий и мощный "
                       "инструмент для вашей работы."),
        QStringLiteral("Если запускать программу с ключом /hide, то она будет запускаться в "
                       "скрытом состоянии."),
        QStringLiteral("Если запускать программу с ключом /ignore, то она будет запускаться даже "
                       "когда логическое разрешение экрана (масштаб шрифтов рабочего стола) не "
                       "равно 96 dpi (корректная работа возможна только при этом значении)."),
        QStringLiteral("Справка по макроязыку Kelvo находится в каталоге <путь к программе>\n"
                       "/baza/macros/Kelvo/system/help.doc"),
        QStringLiteral("С уважением команда разработчиков Vendaro."),
        QStringLiteral("Вы с легкостью можете заменить демо-логотип на свой, для этого зайдите на "
                       "закладку <Настройка> -> Прочие настройки"),
    };
    return tips;
}

// 12 gives 13, and 13 or more gives 0.
int NextTipIndex(int index) { return index >= 13 ? 0 : index + 1; }

// Scales and cuts off the fraction: 0.5 gives 7 and 0.99 gives 13 (13.86). The clamp keeps the
// table index valid if a supplied function returns 1.0, which would otherwise give 14.
int TipIndexFor(double random)
{
    const int i = int(random * 14);
    return i < 0 ? 0 : (i > 13 ? 13 : i);
}

QImage TipPicture()
{
    // The same size as Picture2, so the lamp fills it unscaled. A new QImage holds undefined
    // pixels, hence the transparent fill before any painting.
    QImage img(36, 36, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The lamp's glass, its socket and a few rays.
    QRadialGradient g(QPointF(15, 12), 13);
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(255, 208, 0));
    p.setBrush(g);
    p.setPen(QPen(QColor(128, 96, 0), 1.2));
    p.drawEllipse(QRectF(8, 5, 20, 20));
    p.setBrush(QColor(128, 128, 128));
    p.setPen(QPen(QColor(64, 64, 64), 1));
    p.drawRect(QRectF(13, 25, 10, 7));
    p.drawLine(QPointF(13, 28.5), QPointF(23, 28.5));
    p.setPen(QPen(QColor(200, 140, 0), 1.5));
    p.drawLine(QPointF(18, 1), QPointF(18, 3));
    p.drawLine(QPointF(4, 15), QPointF(6, 15));
    p.drawLine(QPointF(30, 15), QPointF(32, 15));
    return img;
}

// Builds the controls only. No tip is chosen and the timer stays idle until Form_Load runs.
frmTip::frmTip(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("Информация"));
    // Deletion on close clears the QPointer in TipState, which is how ShowTipsDialog knows that it
    // needs a new window.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(420, 220);
    LeaveOutMinMaxButtons(*this);
    setFont(BoldFont(8.25));

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setGeometry(8, 8, 306, 176);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    // Without this a child widget lets its parent's background through, and the palette colour set
    // below would not be painted.
    panel->setAutoFillBackground(true);
    QPalette pp = panel->palette();
    pp.setColor(QPalette::Window, ToQColor(kPanelColour));
    panel->setPalette(pp);

    Picture2 = new PictureBox(panel);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(6, 6, 36, 36);
    Picture2->setBorderStyle(0);
    Picture2->setBackColor(kPanelColour);
    Picture2->setPicture(TipPicture());

    auto* heading = new QLabel(QStringLiteral("А знаете ли вы, что...."), panel);
    heading->setGeometry(50, 10, 250, 28);
    QFont hf = BoldFont(9.75);
    heading->setFont(hf);

    lblTipText = new QLabel(panel);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setGeometry(50, 44, 248, 126);
    lblTipText->setWordWrap(true);
    // Some tips contain words in angle brackets, such as <ключ>; read as rich text they would be
    // taken for tags and vanish.
    lblTipText->setTextFormat(Qt::PlainText);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont tf(QStringLiteral("MS Sans Serif"));
    tf.setPointSizeF(8.25);
    tf.setBold(false);
    lblTipText->setFont(tf);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(322, 8, 90, 26);
    // Enter is handled in keyPressEvent: this window is a plain QWidget, and only a QDialog passes
    // Enter to its default button.
    cmdOK->setDefault(true);
    cmdNextTip = new QPushButton(QStringLiteral("Следующий"), this);
    cmdNextTip->setObjectName(QStringLiteral("cmdNextTip"));
    cmdNextTip->setGeometry(322, 40, 90, 26);

    checkTip = new QCheckBox(QStringLiteral("Показывать при запуске"), this);
    checkTip->setObjectName(QStringLiteral("checkTip"));
    checkTip->setGeometry(10, 190, 300, 22);

    connect(cmdOK, &QPushButton::clicked, this, &frmTip::cmdOK_Click);
    connect(cmdNextTip, &QPushButton::clicked, this, &frmTip::cmdNextTip_Click);

    Timer1 = new QTimer(this);
    Timer1->setInterval(kBlinkMs);
    connect(Timer1, &QTimer::timeout, this, &frmTip::Timer1_Timer);
}

bool frmTip::blinking() const { return Timer1->isActive(); }

// The index must be 0 to 13, as the table is read without a check. Form_Load must have filled
// savedBack_ first.
void frmTip::showTip(int index)
{
    current_ = index;
    if (current_ == 0) {
        Timer1->start();
    } else {
        Timer1->stop();
        // The timer may have stopped during the coloured half of a blink, so the resting colour is
        // put back.
        Picture2->setBackColor(savedBack_);
    }
    // A line may break after a slash: "/ignore" and the help file's path stay whole.
    QString shown = TipTexts()[size_t(current_)];
    // Puts a word joiner (U+2060) after each slash in a copy of the text. The label's text
    // therefore differs from the entry in TipTexts wherever a slash occurs.
    shown.replace(QLatin1Char('/'), QStringLiteral("/\u2060"));
    lblTipText->setText(shown);
}

// The resting colour is saved before showTip, which paints it back for every tip but the first; in
// the other order the picture would get the initial 0.
void frmTip::Form_Load()
{
    CentreOnOwner(*this);
    savedBack_ = Picture2->backColor();
    showTip(TipIndexFor(RandomNumber()));
}

// Any stored value other than 1 leaves the box clear.
void frmTip::Form_Activate() { checkTip->setChecked(Settings().ShowTips == 1); }

void frmTip::cmdNextTip_Click() { showTip(NextTipIndex(current_)); }

void frmTip::cmdOK_Click() { close(); }

// The current back colour is itself the blink state, so no flag is kept. Each colour lasts one
// interval of 600 ms, a full cycle 1.2 seconds.
void frmTip::Timer1_Timer()
{
    Picture2->setBackColor(Picture2->backColor() == savedBack_ ? QBColor(2) : savedBack_);
}

// The flag makes a repeated close harmless: the setting is written once per window. The timer
// stops here because deletion on close is deferred to the event loop.
void frmTip::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    Timer1->stop();
    Settings().ShowTips = checkTip->isChecked() ? 1 : 0;
}

// Activation only refreshes the check box; the event still goes on to QWidget.
bool frmTip::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(e);
}

void frmTip::keyPressEvent(QKeyEvent* e)
{
    // OK answers Enter and Esc, wherever the focus is.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        cmdOK_Click();
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}

void frmTip::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Where the window system activates no window the box still starts from the setting.
    Form_Activate();
}

// The setting is stored before the base class accepts the close, while the check box still exists.
void frmTip::closeEvent(QCloseEvent* e)
{
    Form_Unload();
    QWidget::closeEvent(e);
}

// A window already open is only brought forward and keeps its current tip, since Form_Load runs
// just once, after creation and before the first show.
void ShowTipsDialog()
{
    auto& t = Tips();
    if (!t.box) {
        t.box = new frmTip(App().main);
        t.box->Form_Load();
    }
    t.box->show();
    t.box->raise();
    // A toolbar window is not given the focus when it is mapped.
    t.box->activateWindow();
}

} // namespace vendaro
