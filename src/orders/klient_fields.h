#pragma once
// Inside the orders: the client fields of the clients tab and the filling of its list.
#include <QStringList>

#include <array>

class QLineEdit;

namespace vendaro {

class Main;

// Text1 .. Text9 of the clients tab (Text10, the note, is a box of several lines).
std::array<QLineEdit*, 9> KlientFields(Main& m);
// Empties Text1 .. Text9, then Text10.
void ClearKlientFields();
// The texts in Russian alphabetical order (capitals and "ё" where a Russian reader looks
// for them), by one sort key per text.
QStringList SortedRussian(const QStringList& texts);
// Combo3's list becomes `keys`, its text empty.
void SetKlientList(const QStringList& keys);

} // namespace vendaro
