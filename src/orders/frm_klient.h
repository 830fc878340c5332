#pragma once
// The new-client dialog: the client's details and a note, typed or picked from the card
// directory "baza/prim.vdb", saved with the current order by "Добавить".
#include <QDialog>
#include <QString>

#include <array>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vendaro {

class frmKlient : public QDialog {
    Q_OBJECT
public:
    explicit frmKlient(QWidget* owner = nullptr);

    QComboBox* Combo1 = nullptr;   // card names
    QComboBox* Combo2 = nullptr;   // notes
    std::array<QLineEdit*, 8> Text{};  // Text1 .. Text8
    QPlainTextEdit* Text9 = nullptr;
    QPushButton* Command1 = nullptr;   // Добавить
    QPushButton* Command2 = nullptr;   // Отмена

    // Both lists from the directory.
    void LoadPrim();
    // Text1 .. Text8 from the card of that name (the last of several).
    void viewKlient(const QString& curKlient);
    // The card and the note into the directory; false (and the operator told) when the
    // directory could not be written.
    bool SavePrim();

    void Command1_Click();
    void Command2_Click();

private:
    void Combo1_Click(int index);
    void Combo2_Click(int index);
};

// After "Добавить": the wait window around the save of the pair.
void AddKlientZakaz();

} // namespace vendaro
