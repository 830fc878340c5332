#pragma once
// The import dialog " Импорт": the operator picks an import script and the supplier's
// workbook, and "Ок" runs the import (import.h). Modeless over the main window; unloaded at
// the end of a finished run or when closed.
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vendaro {

class frmImport : public QWidget {
    Q_OBJECT
public:
    explicit frmImport(QWidget* owner = nullptr);

    QLabel* Label3 = nullptr;      // "Шаг №1  (Выбор модуля импорта)"
    QLabel* Label1 = nullptr;      // "Модуль импорта"
    QComboBox* Combo1 = nullptr;   // the import scripts
    QLabel* Label4 = nullptr;      // "Шаг №2  (Выбор файла в формате EXCEL)"
    QLabel* Label2 = nullptr;      // "Имя файла"
    QLineEdit* Text1 = nullptr;    // the chosen workbook
    QPushButton* Command2 = nullptr; // "Выбрать"
    QLabel* Label5 = nullptr;      // "Шаг №3  (Импорт)"
    QPushButton* Command1 = nullptr; // "Ок"

    void Form_Load();
    void Form_Activate();
    void Command2_Click();
    void Command1_Click();
    // True while "Ок" runs a script.
    bool running() const { return running_; }

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void LoadImportModules();
    bool running_ = false;
};

struct ImportState {
    QPointer<frmImport> form;
    // The file name the main window's open-file dialog holds: the last one picked.
    QString dlgFileName;
    ~ImportState() { delete form.data(); }
};

// The toolbar's "Импорт": shows the dialog, loading it first when it is not loaded.
void ShowImport();
// Puts ShowImport into the program's hooks.
void InstallImport();

} // namespace vendaro
