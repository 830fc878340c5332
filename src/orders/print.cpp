#include "orders/orders.h"

namespace vendaro {

void PrintZakaz() {}

} // namespace vendaro
