#include "shell/frm_update.h"

#include "platform/clipplayer.h"
#include "platform/textnum.h"
#include "platform/yield.h"
#include "shell/files.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/program.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace vendaro {

frmUpdate::frmUpdate(QWidget* owner)
    // Above every window from its load until the clip has started.
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmUpdate"));
    setWindowTitle(QStringLiteral("Обновление"));
    setFixedSize(Px(4335), Px(1380));

    Label1 = new QLabel(QStringLiteral("Подождите, пожайлуста..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(BoldFont(12));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(0, Px(90), width(), Px(390));

    Animation1 = new ClipPlayer(this);
    Animation1->setObjectName(QStringLiteral("Animation1"));
    Animation1->setGeometry(Px(120), Px(480), Px(4095), Px(735));

    // The window takes no input; its text keeps the look of an enabled one.
    QPalette pal = palette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::Window})
        pal.setColor(QPalette::Disabled, role, pal.color(QPalette::Active, role));
    setPalette(pal);
    setEnabled(false);

    Timer1.setInterval(1);
    connect(&Timer1, &QTimer::timeout, this, &frmUpdate::Timer1_Timer);
}

void frmUpdate::setVisible(bool visible)
{
    if (visible && !loaded_)
        Form_Load();
    QWidget::setVisible(visible);
}

bool frmUpdate::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        YieldOnce();
    return QWidget::event(e);
}

void frmUpdate::Form_Load()
{
    loaded_ = true;
    // Centred on the owner, or on the screen when there is none.
    const QRect over = parentWidget() && parentWidget()->isVisible()
                           ? parentWidget()->frameGeometry()
                           : (screen() ? screen()->availableGeometry() : QRect());
    if (over.isValid())
        move(over.center() - QPoint(width() / 2, height() / 2));
    Timer1.start();
}

void frmUpdate::Timer1_Timer()
{
    Timer1.stop();
    Animation1->setBackColor(palette().color(QPalette::Active, QPalette::Window));
    if (Animation1->open(AppPath() + paths::kDelayClip))
        Animation1->play();
    // Changing the flags of a shown window hides it: show it again if it was on show.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    if (shown)
        show();
    YieldOnce();
}

frmUpdate& UpdateWindow()
{
    auto& st = App().state<UpdateState>();
    if (!st.form)
        st.form = new frmUpdate(App().main);
    return *st.form;
}

void ShowUpdate()
{
    frmUpdate& w = UpdateWindow();
    w.show();
    w.raise();
}

void HideUpdate()
{
    if (auto& form = App().state<UpdateState>().form)
        form->hide();
}

} // namespace vendaro
