#include "orders/frm_comp.h"

namespace vendaro {

void ShowComp(QWidget*) {}

} // namespace vendaro
