#pragma once
// Inside the orders: the builders of the order tab and the clients tab.

namespace vendaro {

class Main;

void BuildZakazTab(Main& m);
void BuildKlientTab(Main& m);

} // namespace vendaro
