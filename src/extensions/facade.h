#pragma once
// What a macro module sees as "main": a wrapper over the main window, never the window
// itself (through which a script could close or delete it). It reads the texts of the tabs'
// named controls and the grids Flex1, FlexSklad, FlexZakaz and FlexCennic, and reloads the
// price list and the warehouse. The program owns it; the engine only borrows it.
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace vendaro {

class FlexGrid;
class Main;

// A script reaches every public slot of an object, deleteLater among them: the wrappers
// ignore that request, so only the program deletes them.
class ScriptObject : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool event(QEvent* e) override;
};

// One grid as a script reads it: main.Flex1.Rows, main.Flex1.TextMatrix(row, col). A grid
// that the window does not hold (yet) has no rows.
class ScriptGrid : public ScriptObject {
    Q_OBJECT
    Q_PROPERTY(int Rows READ Rows)
    Q_PROPERTY(int Cols READ Cols)
public:
    ScriptGrid(Main* main, const QString& name, QObject* parent);
    int Rows() const;
    int Cols() const;
    Q_INVOKABLE QString TextMatrix(int row, int col) const;

private:
    FlexGrid* grid() const;
    QPointer<Main> main_;
    QString name_;
};

class ScriptMain : public ScriptObject {
    Q_OBJECT
    Q_PROPERTY(QObject* Flex1 READ Flex1 CONSTANT)
    Q_PROPERTY(QObject* FlexSklad READ FlexSklad CONSTANT)
    Q_PROPERTY(QObject* FlexZakaz READ FlexZakaz CONSTANT)
    Q_PROPERTY(QObject* FlexCennic READ FlexCennic CONSTANT)
public:
    explicit ScriptMain(Main* main);

    QObject* Flex1() const { return grids_[0]; }
    QObject* FlexSklad() const { return grids_[1]; }
    QObject* FlexZakaz() const { return grids_[2]; }
    QObject* FlexCennic() const { return grids_[3]; }

    // The text of a named control on one of the tabs (text box, list box, label, button);
    // the empty text for any other name.
    Q_INVOKABLE QString Text(const QString& controlName) const;
    Q_INVOKABLE void LoadPrice();
    Q_INVOKABLE void LoadSklad();

private:
    QPointer<Main> main_;
    ScriptGrid* grids_[4];
};

} // namespace vendaro
