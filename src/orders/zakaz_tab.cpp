#include "orders/internal.h"

#include "documents/action_menus.h"
#include "orders/frm_comp.h"
#include "orders/frm_klient.h"
#include "orders/orders.h"
#include "platform/flexgrid.h"
#include "platform/picturebox.h"
#include "platform/yield.h"
#include "shell/cell_editor.h"
#include "shell/main_window.h"
#include "shell/program.h"

#include <QPushButton>

namespace vendaro {

namespace {

constexpr auto T = Main::TabZakaz;

QPushButton* Button(Main& m, const char* name, const QString& caption, int left, int width,
                    bool grey = true)
{
    auto* b = new QPushButton(caption);
    b->setFont(BoldFont(9.75));
    if (grey) {
        QPalette pal = b->palette();
        pal.setColor(QPalette::Button, ToQColor(RGB(224, 224, 224)));
        b->setPalette(pal);
    }
    return m.addControl(T, b, name, left, 6720, width, 375);
}

} // namespace

void BuildZakazTab(Main& m)
{
    m.PicZakaz = m.addControl(T, new PictureBox, "PicZakaz", 840, 840, 9975, 1230);
    m.PicZakaz->setBackColor(zakaz::kWhite);
    m.PicZakaz->setForeColor(RGB(0, 0, 0));

    m.FlexZakaz = m.addControl(T, new FlexGrid, "FlexZakaz", 840, 2040, 9975, 4575);
    m.FlexZakaz->setCols(zakaz::ColCount);
    m.FlexZakaz->setRows(2);
    m.FlexZakaz->setFixedRows(2);
    m.FlexZakaz->setFixedCols(0);
    m.FlexZakaz->setBackColorFixed(zakaz::kWhite);
    m.FlexZakaz->setBackColorBkg(zakaz::kWhite);
    m.FlexZakaz->setFontName(QStringLiteral("Arial"));
    m.FlexZakaz->setFontSize(9);

    m.Command5 = Button(m, "Command5", QStringLiteral("Оформить"), 360, 1575);
    m.cmdKlient = Button(m, "cmdKlient", QStringLiteral("Новый клиент"), 2160, 1815);
    m.Command21 = Button(m, "Command21", QStringLiteral("Документы"), 4200, 1575);
    m.cmdZakazPrint = Button(m, "cmdZakazPrint", QStringLiteral("Печать"), 6120, 1455);
    m.cmdEditZakaz = Button(m, "cmdEditZakaz", QStringLiteral("Изменить"), 7680, 1335);
    m.cmdZakazReset = Button(m, "cmdZakazReset", QStringLiteral("Сброс"), 9120, 1215);
    m.Command16 = Button(m, "Command16", QStringLiteral("Сборка"), 10440, 1095, false);

    QObject::connect(m.Command5, &QPushButton::clicked, &m, &Main::Command5_Click);
    QObject::connect(m.cmdKlient, &QPushButton::clicked, &m, &Main::cmdKlient_Click);
    QObject::connect(m.Command21, &QPushButton::clicked, &m, &Main::Command21_Click);
    QObject::connect(m.cmdZakazPrint, &QPushButton::clicked, &m, &Main::cmdZakazPrint_Click);
    QObject::connect(m.cmdEditZakaz, &QPushButton::clicked, &m, &Main::cmdEditZakaz_Click);
    QObject::connect(m.cmdZakazReset, &QPushButton::clicked, &m, &Main::cmdZakazReset_Click);
    QObject::connect(m.Command16, &QPushButton::clicked, &m, &Main::Command16_Click);

    AttachCellEditor(m, celledit::kZakaz, *m.FlexZakaz);

    // The warehouse grid's order column is this subsystem's.
    if (m.FlexSklad)
        QObject::connect(m.FlexSklad, &FlexGrid::MouseDown, &m,
                         [&m](int button, int shift, float x, float y) {
                             m.FlexSklad_MouseDown(button, shift, x, y);
                         });
}

void Main::Command5_Click() { ViewZakaz(); }

void Main::cmdKlient_Click()
{
    ViewZakaz();
    YieldOnce();
    frmKlient dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        AddKlientZakaz();
}

void Main::Command21_Click() { ShowActionMenu(kMenuDoc, Command21); }

void Main::cmdZakazPrint_Click() { PrintZakaz(); }

void Main::cmdEditZakaz_Click() { EditZakazHeader(); }

void Main::cmdZakazReset_Click()
{
    ResetZakaz();
    ResetKlient();
}

void Main::Command16_Click() { ShowComp(this); }

} // namespace vendaro
