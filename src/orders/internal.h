#pragma once
// Inside the orders: the tab builders, the client fields and the looks the tabs and the
// dialog share.
#include <QStringList>

#include <array>
#include <cstdint>

class QLineEdit;
class QWidget;

namespace vendaro {

class FlexGrid;
class Main;

void BuildZakazTab(Main& m);
void BuildKlientTab(Main& m);

// Text1 .. Text9 of the clients tab (Text10, the note, is a box of several lines).
std::array<QLineEdit*, 9> KlientFields(Main& m);
// Empties Text1 .. Text9, then Text10.
void ClearKlientFields();
// The texts in Russian alphabetical order (capitals and "ё" where a Russian reader looks
// for them), by one sort key per text.
QStringList SortedRussian(const QStringList& texts);
// Combo3's list becomes `keys`, its text empty.
void SetKlientList(const QStringList& keys);

// The pale yellow, bold look of the client fields and boxes.
void FieldLook(QWidget* w, double points);
// An order line's formats: the position grey and centred, the name left on `nameBack`, the
// rest centred on white.
void FormatOrderLine(FlexGrid& g, int row, int32_t nameBack);
// The totals row's formats: bold 9 pt on grey, the name column right-aligned.
void FormatOrderTotals(FlexGrid& g, int row);

} // namespace vendaro
