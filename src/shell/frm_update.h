#pragma once
// The wait window: a modeless window over the main window that says "please wait" and plays a
// small clip while a long operation runs. It is only ever hidden, never unloaded, so its
// first-show steps (topmost, opening the clip) happen once per run.
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace vendaro {

class ClipPlayer;

class frmUpdate : public QWidget {
    Q_OBJECT
public:
    explicit frmUpdate(QWidget* owner = nullptr);

    QLabel* Label1 = nullptr;
    ClipPlayer* Animation1 = nullptr;
    QTimer Timer1;

    bool loaded() const { return loaded_; }
    void setVisible(bool visible) override;

protected:
    bool event(QEvent* e) override;

private:
    void Form_Load();
    void Timer1_Timer();

    bool loaded_ = false;
};

struct UpdateState {
    QPointer<frmUpdate> form;
    ~UpdateState() { delete form.data(); }
};

// The one wait window of the run, made on first use, owned by the main window.
frmUpdate& UpdateWindow();
// The two halves of the usual bracket: shown without blocking, hidden by making it invisible.
void ShowUpdate();
void HideUpdate();

} // namespace vendaro
