#pragma once
// The configuration picture: a computer with its twelve parts, each tinted by whether the
// current order holds it, recognised by keywords in the order lines' names.
class QWidget;

namespace vendaro {

// "Сборка": shows the window modeless (made on first use, kept until it is closed).
void ShowComp(QWidget* owner);

} // namespace vendaro
